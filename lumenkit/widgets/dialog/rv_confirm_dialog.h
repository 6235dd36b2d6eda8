#pragma once
// The confirm dialog: optional title, a message capped at 450 high, a divider and two buttons of
// equal width (cancel left, confirm right) with a vertical divider between them.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

class QScrollArea;

class RvConfirmDialog : public RvDialogCard {
    Q_OBJECT
public:
    RvConfirmDialog(const QString& title, const QString& message, Qt::Alignment msgTextAlign,
                    const QString& leftBtnText, const QString& rightBtnText, std::function<void()> onLeft,
                    std::function<void()> onRight, int width);

    QScrollArea* messageArea() const { return _area; }
    RvInkWell* leftWell() const { return _left; }
    RvInkWell* rightWell() const { return _right; }

private:
    QScrollArea* _area;
    RvInkWell* _left;
    RvInkWell* _right;
};
