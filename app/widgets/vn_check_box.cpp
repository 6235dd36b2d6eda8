/*
 * Builds a clickable row out of a passive check mark, a label and a button base that holds the
 * checked state. A click or key reaches nextCheckState, which settles the shown state and then
 * calls the callback, while changes of the checked state travel through toggled to the inner box.
 * The callback runs from nextCheckState alone, so a value set by the screen is not reported back
 * to it.
 */
#include "app/widgets/vn_check_box.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/round_check_box.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

VnCheckBox::VnCheckBox(bool value, const QString& label, std::function<void(bool)> onChanged,
                       const VnCheckBoxOptions& options, QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)), _options(options), _given(value)
{
    setCheckable(true);
    // This comes before toggled is connected, so the inner box gets the same value through its
    // constructor instead.
    setChecked(value);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(options.tooltip);
    setText(label);
    const auto common = RvThemeManager::getCommonConfig();
    const QColor secondary = QColor::fromRgba(common.secondaryTextColor.value_or(0xFF8C8C8C));
    RoundCheckBoxStyle style;
    style.checkedColor = ThemeUtils::isDarkMode() ? secondary
                                                  : QColor::fromRgba(common.accentColor.value_or(0xFF0A84FF));
    style.isRound = options.round;
    style.radius = 2;
    // Passive: the row takes the pointer and the keys.
    _box = new RoundCheckBox(value, {}, style);
    _box->setAttribute(Qt::WA_TransparentForMouseEvents);
    _box->setFocusPolicy(Qt::NoFocus);
    _label = new QLabel(label);
    _label->setTextFormat(Qt::PlainText);
    QFont font = _label->font();
    font.setPixelSize(14);
    _label->setFont(font);
    QPalette palette = _label->palette();
    palette.setColor(QPalette::WindowText, options.labelColor.value_or(secondary));
    _label->setPalette(palette);
    // Drawn in the label colour, not in the button's text role.
    _label->setForegroundRole(QPalette::WindowText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(_box, 0, Qt::AlignVCenter);
    row->addWidget(_label, options.labelAtNaturalWidth ? 0 : 1, Qt::AlignVCenter);
    if (options.labelAtNaturalWidth)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, _box, &RoundCheckBox::setValue);
}

void VnCheckBox::setValue(bool value)
{
    _given = value;
    if (_options.followValue)
        setChecked(value);
}

// With followValue on and a given value of false, a click works out next as true, leaves the row
// unchecked and reports true; the tick appears once the screen calls setValue(true). The state is
// settled before the callback runs, so a setValue made inside the callback is not overwritten.
void VnCheckBox::nextCheckState()
{
    const bool next = !isChecked();
    // The box's own rebuild: when it follows the screen's value it shows that one again.
    setChecked(_options.followValue ? _given : next);
    if (_onChanged)
        _onChanged(next);
}

void VnCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (isDown())
        p.fillRect(rect(), QColor::fromRgba(RvInkWell::kSplashHighlight));
    else if (underMouse())
        p.fillRect(rect(), QColor::fromRgba(RvInkWell::kHover));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // Half a pixel inwards on each side puts the 1-wide pen on pixel centres, so the outline
        // stays inside the row.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
