/*
 * Builds the label and the ink well around it, and wraps the tap of derived buttons in the
 * multi-click check. Derived constructors style _label and _well afterwards and then call
 * setGuardedTap.
 */
#include "lumenkit/widgets/button/rv_text_button_base.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

RvTextButtonBase::RvTextButtonBase(const QString& text, double fontSize, const QColor& textColor, QWidget* parent)
    : QWidget(parent)
{
    _label = new QLabel(text);
    // Plain text keeps markup in a caption from being interpreted.
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(Qt::AlignCenter);
    QFont font = _label->font();
    font.setPixelSize(int(std::lround(fontSize)));
    font.setWeight(QFont::Normal);
    _label->setFont(font);
    // An invalid colour means none was given, and the label keeps its palette's colour.
    if (textColor.isValid()) {
        QPalette palette = _label->palette();
        palette.setColor(QPalette::WindowText, textColor);
        _label->setPalette(palette);
    }
    _well = new RvInkWell(_label);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_well);
}

void RvTextButtonBase::setGuardedTap(std::function<void()> onTap)
{
    // The well always gets a non-empty function, so it shows the pointing hand even when onTap is
    // empty.
    _well->setOnTap([onTap = std::move(onTap)] {
        if (RvMultiClickUtil::isMultiClick())
            return;
        if (onTap)
            onTap();
    });
}
