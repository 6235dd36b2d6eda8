#pragma once
// How a reading page lays its text out, shared by the pagination that measures pages and the
// painter that draws them, so that a page drawn is exactly the page measured: the font, a line box
// of `lineHeight` font sizes (the glyphs placed in it by the face's ascent and descent), lines
// broken at the page width, a new line at each "\n".
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

class QPainter;
class QTextLayout;

struct PageTextStyle {
    QFont font;
    // The font size the line box is measured in (the font's pixel size).
    double fontSize = 18;
    // Line box height in font sizes.
    double lineHeight = 2.0;
    QColor color = Qt::black;

    // The reading face (the author's custom font, else the Kai-style one) at `size` pixels.
    static PageTextStyle reading(double size, double lineHeight, const QColor& color, bool bold = false);
    PageTextStyle withSize(double size) const;

    double lineBox() const { return fontSize * lineHeight; }
    // The lines of one paragraph (no "\n" in it) at `width`; an empty paragraph is one line.
    int paragraphLines(QStringView paragraph, double width) const;
    // The lines of a text: each "\n" starts a new line, so a text ending with "\n" ends with an
    // empty line.
    int lines(QStringView text, double width) const;
    double height(QStringView text, double width) const { return lines(text, width) * lineBox(); }
};

// A text laid out in a page style, kept for painting it again.
class LaidOutPageText {
public:
    LaidOutPageText(const QString& text, const PageTextStyle& style, double width);
    ~LaidOutPageText();
    LaidOutPageText(const LaidOutPageText&) = delete;
    LaidOutPageText& operator=(const LaidOutPageText&) = delete;

    int lineCount() const { return _lines; }
    double height() const { return _lines * _lineBox; }
    // Draws the text with its top left at `origin` in the style's colour, unclipped.
    void draw(QPainter& painter, QPointF origin) const;

private:
    // One layout per paragraph, each already placed below the one before.
    QList<std::shared_ptr<QTextLayout>> _paragraphs;
    QColor _color;
    int _lines = 0;
    double _lineBox = 0;
};
