/*
 * Turns one entry into a title, a single-line text field and a unit label. A refresh takes a
 * snapshot of the field's settings and builds a new field only when it differs from the one last
 * built with, then pushes the entry's text into it. Typing travels the other way, through the
 * field's callback into the entry.
 */
#include "lumenkit/widgets/form/rv_edit_item_view.h"

#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

RvEditItemView::RvEditItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity), RvFormRowKind{.tap = RvFormRowKind::Tap::keepFocus}, parent)
{
    _valueArea = new QWidget;
    auto* area = new QHBoxLayout(_valueArea);
    area->setContentsMargins(30, 10, 0, 10);
    area->setSpacing(0);
    contentLayout()->addWidget(_valueArea, 1);
    _unit = new RvFormLabel(RvFormLabel::oneLine);
    _unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contentLayout()->addWidget(_unit);
    // Also builds the first field, because _setup is still empty here.
    refresh();
}

RvEditItemView::FieldSetup RvEditItemView::setupNow() const
{
    const RvFormThemeConfig look = RvFormLook::config();
    FieldSetup setup;
    setup.enabled = _entity->editable;
    setup.hint = _entity->hint;
    setup.maxCharCount = _entity->maxCharCount;
    setup.obscureText = _entity->obscureText;
    setup.inputType = _entity->inputType;
    setup.formatters = _entity->inputFormatters.value_or(RvTextInputFormatters{});
    // With neither colour given, textColor stays invalid, and makeField then leaves the option at
    // its default.
    if (_entity->contentColor)
        setup.textColor = *_entity->contentColor;
    else if (look.contentColor)
        setup.textColor = QColor::fromRgba(*look.contentColor);
    setup.fontSize = look.contentSize;
    return setup;
}

void RvEditItemView::makeField(const FieldSetup& setup)
{
    if (_field) {
        _valueArea->layout()->removeWidget(_field);
        _field->hide();
        // Deferred deletion keeps the old field alive until control returns to the event loop, so
        // a refresh started from one of its own signals does not destroy it mid-call.
        _field->deleteLater();
    }
    RvTextFiledOptions options;
    options.enabled = setup.enabled;
    options.textAlign = Qt::AlignRight;
    options.fontSize = setup.fontSize;
    if (setup.textColor.isValid())
        options.textColor = setup.textColor;
    options.maxLength = setup.maxCharCount;
    options.obscureText = setup.obscureText;
    if (setup.hint)
        options.hintText = *setup.hint;
    options.inputFormatters = setup.formatters;
    // Held weakly, so the field does not keep the entry alive.
    options.onChanged = [entity = std::weak_ptr<RvFormEntity>(_entity)](const QString& text) {
        if (auto held = entity.lock())
            held->setTypedText(text);
    };
    _field = new RvTextFiled(options);
    if (setup.inputType)
        _field->lineEdit()->setInputMethodHints(*setup.inputType);
    _valueArea->layout()->addWidget(_field);
    _setup = setup;
}

void RvEditItemView::refresh()
{
    refreshRow();
    const FieldSetup setup = setupNow();
    if (!_setup || !(*_setup == setup))
        makeField(setup);
    // Must follow makeField, since a new field starts without the text. A null valueForShow
    // empties the field.
    _field->setText(_entity->valueForShow.value_or(QString()));

    const RvFormThemeConfig look = RvFormLook::config();
    _unit->setVisible(_entity->unit.has_value());
    _unit->setFullText(_entity->unit.value_or(QString()));
    _unit->setContentsMargins(10, int(std::lround(look.verticalPadding)), 0, int(std::lround(look.verticalPadding)));
    _unit->setPixelSize(look.unitSize);
    _unit->setColor(QColor::fromRgba(look.unitColor.value_or(0xFF262626)));
}
