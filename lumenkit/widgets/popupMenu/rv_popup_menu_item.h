#pragma once
// One entry of the library's popup menu: the caller's content, at least `height` high with the
// given padding, start-aligned and vertically centred. A click chooses the entry, which closes the
// menu with the entry's value; hovering or moving the keyboard highlight onto it shades it.
#include <QMargins>
#include <QVariant>
#include <QWidget>

class RvPopupMenuItem : public QWidget {
    Q_OBJECT
public:
    RvPopupMenuItem(const QVariant& value, QWidget* child, double height, const QMargins& padding = {},
                    QWidget* parent = nullptr);

    QVariant value() const { return _value; }
    QWidget* child() const { return _child; }
    double minimumEntryHeight() const { return _height; }

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // The fade-in of the opening animation (1: fully shown).
    void setOpacity(double opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void chosen();
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QVariant _value;
    QWidget* _child;
    double _height;
    bool _highlighted = false;
    bool _pressed = false;
};
