/*
 * Assembles the whole card in its constructor: the shared helper adds title and message to the
 * column, then a single button row goes below, and its tap runs the caller's callback without
 * closing the card here.
 */
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

RvMsgDialog::RvMsgDialog(const QString& title, const QString& message, Qt::Alignment msgTextAlign,
                         const QString& btnText, std::function<void()> onBtnTap, int width, int maxHeight)
    : RvDialogCard(width, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8))
{
    const auto theme = RvThemeManager::getDialogConfig();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _area = RvDialogParts::addTitleAndMessage(column, title, message, msgTextAlign, width, maxHeight, true);
    // With no themed colour the button text takes WindowText from the palette as it is at
    // construction time.
    _button = RvDialogParts::button(btnText, RvDialogParts::colorOr(theme.rightBtnTextColor, palette().color(QPalette::WindowText)),
                                    48, std::move(onBtnTap));
    column->addWidget(RvDialogParts::buttonRow({_button}, 48));
}
