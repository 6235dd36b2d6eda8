/*
 * Underlines and realigns the label that the base constructor has already set up, then installs
 * the guarded tap.
 */
#include "lumenkit/widgets/button/rv_underline_button.h"

#include <QLabel>

RvUnderlineButton::RvUnderlineButton(const QString& text, std::function<void()> onTap, const QColor& textColor,
                                     double fontSize, Qt::Alignment alignment, QWidget* parent)
    : RvTextButtonBase(text, fontSize, textColor, parent)
{
    // Starting from the label's current font keeps the size set by the base.
    QFont font = _label->font();
    font.setUnderline(true);
    _label->setFont(font);
    _label->setAlignment(alignment | Qt::AlignVCenter);
    setGuardedTap(std::move(onTap));
}
