/*
 * Lays the caller's content in a padded row and turns mouse input into two signals: hovered on
 * entry, chosen on a complete left click. Entering doesn't shade the entry by itself; a handler of
 * hovered has to call setHighlighted, while leaving clears the shade here. The pressed and
 * highlighted flags both feed paintEvent, which fills the background behind the child.
 */
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"

#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

RvPopupMenuItem::RvPopupMenuItem(const QVariant& value, QWidget* child, double height, const QMargins& padding,
                                 QWidget* parent)
    : QWidget(parent), _value(value), _child(child), _height(height)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    // The content spans the card's width (a label that is cut short, a divider under the row).
    if (child)
        layout->addWidget(child, 1, Qt::AlignVCenter);
    setMinimumHeight(int(std::ceil(height)));
}

QSize RvPopupMenuItem::sizeHint() const
{
    const QMargins m = layout()->contentsMargins();
    const QSize content = _child ? _child->sizeHint() : QSize();
    // The larger of the minimum and the padded content wins: height 30 with a child 24 high and
    // margins of 5 gives 34.
    return QSize(content.width() + m.left() + m.right(),
                 std::max(int(std::ceil(_height)), content.height() + m.top() + m.bottom()));
}

void RvPopupMenuItem::setHighlighted(bool highlighted)
{
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    update();
}

void RvPopupMenuItem::setOpacity(double opacity)
{
    // The effect costs a pixmap per paint, so it is there only while the entry is fading in.
    if (opacity >= 1) {
        // Passing null makes Qt delete the installed effect, so a later fade has to create a new
        // one.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void RvPopupMenuItem::paintEvent(QPaintEvent*)
{
    if (_pressed)
        QPainter(this).fillRect(rect(), QColor::fromRgba(RvInkWell::kSplashHighlight));
    else if (_highlighted)
        QPainter(this).fillRect(rect(), QColor::fromRgba(RvInkWell::kHover));
}

void RvPopupMenuItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        update();
    }
    event->accept();
}

void RvPopupMenuItem::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared first and chosen is emitted last, because a handler may close the menu
    // that holds this entry. Releasing outside the entry chooses nothing.
    const bool wasPressed = _pressed;
    _pressed = false;
    update();
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT chosen();
}

void RvPopupMenuItem::enterEvent(QEnterEvent*)
{
    Q_EMIT hovered();
}

void RvPopupMenuItem::leaveEvent(QEvent*)
{
    setHighlighted(false);
}
