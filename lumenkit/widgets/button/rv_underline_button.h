/*
 * Adds only a constructor to the text button base; the default, invalid textColor leaves the label
 * its palette's colour.
 */
#pragma once
// An underlined text button, right-aligned by default.
#include "lumenkit/widgets/button/rv_text_button_base.h"

class RvUnderlineButton : public RvTextButtonBase {
    Q_OBJECT
public:
    RvUnderlineButton(const QString& text, std::function<void()> onTap, const QColor& textColor = QColor(),
                      double fontSize = 16, Qt::Alignment alignment = Qt::AlignRight, QWidget* parent = nullptr);
};
