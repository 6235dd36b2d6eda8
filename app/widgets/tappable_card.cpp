/*
 * Fills a button's rounded card, then lays at most one shade over the same box, taking focus and
 * press from the button and hover from the caller.
 */
#include "app/widgets/tappable_card.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QAbstractButton>
#include <QPainter>

void paintTappableCard(QPainter& painter, const QAbstractButton& button, double radius, bool hovered)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(button.hasFocus() ? QPen(button.palette().highlight().color(), 1.5) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF)));
    painter.drawRoundedRect(box, radius, radius);
    // A press wins over hover and needs no pointer: a button that is down gets the splash shade
    // even when `hovered` is false.
    if (hovered || button.isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(button.isDown() ? RvInkWell::kSplashHighlight : RvInkWell::kHover));
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.restore();
}
