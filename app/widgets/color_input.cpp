/*
 * Converts between colours and their hex codes, and offers a text field that reports a colour
 * whenever its text forms a whole code. Edits pass through the formatters to textChanged, which
 * parses them and calls the owner; the owner's colour comes back through setColor. The last colour
 * produced is remembered between the two, so that the owner's answer does not overwrite what is
 * being typed.
 */
#include "app/widgets/color_input.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Turns every letter of an edit to upper case; the caret stays where it was.
class UpperCaseFormatter : public RvTextInputFormatter {
public:
    RvTextEditingValue formatEditUpdate(const RvTextEditingValue&, const RvTextEditingValue& newValue) const override
    {
        // The whole value is copied and only its text replaced, which keeps the selection. Hex
        // digits do not change length in upper case, so the caret's position still fits.
        RvTextEditingValue upper = newValue;
        upper.text = newValue.text.toUpper();
        return upper;
    }
};

QColor formTextColor()
{
    const auto form = RvThemeManager::getFormConfig();
    return QColor::fromRgba(form && form->titleColor ? *form->titleColor : 0xFF595959);
}

} // namespace

QString ColorCode::format(QRgb color)
{
    // Padding to eight digits keeps leading zeros: 0x000A0B0C becomes "#000A0B0C". Without it a
    // low alpha would shorten the code and parse would read it differently.
    return QStringLiteral("#%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QRgb> ColorCode::parse(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    const QRegularExpressionMatch match = code.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(1);
    // "F80" widens to "FF8800" here, and the step for six digits then makes it "FFFF8800", so the
    // short form needs no alpha of its own.
    if (digits.size() == 3) {
        QString wide;
        for (QChar c : digits)
            wide += QString(2, c);
        digits = wide;
    }
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    // The pattern has let only hex digits through and there are exactly eight by now, so the
    // conversion can neither fail nor overflow.
    return QRgb(digits.toUInt(nullptr, 16));
}

VnColorPickerInput::VnColorPickerInput(QRgb color, std::function<void(QRgb)> onColorChanged, QWidget* parent)
    : QWidget(parent), _onColorChanged(std::move(onColorChanged)), _controller(new RvTextEditingController(QString(), this))
{
    const QColor textColor = formTextColor();
    QLabel* label = RvDialogParts::label(QStringLiteral("颜色代码："), 16, textColor);

    RvTextFiledOptions options;
    options.controller = _controller;
    options.fontSize = 16;
    options.textColor = textColor;
    options.hintText = QString(QLatin1String(""));
    options.contentPadding = QMargins(0, 5, 0, 5);
    // At most eight digits after an optional "#". A lone "#" stays, so that a code can be typed
    // from its first character into an empty field.
    options.inputFormatters = {std::make_shared<UpperCaseFormatter>(),
                               FilteringTextInputFormatter::allow(QRegularExpression(QStringLiteral("^#?[0-9a-fA-F]{0,8}")))};
    options.onChanged = [this](const QString& text) { textChanged(text); };
    _field = new RvTextFiled(options);
    // Ten times the medium body size: room for "#" and eight digits.
    _field->setFixedWidth(10 * 14);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(_field);
    row->addStretch(1);
    setColor(color);
}

QString VnColorPickerInput::text() const
{
    return _controller->text();
}

void VnColorPickerInput::setColor(QRgb color)
{
    if (color != _lastProduced)
        _controller->setText(ColorCode::format(color));
}

void VnColorPickerInput::textChanged(const QString& text)
{
    const std::optional<QRgb> color = ColorCode::parse(text);
    // Typing "FFFF8800" reports a colour at three, six and eight digits; the lengths between are
    // no code and leave the last colour standing.
    if (!color)
        return;
    // Stored before the callback, because the owner may call setColor with this colour from inside
    // it. "F80" then stays in the field instead of turning into "#FFFF8800".
    _lastProduced = *color;
    if (_onColorChanged)
        _onColorChanged(*color);
}
