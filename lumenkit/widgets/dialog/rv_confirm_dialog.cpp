/*
 * Assembles a two-button dialog from the theme's dialog settings, with fixed fallbacks where the
 * theme has no value. Title and message go into the column first, then the button row; each button
 * runs the callback given for it, and nothing here closes the dialog.
 */
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

RvConfirmDialog::RvConfirmDialog(const QString& title, const QString& message, Qt::Alignment msgTextAlign,
                                 const QString& leftBtnText, const QString& rightBtnText, std::function<void()> onLeft,
                                 std::function<void()> onRight, int width)
    : RvDialogCard(width, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8))
{
    const auto theme = RvThemeManager::getDialogConfig();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A null title is left out. The call adds the message area to the column itself, so it is not
    // added again here.
    _area = RvDialogParts::addTitleAndMessage(column, title, message, msgTextAlign, width, 450, false);
    _left = RvDialogParts::button(leftBtnText, RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF8C8C8C)), 48,
                                  std::move(onLeft));
    _right = RvDialogParts::button(rightBtnText,
                                   RvDialogParts::colorOr(theme.rightBtnTextColor, palette().color(QPalette::WindowText)),
                                   48, std::move(onRight));
    column->addWidget(RvDialogParts::buttonRow({_left, _right}, 48));
}
