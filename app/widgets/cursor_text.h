#pragma once
// A short text with a caret mark where a typed insertion will leave the caret (the replacement of
// an auto-replace rule, say). The text is laid out at the widget's maximum width, from left to
// right with no line limit, and a bar 2 wide in the caret colour stands at the caret offset,
// as high as the line it falls on. An offset outside the text is drawn at the nearer end.
#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <QWidget>

class CursorText : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCaretWidth = 2;

    CursorText(const QString& text, int cursorIndex, const QFont& font, const QColor& textColor,
               const QColor& caretColor, double maxWidth, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setCursorIndex(int index);
    void setMaxWidth(double maxWidth);

    QString text() const { return _text; }
    // The offset as given; caretOffset() is where the bar is drawn.
    int cursorIndex() const { return _cursorIndex; }
    int caretOffset() const;
    // The caret bar, in the widget's coordinates.
    QRectF caretRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QString _text;
    int _cursorIndex;
    QFont _font;
    QColor _textColor;
    QColor _caretColor;
    double _maxWidth;
    QTextLayout _layout;
    QSizeF _size;
};
