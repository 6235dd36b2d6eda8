/*
 * Encodes a text with libqrencode when it is set and keeps the modules, so that a repaint, a new
 * colour or a new opacity needs no new encoding. _count and _dark change together in setText(),
 * and paintEvent() relies on _dark holding _count squared entries.
 */
#include "app/widgets/qr_code_view.h"

#include <QPainter>
#include <QPainterPath>
#include <qrencode.h>

QrCodeView::QrCodeView(const QString& text, int side, int margin, QWidget* parent)
    : QWidget(parent), _side(side), _margin(margin)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    setText(text);
}

void QrCodeView::setText(const QString& text)
{
    _text = text;
    // Reset first, so an empty text or a failed encoding leaves nothing to paint instead of the
    // previous code.
    _count = 0;
    _dark.clear();
    if (!text.isEmpty()) {
        const QByteArray bytes = text.toUtf8();
        // Version 0 asks for the smallest version that holds the text; 8-bit mode, case-sensitive.
        if (QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)) {
            _count = code->width;
            _dark.reserve(_count * _count);
            // Only the lowest bit of each byte tells dark from light.
            for (int i = 0; i < _count * _count; ++i)
                _dark.append(code->data[i] & 1);
            QRcode_free(code);
        }
    }
    update();
}

void QrCodeView::setOpacity(double opacity)
{
    _opacity = opacity;
    update();
}

void QrCodeView::setColor(const QColor& color)
{
    _color = color;
    update();
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    if (_count == 0)
        return;
    QPainter painter(this);
    painter.setOpacity(_opacity);
    // A side of 200 with a margin of 10 and 21 modules gives 180 / 21, about 8.57 pixels each.
    const double module = double(_side - 2 * _margin) / _count;
    QPainterPath dark;
    for (int y = 0; y < _count; ++y)
        for (int x = 0; x < _count; ++x)
            if (_dark.at(y * _count + x))
                dark.addRect(QRectF(_margin + x * module, _margin + y * module, module, module));
    dark.setFillRule(Qt::WindingFill);
    painter.fillPath(dark, _color);
}
