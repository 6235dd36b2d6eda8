/*
 * Wraps one child in a layout whose margins make room for a painted frame. setFrameVisible changes
 * the margins and the paint flag together, so the child never lies under the frame's lines.
 */
#include "app/widgets/share_border_box.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 4;
constexpr int kBorder = 1;
constexpr int kSquare = 5;

} // namespace

const QColor ShareBorderBox::kDefaultColor = QColor::fromRgba(0xFFDDDDDD);

ShareBorderBox::ShareBorderBox(QWidget* child, QColor color, bool visible, QWidget* parent)
    : QWidget(parent), _color(color), _visible(visible), _layout(new QVBoxLayout(this))
{
    _layout->setSpacing(0);
    _layout->addWidget(child);
    setFrameVisible(visible);
}

void ShareBorderBox::setFrameVisible(bool visible)
{
    _visible = visible;
    // 4 px of margin plus the 1 px line puts the child 5 px in; a hidden frame takes no room, so
    // the child moves when the frame is switched.
    const int inset = visible ? kMargin + kBorder : 0;
    _layout->setContentsMargins(inset, inset, inset, inset);
    update();
}

void ShareBorderBox::setColor(const QColor& color)
{
    _color = color;
    update();
}

void ShareBorderBox::paintEvent(QPaintEvent*)
{
    if (!_visible)
        return;
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    // A 1-px outline filled inside the rectangle, as a box border is.
    const auto outline = [&](const QRect& r) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), kBorder), _color);
        // QRect's bottom() and right() are the last row and column inside the rectangle, so these
        // lines stay within it.
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), kBorder), _color);
        p.fillRect(QRect(r.left(), r.top(), kBorder, r.height()), _color);
        p.fillRect(QRect(r.right(), r.top(), kBorder, r.height()), _color);
    };
    // The line meets the squares at their inner corners: in a box 100 wide it runs from pixel 4 to
    // 95, while the squares cover 0 to 4 and 95 to 99.
    outline(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    const int right = width() - kSquare;
    const int bottom = height() - kSquare;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        outline(QRect(corner, QSize(kSquare, kSquare)));
}
