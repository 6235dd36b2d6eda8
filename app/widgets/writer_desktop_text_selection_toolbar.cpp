/*
 * Only passes construction on to the library menu: the field and its two actions are wrapped into
 * one editable-text state, and kWidth is given as the width.
 */
#include "app/widgets/writer_desktop_text_selection_toolbar.h"

#include <QPlainTextEdit>

WriterDesktopTextSelectionToolbar::WriterDesktopTextSelectionToolbar(QPlainTextEdit* field,
                                                                     const std::function<void()>& cut,
                                                                     const std::function<void()>& paste,
                                                                     QWidget* parent)
    : VnDesktopTextSelectionToolbar(VnEditableTextState::of(field, cut, paste), kWidth, parent)
{
}
