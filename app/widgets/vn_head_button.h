#pragma once
// The icon button of title bars and tool bars: the child on a VnIconTextButton, padded 6 left and
// right when no size is given, round (radius half the width) when one is.
#include "app/widgets/vn_icon_text_button.h"

struct VnHeadButtonOptions {
    QString tooltip;
    std::optional<QSize> size;
    std::function<void()> onTap;
    std::function<void()> onSecondaryTap;
    bool guard = false;
};

class VnHeadButton : public QWidget {
    Q_OBJECT
public:
    VnHeadButton(QWidget* child, const VnHeadButtonOptions& options, QWidget* parent = nullptr);

    VnIconTextButton* button() const { return _button; }

private:
    VnIconTextButton* _button;
};
