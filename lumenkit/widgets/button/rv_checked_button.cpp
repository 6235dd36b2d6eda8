#include "lumenkit/widgets/button/rv_checked_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/round_check_box.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

RvCheckedButton::RvCheckedButton(bool checked, const QString& checkedText, const QString& uncheckedText,
                                 std::function<void(bool)> onChanged, const RvCheckedButtonStyle& style,
                                 QWidget* parent)
    : QWidget(parent), _checked(checked), _checkedText(checkedText), _uncheckedText(uncheckedText),
      _onChanged(std::move(onChanged))
{
    RoundCheckBoxStyle boxStyle;
    boxStyle.checkedColor = style.checkColor.value_or(
        QColor::fromRgba(RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF595959)));
    boxStyle.uncheckedColor = style.uncheckedFill;
    boxStyle.borderColor = style.borderColor;
    boxStyle.size = 16;
    boxStyle.radius = 2;
    _box = new RoundCheckBox(checked, {}, boxStyle);
    _label = new QLabel;
    _label->setTextFormat(Qt::PlainText);
    QFont font = _label->font();
    font.setPixelSize(int(std::lround(style.fontSize)));
    _label->setFont(font);
    if (style.textColor.isValid()) {
        QPalette palette = _label->palette();
        palette.setColor(QPalette::WindowText, style.textColor);
        _label->setPalette(palette);
    }
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    rowLayout->addWidget(_box);
    rowLayout->addWidget(_label);
    _well = new RvInkWell(row);
    _well->setRadius(2);
    _well->setPadding(2, 2);
    _well->setOnTap([this] {
        _checked = !_checked;
        display(_checked);
        if (_onChanged)
            _onChanged(_checked);
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_well);
    display(checked);
}

void RvCheckedButton::setChecked(bool checked)
{
    _checked = checked;
    display(checked);
}

void RvCheckedButton::display(bool checked)
{
    _box->setValue(checked);
    _label->setText(checked ? _checkedText : _uncheckedText);
}

QString RvCheckedButton::text() const
{
    return _label->text();
}
