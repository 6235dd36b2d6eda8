#include "lumenkit/widgets/button/rv_check_box.h"

#include "lumenkit/utils/rv_library_assets.h"

#include <QPainter>

RvCheckBox::RvCheckBox(bool checked, const QColor& tint, CheckBoxStyle, QWidget* parent)
    : QWidget(parent), _checked(checked), _tint(tint)
{
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RvCheckBox::setChecked(bool checked)
{
    _checked = checked;
    update();
}

QString RvCheckBox::imageName() const
{
    return _checked ? QStringLiteral("assets/images/common/ic_yixuan_16_fang.png")
                    : QStringLiteral("assets/images/common/ic_weixuan_16_fang.png");
}

void RvCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0,
                       RvLibraryAssets::pixmap(imageName(), QSize(16, 16), devicePixelRatioF(),
                                               _checked ? _tint : QColor()));
}
