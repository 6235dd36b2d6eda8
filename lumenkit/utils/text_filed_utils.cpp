/*
 * Replaces a field's text and caret in one controller update, and takes the keyboard focus from
 * widgets inside a window.
 */
#include "lumenkit/utils/text_filed_utils.h"

#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QApplication>
#include <QWidget>

void TextFiledUtil::setValue(RvTextEditingController* controller, const QString& text, bool keepOffset,
                             std::optional<int> offset)
{
    // Read first, since setValue() below replaces the selection. An old base of 8 with the new
    // text "abc" ends at 3.
    const int remembered = controller->selection().baseOffset;
    int position = offset ? *offset : keepOffset ? remembered : int(text.size());
    if (position > text.size())
        position = int(text.size());
    controller->setValue({text, RvTextSelection::collapsed(position), {}});
}

void TextFiledUtil::clearFocus(QWidget* context)
{
    QWidget* focused = QApplication::focusWidget();
    if (context && focused && context->window()->isAncestorOf(focused))
        focused->clearFocus();
}
