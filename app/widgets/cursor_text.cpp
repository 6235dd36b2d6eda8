/*
 * Lays the text out when the text or the maximum width changes, and paints from that stored
 * layout. The relayout fills the layout and the size together, and the caret rectangle, the size
 * hint and the painting all read them. Moving the caret only repaints, because the caret's place
 * has no effect on the size.
 */
#include "app/widgets/cursor_text.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

CursorText::CursorText(const QString& text, int cursorIndex, const QFont& font, const QColor& textColor,
                       const QColor& caretColor, double maxWidth, QWidget* parent)
    : QWidget(parent), _text(text), _cursorIndex(cursorIndex), _font(font), _textColor(textColor),
      _caretColor(caretColor), _maxWidth(maxWidth)
{
    relayout();
}

void CursorText::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    relayout();
}

void CursorText::setCursorIndex(int index)
{
    if (index == _cursorIndex)
        return;
    _cursorIndex = index;
    update();
}

void CursorText::setMaxWidth(double maxWidth)
{
    if (maxWidth == _maxWidth)
        return;
    _maxWidth = maxWidth;
    relayout();
}

int CursorText::caretOffset() const
{
    // With the text "abc", index 7 gives 3 and index -1 gives 0.
    return std::clamp(_cursorIndex, 0, int(_text.size()));
}

void CursorText::relayout()
{
    _layout.clearLayout();
    _layout.setText(_text);
    _layout.setFont(_font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    _layout.setTextOption(option);
    // A zero or negative maximum still leaves the lines a positive width.
    const double width = std::max(1.0, _maxWidth);
    double y = 0;
    double widest = 0;
    _layout.beginLayout();
    for (QTextLine line = _layout.createLine(); line.isValid(); line = _layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    _layout.endLayout();
    // Without any line height the widget keeps the height of one line, so the caret has room.
    if (_layout.lineCount() == 0 || y == 0)
        y = QFontMetricsF(_font).height();
    // Room for the caret bar after the last character.
    _size = QSizeF(std::min(width, widest + kCaretWidth), y);
    updateGeometry();
    update();
}

QRectF CursorText::caretRect() const
{
    const int offset = caretOffset();
    const QTextLine line = _layout.lineCount() > 0 ? _layout.lineForTextPosition(offset) : QTextLine();
    if (!line.isValid())
        return QRectF(0, 0, kCaretWidth, QFontMetricsF(_font).height());
    const double x = line.cursorToX(offset);
    // At the right edge the bar is pulled back inside: in a size 100 wide, a caret at 99.5 is
    // drawn from 98.
    return QRectF(std::min(x, std::max(0.0, _size.width() - kCaretWidth)), line.y(), kCaretWidth, line.height());
}

QSize CursorText::sizeHint() const
{
    // Rounded up, so a width of 40.2 gets 41 and nothing is cut off.
    return QSize(int(std::ceil(_size.width())), int(std::ceil(_size.height())));
}

void CursorText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(_textColor);
    _layout.draw(&painter, QPointF(0, 0));
    painter.fillRect(caretRect(), _caretColor);
}
