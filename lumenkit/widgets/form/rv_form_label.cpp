#include "lumenkit/widgets/form/rv_form_label.h"

#include <QPainter>
#include <cmath>

RvFormLabel::RvFormLabel(Lines lines, QWidget* parent) : QLabel(parent), _lines(lines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(lines == wrap);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Taps fall through to the row around the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RvFormLabel::setFullText(const QString& text)
{
    _text = text;
    setText(text);
}

void RvFormLabel::setPixelSize(double size)
{
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(size))));
    setFont(f);
}

void RvFormLabel::setColor(const QColor& color)
{
    _color = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QSize RvFormLabel::sizeHint() const
{
    if (_lines == oneLine)
        return QLabel::sizeHint();
    // A wrapping text keeps to one line while it fits its maximum width (QLabel would wrap a
    // short text early), and wraps inside that width beyond.
    const QMargins margins = contentsMargins();
    int natural = 0;
    for (const QString& line : _text.split(QLatin1Char('\n')))
        natural = std::max(natural, fontMetrics().horizontalAdvance(line));
    const int width = std::min(natural + margins.left() + margins.right() + 1, maximumWidth());
    return QSize(width, heightForWidth(width));
}

QSize RvFormLabel::minimumSizeHint() const
{
    if (_lines == wrap)
        return QLabel::minimumSizeHint();
    // One line gives way to its neighbours and shows an ellipsis instead.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void RvFormLabel::paintEvent(QPaintEvent* event)
{
    if (_lines == wrap) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(_color.isValid() ? _color : palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(_text, Qt::ElideRight, area.width()));
}
