/*
 * Shows the inherited checked state as one of two pictures, chosen anew at each paint, so a state
 * change needs no more than the repaint that setChecked triggers.
 */
#include "lumenkit/widgets/button/rv_check_box.h"

#include "lumenkit/utils/rv_library_assets.h"

#include <QKeyEvent>
#include <QPainter>

RvCheckBox::RvCheckBox(bool checked, const QColor& tint, CheckBoxStyle, QWidget* parent)
    : QAbstractButton(parent), _tint(tint)
{
    setCheckable(true);
    setChecked(checked);
    setFixedSize(16, 16);
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass to the widget beneath, as if the box were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString RvCheckBox::imageName() const
{
    return isChecked() ? QStringLiteral("assets/images/common/ic_yixuan_16_fang.png")
                       : QStringLiteral("assets/images/common/ic_weixuan_16_fang.png");
}

void RvCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The tint goes only to the checked picture; the unchecked one is asked for with an invalid
    // colour.
    painter.drawPixmap(0, 0,
                       RvLibraryAssets::pixmap(imageName(), QSize(16, 16), devicePixelRatioF(),
                                               isChecked() ? _tint : QColor()));
}

void RvCheckBox::keyPressEvent(QKeyEvent* event)
{
    event->ignore(); // the tappable control around the box takes the keys
}
