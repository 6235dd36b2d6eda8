/*
 * Wraps one outline button in margins, styles it from the theme and hands the fixed flag back on
 * each tap. The colours are read once, in the constructor.
 */
#include "lumenkit/widgets/button/rv_bottom_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_outline_button.h"

#include <QHBoxLayout>
#include <QPainter>

RvBottomButton::RvBottomButton(const QString& text, std::function<void(bool)> onTap, bool flag, const QColor& barColor,
                               QWidget* parent)
    : QWidget(parent), _barColor(barColor)
{
    QColor primary = QColor::fromRgba(RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF3A559B));
    // Forces the theme colour opaque: 0x803A559B is drawn as 0xFF3A559B.
    primary.setAlpha(255);
    RvOutlineButtonStyle style;
    style.textColor = Qt::white;
    style.fontSize = 16;
    style.bgColor = primary;
    style.borderColor = primary;
    style.borderWidth = 0;
    style.radius = 4;
    style.verticalPadding = 14;
    _button = new RvOutlineButton(text, [onTap = std::move(onTap), flag] {
        // An empty callback is allowed; the tap then does nothing.
        if (onTap)
            onTap(flag);
    }, style);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(_button);
}

void RvBottomButton::paintEvent(QPaintEvent*)
{
    // With the default transparent bar nothing is painted and the parent shows through.
    if (_barColor.alpha() > 0)
        QPainter(this).fillRect(rect(), _barColor);
}
