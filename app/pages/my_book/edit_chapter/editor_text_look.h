#pragma once
// The look every chapter text field of the editor shares (the main column, the floating window and
// the pinned panes): the Kai-style face (or the author's own font) at a size with a letter
// spacing, the text, hint and selection colours on a transparent ground, and setters that leave a
// widget alone when nothing changed, since a new font lays a whole chapter out again.
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace editor_text_look {

// The height of a text's line box, in font sizes.
constexpr double kLineBoxFactor = 1.2;

// The chapter face at `size` pixels: the custom font when one is set, else the Kai-style faces.
QFont textFont(const QFont& base, double size, bool bold, double letterSpacing);
// Text and hint colours, the selection in the text colour at 45 %, no ground of its own.
QPalette textPalette(QPalette palette, const QColor& text, const QColor& hint);
void setFontIfChanged(QWidget* widget, const QFont& font);
void setPaletteIfChanged(QWidget* widget, const QPalette& palette);

} // namespace editor_text_look
