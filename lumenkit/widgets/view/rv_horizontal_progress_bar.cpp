/*
 * Paints two rounded rectangles from the left edge, the track and then the filled part over it.
 * The filled width is computed from the current widget width at each paint, so a resize keeps the
 * proportion.
 */
#include "lumenkit/widgets/view/rv_horizontal_progress_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

RvHorizontalProgressBar::RvHorizontalProgressBar(double height, double progress, const QColor& bgColor,
                                                 const QColor& progressColor, double radius, QWidget* parent)
    : QWidget(parent), _progress(progress), _bg(bgColor), _fg(progressColor), _radius(radius)
{
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RvHorizontalProgressBar::setProgress(double progress)
{
    _progress = progress;
    update();
}

double RvHorizontalProgressBar::progressWidth() const
{
    // At a width of 200, 30 gives 60 and 150 is capped at 200. A negative value passes through
    // here and is dropped by the test in paintEvent.
    return std::min(width() * _progress / 100, double(width()));
}

void RvHorizontalProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_bg);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), _radius, _radius);
    const double progress = progressWidth();
    if (progress > 0) {
        painter.setBrush(_fg);
        painter.drawRoundedRect(QRectF(0, 0, progress, height()), _radius, _radius);
    }
}
