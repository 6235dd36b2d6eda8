/*
 * Draws a small cross as a button and passes its clicks to a callback. Painting and hit testing
 * both start from boxRect, so the cross and the area that reacts stay together.
 */
#include "app/widgets/close_button.h"

#include <QPainter>

CloseButton::CloseButton(bool active, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), _active(active)
{
    // A tab's close cross is reached by the pointer; the tab itself carries the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("关闭"));
    // Works out as 24 by 16: a margin of 8, then a box of 12 + 2 × 2.
    setFixedSize(sizeHint());
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

QSize CloseButton::sizeHint() const
{
    const int box = kIconSize + 2 * kPadding;
    return QSize(kLeftMargin + box, box);
}

QRect CloseButton::boxRect() const
{
    const int box = kIconSize + 2 * kPadding;
    return QRect(kLeftMargin, (height() - box) / 2, box, box);
}

bool CloseButton::hitButton(const QPoint& pos) const
{
    // Narrows the base class's test, so a press in the left margin does not count as a click.
    return boxRect().contains(pos);
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(drawOpacity());
    const QRectF icon = QRectF(boxRect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double w = icon.width();
    p.setPen(QPen(palette().color(QPalette::WindowText), std::max(1.2, w / 10), Qt::SolidLine, Qt::RoundCap));
    // On a 12 wide icon the strokes are 1.2 thick and run from 2.64 to 9.36 on both axes.
    const double inset = w * 0.22;
    p.drawLine(QPointF(icon.left() + inset, icon.top() + inset), QPointF(icon.right() - inset, icon.bottom() - inset));
    p.drawLine(QPointF(icon.right() - inset, icon.top() + inset), QPointF(icon.left() + inset, icon.bottom() - inset));
}
