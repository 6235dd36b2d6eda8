/*
 * Paints a count badge as text centred on a rounded shape, with its text, size and colours all
 * taken from the options copied at construction.
 */
#include "lumenkit/widgets/tab/rv_number_tag_view.h"

#include <QPainter>

RvNumberTagView::RvNumberTagView(const RvNumberTagOptions& options, QWidget* parent) : QWidget(parent), _options(options)
{
    setVisible(_options.number > 0);
    // Clicks go through the badge to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString RvNumberTagView::text() const
{
    // With max 99, a count of 99 reads "99" and 100 reads "99+".
    return _options.number > _options.max ? QStringLiteral("%1+").arg(_options.max) : QString::number(_options.number);
}

QSize RvNumberTagView::sizeHint() const
{
    if (_options.number <= 0)
        return {0, 0};
    QFont f = font();
    f.setPixelSize(_options.fontSize);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text()) + 6;
    // At size 12, text 4 wide needs 10 but still gets 12, so the badge stays round.
    return {std::max(_options.size, textWidth), _options.size};
}

void RvNumberTagView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(_options.borderWidth != 0 ? QPen(_options.borderColor, _options.borderWidth) : Qt::NoPen);
    p.setBrush(_options.bgColor);
    const double radius = std::min(double(_options.size), height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    QFont f = font();
    f.setPixelSize(_options.fontSize);
    p.setFont(f);
    p.setPen(_options.textColor);
    p.drawText(rect(), Qt::AlignCenter, text());
}
