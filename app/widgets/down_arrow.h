#pragma once
// The small triangle that points down from a bubble to what it talks about: as wide as its area at
// the top, meeting at the middle of the bottom edge (the bubble pop-up draws it 12 × 6).
#include <QColor>
#include <QWidget>

class QPainter;

class DownArrowPainter {
public:
    static QPolygonF triangle(QSizeF size);
    static void paint(QPainter& painter, QSizeF size, const QColor& color);
};

class DownArrow : public QWidget {
    Q_OBJECT
public:
    explicit DownArrow(QColor color, QSize size = {12, 6}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};
