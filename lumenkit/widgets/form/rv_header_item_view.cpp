/*
 * Paints a flat band and sets a wrapping title on it, inset on both sides by the theme's
 * horizontal padding. The constructor creates the children before it calls refresh, which copies
 * the entry's title and the current theme into the label.
 */
#include "lumenkit/widgets/form/rv_header_item_view.h"

#include "lumenkit/widgets/form/rv_form_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

RvHeaderItemView::RvHeaderItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormItemView(std::move(entity), false, parent)
{
    const int hpad = int(std::lround(RvFormLook::horizontalPadding()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 9, hpad, 9);
    row->setSpacing(0);
    _mark = new QWidget;
    _mark->setFixedWidth(hpad);
    row->addWidget(_mark);
    _title = new RvFormLabel(RvFormLabel::wrap);
    _title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(_title, 1);
    refresh();
}

QColor RvHeaderItemView::background()
{
    return QColor::fromRgba(RvFormLook::config().backgroundColor.value_or(0xFFF4F4F4));
}

void RvHeaderItemView::refresh()
{
    const RvFormThemeConfig look = RvFormLook::config();
    _title->setFullText(_entity->title);
    _title->setPixelSize(look.extraTextSize);
    // The entry's own colour comes first, then the theme's content colour, then the fixed grey.
    _title->setColor(_entity->titleColor.value_or(QColor::fromRgba(look.contentColor.value_or(0xFF595959))));
}

// The background is looked up at each paint, whereas the title's colour and size change only in
// refresh.
void RvHeaderItemView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), background());
}
