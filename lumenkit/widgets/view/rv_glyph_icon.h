#pragma once
// A small line icon drawn in one colour at a given size: the back arrow and chevron of head bars
// the close cross of tabs and dialogs, and the row of three dots of a more button.
#include <QColor>
#include <QWidget>

class RvGlyphIcon : public QWidget {
    Q_OBJECT
public:
    enum class Glyph { backArrow, chevronLeft, close, more };

    RvGlyphIcon(Glyph glyph, int size, const QColor& color, QWidget* parent = nullptr);

    Glyph glyph() const { return _glyph; }
    QColor color() const { return _color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph _glyph;
    QColor _color;
};
