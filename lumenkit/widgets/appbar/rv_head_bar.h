#pragma once
// The page head that pages place at the top of their scaffold: an RvAppBar with a back button, a
// title and the page's actions. Texts default to white; the back button pops the page (the
// innermost navigator that can pop) unless a back callback is given.
#include "lumenkit/widgets/appbar/rv_app_bar.h"

#include <functional>

struct RvHeadBarOptions {
    QString titleText;                       // empty when none
    QWidget* titleWidget = nullptr;          // replaces the title text
    std::optional<QColor> backgroundColor;   // none: the theme's primary colour
    std::optional<QColor> textColor;         // none: white
    bool showBack = true;
    std::function<void()> onBack;            // none: navigate back
    std::optional<QList<QWidget*>> actions;
    // Passed to the app bar unchanged.
    std::optional<QColor> iconColor;         // none: white
    std::optional<QColor> captionBackground;
    std::optional<QColor> windowButtonTint;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    double spacing = 8;
    RvHeadButton* secondLeading = nullptr;
    bool hideCaption = false;
};

class RvHeadBar : public RvAppBar {
    Q_OBJECT
public:
    explicit RvHeadBar(const RvHeadBarOptions& options, QWidget* parent = nullptr);

    RvHeadButton* backButton() const { return _back; }

private:
    RvHeadBar(const RvHeadBarOptions& options, RvHeadButton* back, QWidget* parent);
    static RvAppBarOptions appBarOptions(const RvHeadBarOptions& options, RvHeadButton* back);

    RvHeadButton* _back;
};
