/*
 * Shows one quantity row and turns its taps into calls on the shared row entity. Plus, minus and
 * typed text all meet in onValueChanged, which lets the entity apply the text before refresh
 * writes the resulting quantity back into the stepper. The hint, the unit and the theme sizes are
 * read once in the constructor, so later changes to them do not show in an existing view.
 */
#include "lumenkit/widgets/form/rv_number_item_view.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/form/rv_form_icon.h"
#include "lumenkit/widgets/form/rv_form_item_view.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_form_stepper_view.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace rv_number_item_view {
constexpr QRgb kBand = 0xFFF4F4F4;
} // namespace rv_number_item_view

RvNumberItemView::RvNumberItemView(std::shared_ptr<RvFormQtyEntity> row, std::function<void()> removed, QWidget* parent)
    : QWidget(parent), _row(std::move(row))
{
    const RvFormThemeConfig look = RvFormLook::config();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(0);
    column->addLayout(line);
    column->addWidget(new RvDivider);

    _delete = new RvInkWell(new RvFormIcon(QStringLiteral("assets/images/common/ic_delete_16_red.png"), QSize(15, 15)));
    _delete->setFixedHeight(44);
    _delete->setOnTap([this, removed = std::move(removed)] {
        auto held = _row; // the item rebuilds its rows, this view among them
        // The callback gets the entity by reference, so held has to keep it alive until the call
        // returns, even if the row is dropped from its list and this view is destroyed.
        if (held->onRemove)
            held->onRemove(*held);
        if (removed)
            removed();
    });
    line->addWidget(_delete, 0, Qt::AlignVCenter);
    line->addSpacing(12);

    auto* selectorContent = new QWidget;
    auto* selectorRow = new QHBoxLayout(selectorContent);
    selectorRow->setContentsMargins(0, 0, 0, 0);
    selectorRow->setSpacing(0);
    auto* hint = new RvFormLabel(RvFormLabel::oneLine);
    hint->setPixelSize(look.contentSize);
    hint->setColor(QColor::fromRgba(RvFormLook::kHintGrey));
    hint->setFullText(_row->hint.value_or(RvIntl::currentResource().pleaseChoose()));
    selectorRow->addWidget(hint, 1);
    selectorRow->addWidget(new RvFormIcon(QStringLiteral("assets/images/common/ic_zhankai_16_grey.png"), QSize(16, 16)));
    _selector = new RvInkWell(selectorContent);
    _selector->setPadding(0, look.verticalPadding);
    _selector->setOnTap([this] {
        TextFiledUtil::clearFocus(this);
        // As with delete, the copy keeps the entity alive should the callback destroy this view.
        auto held = _row;
        if (held->onSelectTap)
            held->onSelectTap(*held);
    });
    line->addWidget(_selector, 1);

    // Typing is enabled whatever the row holds, and no length limit is passed. The designated
    // initialisers have to follow the order in which Callbacks declares its members.
    _stepper = new RvFormStepperView(true, std::nullopt, look.contentSize,
                                     {.onValueChanged = [this](const QString& text) { onValueChanged(text); },
                                      .onPlus = [this] { onValueChanged(RvFormStepper::plusText(_row->qty)); },
                                      .onDec =
                                          [this] {
                                              // An empty result means there is no step down to
                                              // make; the entity is then not called and nothing is
                                              // redrawn.
                                              if (const auto text = RvFormStepper::decText(_row->qty))
                                                  onValueChanged(*text);
                                          }});
    line->addWidget(_stepper, 0, Qt::AlignVCenter);

    // The label is created only when a unit exists at construction, so a row without one reserves
    // no space for it.
    if (_row->unit) {
        auto* unit = new RvFormLabel(RvFormLabel::oneLine);
        unit->setContentsMargins(10, 0, 0, 0);
        unit->setPixelSize(look.unitSize);
        unit->setColor(QColor(0xFF595959));
        unit->setFullText(*_row->unit);
        unit->setMinimumWidth(unit->sizeHint().width());
        line->addWidget(unit, 0, Qt::AlignVCenter);
    }
    refresh();
}

void RvNumberItemView::onValueChanged(const QString& text)
{
    // The entity decides what the text means, so refresh has to come second: it reads qty and
    // isEmpty as the entity left them and may show something other than what was typed.
    _row->onValueChanged(text);
    refresh();
}

void RvNumberItemView::refresh()
{
    // A hidden button gives its width to the selector, but the spacing of 12 after it stays.
    _delete->setVisible(_row->removable);
    _stepper->display(RvFormStepper::fieldText(_row->qty, _row->isEmpty), RvFormStepper::decAble(_row->qty));
}

void RvNumberItemView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(rv_number_item_view::kBand));
}
