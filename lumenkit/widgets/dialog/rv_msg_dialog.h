#pragma once
// The message dialog: optional title, a message whose area is capped (it scrolls beyond), a divider
// and one button across the whole width.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

class QScrollArea;

class RvMsgDialog : public RvDialogCard {
    Q_OBJECT
public:
    RvMsgDialog(const QString& title, const QString& message, Qt::Alignment msgTextAlign, const QString& btnText,
                std::function<void()> onBtnTap, int width, int maxHeight);

    QScrollArea* messageArea() const { return _area; }
    RvInkWell* buttonWell() const { return _button; }

private:
    QScrollArea* _area;
    RvInkWell* _button;
};
