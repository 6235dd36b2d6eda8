/*
 * Fetches the named picture at every paint for the current tint and screen scale, so a setter need
 * only store its value and request a repaint.
 */
#include "lumenkit/widgets/form/rv_form_icon.h"

#include "lumenkit/utils/rv_library_assets.h"

#include <QPainter>

RvFormIcon::RvFormIcon(const QString& name, QSize imageSize, QWidget* parent)
    : QWidget(parent), _name(name), _imageSize(imageSize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(imageSize);
}

void RvFormIcon::setName(const QString& name)
{
    if (name == _name)
        return;
    _name = name;
    update();
}

void RvFormIcon::setTint(const QColor& tint)
{
    _tint = tint;
    update();
}

void RvFormIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap picture = RvLibraryAssets::pixmap(_name, _imageSize, devicePixelRatioF(), _tint);
    // A 40 wide box with a 24 wide picture starts it at x = 8.
    const QPoint origin((width() - _imageSize.width()) / 2, (height() - _imageSize.height()) / 2);
    painter.drawPixmap(origin, picture);
}
