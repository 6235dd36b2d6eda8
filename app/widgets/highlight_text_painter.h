#pragma once
// The painted form of TextHighlight for list delegates: a text with every exact, case-sensitive
// occurrence of a keyword in a second colour, on at most a number of lines broken anywhere, the
// last line cut with "…" when the text runs on. Line breaks of the text are shown as spaces (a
// preview on a card).
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

class HighlightTextPainter {
public:
    QFont font;
    QColor color;
    QColor highlight;
    int maxLines = 1;

    // Paints into the top of `box` and returns the height used.
    int paint(QPainter& painter, const QRect& box, const QString& text, const QString& keyword) const;
    // The height that `maxLines` lines take.
    int height() const;
};
