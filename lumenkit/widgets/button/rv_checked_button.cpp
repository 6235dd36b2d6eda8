/*
 * Combines a passive check box and a label inside an ink well, while the button itself holds the
 * state. A tap on the well calls click(), the same path Space takes. The state flips first and
 * `toggled` refreshes box and text; then `clicked` reports the new value, so the callback finds
 * the control already updated. A setChecked from code takes only the first half and reports
 * nothing.
 */
#include "lumenkit/widgets/button/rv_checked_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/round_check_box.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

RvCheckedButton::RvCheckedButton(bool checked, const QString& checkedText, const QString& uncheckedText,
                                 std::function<void(bool)> onChanged, const RvCheckedButtonStyle& style,
                                 QWidget* parent)
    : QAbstractButton(parent), _checkedText(checkedText), _uncheckedText(uncheckedText)
{
    _checkColor = style.checkColor.value_or(
        QColor::fromRgba(RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF595959)));
    RoundCheckBoxStyle boxStyle;
    boxStyle.checkedColor = _checkColor;
    boxStyle.uncheckedColor = style.uncheckedFill;
    boxStyle.borderColor = style.borderColor;
    boxStyle.size = 16;
    boxStyle.radius = 2;
    // The empty callback makes the box ignore presses, so they reach the ink well around it.
    _box = new RoundCheckBox(checked, {}, boxStyle);
    _label = new QLabel;
    _label->setTextFormat(Qt::PlainText);
    QFont font = _label->font();
    // Pixel sizes are whole numbers, so a font size of 13.5 becomes 14.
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
    // The ink well draws the press feedback; the button does the toggling, as Space does.
    _well->setOnTap([this] { click(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_well);

    // Must come before setChecked, which has no effect on a button that is not checkable.
    setCheckable(true);
    setChecked(checked);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::toggled, this, &RvCheckedButton::display);
    if (onChanged)
        connect(this, &QAbstractButton::clicked, this, [onChanged = std::move(onChanged)](bool value) { onChanged(value); });
    // The first display needs its own call: the state was set before the connection, and an
    // unchanged state would send no `toggled` at all.
    display(checked);
}

void RvCheckedButton::display(bool checked)
{
    // The box holds a copy of the state, so it is updated here together with the text.
    _box->setValue(checked);
    const QString& shown = checked ? _checkedText : _uncheckedText;
    _label->setText(shown);
    setText(shown); // the accessible name
}

void RvCheckedButton::paintEvent(QPaintEvent*)
{
    // The children draw the control; a keyboard focus shows as a thin frame around it.
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame takes the check colour, and the half-pixel inset below keeps its one-wide line
    // inside the widget.
    painter.setPen(QPen(_checkColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}
