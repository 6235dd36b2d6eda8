#pragma once
// A small line icon drawn in one colour at a given size: the back arrow and chevron of head bars
// the close cross of tabs and dialogs, the row of three dots of a more button, and the chevrons
// of a group that opens and closes. Painted views draw the same glyphs through paint().
#include <QColor>
#include <QWidget>

class QPainter;

class RvGlyphIcon : public QWidget {
    Q_OBJECT
public:
    enum class Glyph { backArrow, chevronLeft, chevronRight, chevronDown, close, more };

    RvGlyphIcon(Glyph glyph, int size, const QColor& color, QWidget* parent = nullptr);

    Glyph glyph() const { return _glyph; }
    QColor color() const { return _color; }
    void setColor(const QColor& color);

    // The glyph drawn into a square (the smaller side of `box`, centred) of a painter.
    static void paint(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph _glyph;
    QColor _color;
};
