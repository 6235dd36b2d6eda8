/*
 * Lays out one child inside a fixed padding and paints a translucent rounded card behind it,
 * choosing the fill from the theme at each paint.
 */
#include "app/pages/data_count/frosted_glass_card.h"

#include "app/utils/theme_utils.h"

#include <QPainter>
#include <QVBoxLayout>

namespace frosted_glass_card_detail {
constexpr double kRadius = 16;
constexpr int kPadding = 16;
}  // namespace frosted_glass_card_detail
using namespace frosted_glass_card_detail;

FrostedGlassCard::FrostedGlassCard(QWidget* child, QWidget* parent) : QWidget(parent), _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(child);
}

QColor FrostedGlassCard::fillColor(bool dark)
{
    // The alpha is 20 in the dark theme (20.4 rounded) and 153 otherwise.
    return QColor(255, 255, 255, dark ? qRound(255 * 0.08) : qRound(255 * 0.6));
}

void FrostedGlassCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.25)), 0.8));
    p.setBrush(fillColor(ThemeUtils::isDarkMode()));
    // The inset of 0.4 is half the pen's width of 0.8, so the outline lies wholly inside the
    // widget and is not cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), kRadius, kRadius);
}
