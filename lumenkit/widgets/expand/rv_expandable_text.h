#pragma once
// A right-aligned text cut to a number of lines, with a "更多" label fading in over the end of the
// last line; clicking it shows the whole text followed by a "收起" link that folds it again. A text
// that fits shows neither. The text is plain text, measured with QTextLayout at the view's width.
#include <QColor>
#include <QFont>
#include <QWidget>

class RvExpandableText : public QWidget {
    Q_OBJECT
public:
    RvExpandableText(const QString& text, int maxLines, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    bool isOpened() const { return _opened; }
    void setOpened(bool opened);
    // Whether the text needs more than maxLines lines at this width.
    bool exceeds(int width) const;
    // Where the "更多" label or the "收起" link stands now (empty when not shown).
    QRectF moreRect() const;
    QRectF collapseRect() const;
    QString moreText() const;
    QString collapseText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Lays the text out at the width (the link appended when opened); maxLines = 0 for no limit.
    int lineCount(int width) const;

    QString _text;
    int _maxLines;
    QFont _font;
    QColor _color;
    bool _opened = false;
};
