#pragma once
// A place in a screen whose one widget is made anew when what it shows changes (a head bar that
// turns into a search field and back, a book's cover): the new widget takes the old one's place.
// The old one is deleted after the current event, since it may be what was just tapped.
class QLayout;
class QWidget;

namespace layout_slot {

// Puts `content` in `slot` in place of everything the slot held.
void replace(QLayout* slot, QWidget* content);

} // namespace layout_slot
