#pragma once
// The chapter editor's title bar: a transparent VnAppBar whose leading button is the back chevron
// (32 × 32, guarded, tooltip "返回").
#include "app/widgets/vn_app_bar.h"

#include <functional>

struct VnHeadBarOptions {
    std::function<void()> onBack;
    QWidget* title = nullptr;
    std::optional<QList<QWidget*>> actions;
    VnHeadButton* second = nullptr;
    QColor iconColor = Qt::white;
    std::optional<QColor> stripColor;
    std::optional<QColor> stripOverlayColor;
    std::optional<QColor> windowButtonTint;
    bool hideWindowButtons = false;
    QWidget* stripWidget = nullptr;
    bool actionsReversed = false;
};

class VnHeadBar : public VnAppBar {
    Q_OBJECT
public:
    explicit VnHeadBar(const VnHeadBarOptions& options, QWidget* parent = nullptr);

private:
    static VnAppBarOptions appBarOptions(const VnHeadBarOptions& options);
};
