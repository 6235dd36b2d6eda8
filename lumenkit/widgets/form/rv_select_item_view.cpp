/*
 * Shows the entry's current choice, its unit and a right arrow after the title. The code here only
 * reads the entry: the constructor creates the widgets from left to right, and refresh then copies
 * texts, colours and sizes into them, so a newly written choice appears at the next refresh.
 */
#include "lumenkit/widgets/form/rv_select_item_view.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/form/rv_form_icon.h"
#include "lumenkit/widgets/form/rv_form_label.h"

#include <QHBoxLayout>
#include <cmath>
#include <limits>

RvSelectItemView::RvSelectItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity), RvFormRowKind{.tap = RvFormRowKind::Tap::clearFocus, .titleWraps = true}, parent)
{
    contentLayout()->addSpacing(30);
    _value = new RvFormLabel(RvFormLabel::oneLine);
    _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentLayout()->addWidget(_value, 1);
    _unit = new RvFormLabel(RvFormLabel::oneLine);
    _unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentLayout()->addWidget(_unit);
    _arrowBox = new QWidget;
    auto* arrow = new QHBoxLayout(_arrowBox);
    arrow->setContentsMargins(4, 0, 0, 0);
    arrow->addWidget(new RvFormIcon(QStringLiteral("assets/images/common/ic_jiantou_right_16.png"), QSize(16, 16)));
    contentLayout()->addWidget(_arrowBox, 0, Qt::AlignVCenter);
    refresh();
}

void RvSelectItemView::refresh()
{
    refreshRow();
    const RvFormThemeConfig look = RvFormLook::config();
    const int vpad = int(std::lround(look.verticalPadding));

    // Kept apart from the text because an empty string still counts as a choice and takes the
    // content colour, while the hint or the please-choose text is drawn in grey.
    const bool chosen = _entity->valueForShow.has_value();
    const QString shown = _entity->valueForShow.value_or(
        _entity->hint.value_or(RvIntl::currentResource().pleaseChoose()));
    _value->setFullText(shown);
    _value->setPixelSize(look.contentSize);
    _value->setColor(chosen ? RvFormLook::contentColor(*_entity) : QColor::fromRgba(RvFormLook::kHintGrey));
    _value->setContentsMargins(0, vpad, 0, vpad);

    _unit->setFullText(_entity->unit.value_or(QString()));
    _unit->setVisible(_entity->unit.has_value());
    _unit->setPixelSize(look.contentSize);
    // Without a colour in the entry the unit takes this fixed grey; the theme is not asked.
    _unit->setColor(_entity->contentColor.value_or(QColor(0xFF595959)));

    // The title laid out on one line without a width limit: a line break makes the box taller.
    QFont titleFont = titleLabel()->font();
    const QFontMetrics metrics(titleFont);
    // A quarter of the largest int acts as no limit while leaving room for sums of coordinates
    // without overflow.
    const int big = std::numeric_limits<int>::max() / 4;
    // The font's line height is the lower bound, so an empty title still leaves room for the
    // arrow.
    const int side = std::max(metrics.height(), metrics.boundingRect(QRect(0, 0, big, big), 0, _entity->title).height());
    // The extra 4 makes up for the layout's left margin, leaving a square for the icon: a side of
    // 20 gives a box of 24 by 20.
    _arrowBox->setFixedSize(side + 4, side);
    _arrowBox->setVisible(_entity->editable);
}
