/*
 * Lays out a minus button, a narrow digit field and a plus button in one row, and passes taps and
 * typed text on through three callbacks. No number is kept here: the owner works out the new value
 * and hands the text back through display. The minus icon starts with its disabled picture, so the
 * owner has to call display once after building the view to show the real state.
 */
#include "lumenkit/widgets/form/rv_form_stepper_view.h"

#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/form/rv_form_icon.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace rv_form_stepper_view {
RvInkWell* stepButton(RvFormIcon* icon, std::function<void()> onTap)
{
    auto* well = new RvInkWell(icon);
    well->setFixedSize(32, 26);
    well->setOnTap(std::move(onTap));
    return well;
}
} // namespace rv_form_stepper_view

RvFormStepperView::RvFormStepperView(bool enabled, std::optional<int> maxCharCount, double fontSize,
                                     Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(24);
    _minusIcon = new RvFormIcon(QStringLiteral("assets/images/common/ic_reduce_disabled.png"), QSize(32, 26));
    // The buttons work whether or not the field takes typing.
    _minus = rv_form_stepper_view::stepButton(_minusIcon, [onDec = callbacks.onDec] {
        // Calling an empty std::function throws, so this test is what lets an owner leave the
        // callback out.
        if (onDec)
            onDec();
    });
    row->addWidget(_minus, 0, Qt::AlignVCenter);
    row->addSpacing(4);

    RvTextFiledOptions options;
    options.enabled = enabled;
    options.fontSize = fontSize;
    options.textAlign = Qt::AlignHCenter;
    options.hintText = QStringLiteral("1");
    options.inputFormatters = TextInputFormatUtils::integer();
    options.maxLength = maxCharCount;
    options.onChanged = callbacks.onValueChanged;
    _field = new RvTextFiled(options);
    _field->setFixedWidth(46);
    // The hint only asks an on-screen keyboard for digits; filtering the typed text is left to the
    // input formatters above.
    _field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    row->addWidget(_field, 0, Qt::AlignVCenter);
    row->addSpacing(4);

    _plus = rv_form_stepper_view::stepButton(new RvFormIcon(QStringLiteral("assets/images/common/ic_increase_normal.png"), QSize(32, 26)),
                       [onPlus = callbacks.onPlus] {
                           if (onPlus)
                               onPlus();
                       });
    row->addWidget(_plus, 0, Qt::AlignVCenter);
}

void RvFormStepperView::display(const QString& fieldText, bool decAble)
{
    _field->setText(fieldText);
    // Only the picture changes. The button still takes taps while it looks disabled, so the
    // owner's onDec has to decide when a step down does nothing.
    _minusIcon->setName(decAble ? QStringLiteral("assets/images/common/ic_reduce_normal.png")
                                : QStringLiteral("assets/images/common/ic_reduce_disabled.png"));
}

QString RvFormStepperView::minusImage() const
{
    return _minusIcon->name();
}
