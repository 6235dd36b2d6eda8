/*
 * Shows a connection state as a filled circle with a tooltip in words. Colour and tooltip are both
 * derived from the status by static functions, so the widget and a row painted through paintDot
 * give the same dot for the same state. After construction the state changes through setStatus,
 * which renews the tooltip and schedules a repaint that reads the stored status.
 */
#include "app/widgets/web_socket_status_indicator.h"

#include <QPainter>
#include <cmath>

QString webSocketConnectionStatusName(WebSocketConnectionStatus status)
{
    switch (status) {
    case WebSocketConnectionStatus::connecting:
        return QStringLiteral("WebSocketConnectionStatus.connecting");
    case WebSocketConnectionStatus::connected:
        return QStringLiteral("WebSocketConnectionStatus.connected");
    case WebSocketConnectionStatus::disconnected:
        return QStringLiteral("WebSocketConnectionStatus.disconnected");
    case WebSocketConnectionStatus::error:
        return QStringLiteral("WebSocketConnectionStatus.error");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; with no default
    // label, a compiler can warn when a new state is left out.
    return {};
}

WebSocketStatusIndicator::WebSocketStatusIndicator(WebSocketConnectionStatus status, double diameter, QWidget* parent)
    : QWidget(parent), _status(status), _diameter(diameter)
{
    // Rounded up so that a fractional diameter is not clipped: 7.5 gives an 8 by 8 widget.
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
    setToolTip(tooltipOf(status));
    setAttribute(Qt::WA_TranslucentBackground);
}

void WebSocketStatusIndicator::setStatus(WebSocketConnectionStatus status)
{
    // Repeated reports of the same state cost no repaint.
    if (status == _status)
        return;
    _status = status;
    setToolTip(tooltipOf(status));
    update();
}

QColor WebSocketStatusIndicator::color() const { return colorOf(_status); }

QColor WebSocketStatusIndicator::colorOf(WebSocketConnectionStatus status)
{
    switch (status) {
    case WebSocketConnectionStatus::connecting:
        return Qt::white;
    case WebSocketConnectionStatus::connected:
        return QColor(0xFF69F0AE); // green accent
    case WebSocketConnectionStatus::disconnected:
    // Both share the red, so only the tooltip tells a failure from a plain disconnection.
    case WebSocketConnectionStatus::error:
        return QColor(0xFFFF5252); // red accent
    }
    return Qt::white;
}

QString WebSocketStatusIndicator::tooltipOf(WebSocketConnectionStatus status)
{
    switch (status) {
    case WebSocketConnectionStatus::connecting:
        return QStringLiteral("连接中...");
    case WebSocketConnectionStatus::connected:
        return QStringLiteral("已连接");
    case WebSocketConnectionStatus::disconnected:
        return QStringLiteral("已断开");
    case WebSocketConnectionStatus::error:
        return QStringLiteral("连接错误");
    }
    return {};
}

QSize WebSocketStatusIndicator::sizeHint() const
{
    const int side = int(std::ceil(_diameter));
    return {side, side};
}

void WebSocketStatusIndicator::paintDot(QPainter* painter, const QRectF& square, WebSocketConnectionStatus status)
{
    // Saved and restored because the painter may be a list row's, which goes on drawing with its
    // own pen and brush.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colorOf(status));
    painter->drawEllipse(square);
    painter->restore();
}

void WebSocketStatusIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintDot(&p, QRectF(0, 0, _diameter, _diameter), _status);
}
