#pragma once
// A card around a view that the caller builds: top space, optional title, the content, bottom space,
// then, when a button is shown, a divider and a 44-high row of "取消" and the right button. A dialog
// without those buttons may show a close mark ("关闭") in its top end corner instead, so that a
// large one still has a visible way out.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

struct RvCustomDialogLayout {
    QString title;
    int width = 450;
    std::optional<int> height;
    QColor background;
    QString rightBtnText;
    bool isShowLeft = true;
    bool isShowRight = true;
    double topSpace = 36;
    double bottomSpace = 38;
    bool expandContent = false;
    bool isShowClose = false;
};

class RvCustomDialog : public RvDialogCard {
    Q_OBJECT
public:
    static constexpr int kCloseSize = 32;
    static constexpr int kCloseIcon = 20;
    static constexpr int kCloseInset = 8;

    RvCustomDialog(const RvCustomDialogLayout& layout, QWidget* content, std::function<void()> onLeft,
                   std::function<void()> onRight);

    QWidget* content() const { return _content; }
    RvInkWell* leftWell() const { return _left; }
    RvInkWell* rightWell() const { return _right; }
    // The close mark while isShowClose, else null; it runs the left button's action.
    RvInkWell* closeWell() const { return _close; }
    bool hasButtonDivider() const { return _hasDivider; }

private:
    QWidget* _content;
    RvInkWell* _left = nullptr;
    RvInkWell* _right = nullptr;
    bool _hasDivider = false;
    RvInkWell* _close = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
