#pragma once
// A thin frame with small squares on its corners around the long-picture export's page, shown
// when the author turns the frame on.
#include <QColor>
#include <QWidget>

class QVBoxLayout;

class ShareBorderBox : public QWidget {
    Q_OBJECT
public:
    static const QColor kDefaultColor;

    ShareBorderBox(QWidget* child, QColor color = kDefaultColor, bool visible = false, QWidget* parent = nullptr);

    void setFrameVisible(bool visible);
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    bool isFrameVisible() const { return _visible; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    bool _visible;
    QVBoxLayout* _layout;
};
