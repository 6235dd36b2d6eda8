#pragma once
// The writing rooms' connection dot: a filled circle whose colour and tooltip tell a connection
// state (the head bar's connection, a room tile, a member's or a ranked author's presence).
#include <QString>
#include <QWidget>

class QPainter;

enum class WebSocketConnectionStatus { connecting, connected, disconnected, error };

// "WebSocketConnectionStatus." followed by the value's name.
QString webSocketConnectionStatusName(WebSocketConnectionStatus status);

class WebSocketStatusIndicator : public QWidget {
    Q_OBJECT
public:
    explicit WebSocketStatusIndicator(WebSocketConnectionStatus status, double diameter, QWidget* parent = nullptr);

    WebSocketConnectionStatus status() const { return _status; }
    void setStatus(WebSocketConnectionStatus status);
    QColor color() const;
    static QColor colorOf(WebSocketConnectionStatus status);
    static QString tooltipOf(WebSocketConnectionStatus status);
    // The dot drawn without a widget (a painted list row), filling the square at its top left.
    static void paintDot(QPainter* painter, const QRectF& square, WebSocketConnectionStatus status);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WebSocketConnectionStatus _status;
    double _diameter;
};
