/*
 * Paints plain strips of colour: a horizontal line, a vertical line and a gap. The theme is read
 * in the constructors and the result kept, so a later theme change does not reach an existing
 * widget. The widget itself takes whole pixels, while paintEvent fills the line at its fractional
 * thickness inside it.
 */
#include "lumenkit/widgets/view/rv_divider.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>
#include <cmath>

namespace rv_divider {
// Rounds up so that the line fits: 0.8 gives 1 pixel, 1.2 gives 2. A thickness of zero or less
// still gives 1.
int pixelsFor(double length)
{
    return std::max(1, int(std::ceil(length)));
}
} // namespace rv_divider

double RvDivider::themeThickness()
{
    return RvThemeManager::getCommonConfig().dividerThickness.value_or(0.8);
}

QColor RvDivider::themeColor()
{
    const auto colour = RvThemeManager::getCommonConfig().dividerColor;
    return colour ? QColor::fromRgba(*colour) : QColor(Qt::transparent);
}

RvDivider::RvDivider(std::optional<double> thickness, std::optional<QColor> color, double indent, QWidget* parent)
    : QWidget(parent), _thickness(thickness.value_or(themeThickness())), _color(color.value_or(themeColor())),
      _indent(indent)
{
    setFixedHeight(rv_divider::pixelsFor(_thickness));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RvDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The indent applies on the left only. With antialiasing a 0.8 line covers its pixel row
    // partly, so it looks lighter than a full pixel.
    painter.fillRect(QRectF(_indent, 0, width() - _indent, _thickness), _color);
}

RvVerticalDivider::RvVerticalDivider(double height, QWidget* parent)
    : QWidget(parent), _thickness(RvDivider::themeThickness()), _color(RvDivider::themeColor())
{
    setFixedSize(rv_divider::pixelsFor(_thickness), int(std::lround(height)));
}

void RvVerticalDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, _thickness, height()), _color);
}

RvEmptyItemView::RvEmptyItemView(double height, QWidget* parent) : QWidget(parent)
{
    const auto colour = RvThemeManager::getCommonConfig().pageBgColor;
    _color = colour ? QColor::fromRgba(*colour) : QColor(Qt::transparent);
    setFixedHeight(int(std::lround(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RvEmptyItemView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _color);
}
