#pragma once
// The page head that pages place at the top of their scaffold: an RvAppBar with a back button, a
// title and the page's actions, or in search mode a search bar in place of all three. Texts default
// to white; the back button pops the page (the innermost navigator that can pop) unless a back
// callback is given.
#include "lumenkit/widgets/appbar/rv_app_bar.h"

#include <functional>

class RvSearchBar;
class RvTextEditingController;

enum class TitleBarShowMode { normal, search };

struct RvHeadBarOptions {
    QString titleText;                       // empty when none
    QWidget* titleWidget = nullptr;          // replaces the title text
    std::optional<QColor> backgroundColor;   // none: the theme's primary colour
    std::optional<QColor> textColor;         // none: white
    TitleBarShowMode mode = TitleBarShowMode::normal;
    bool showBack = true;
    std::function<void()> onBack;            // none: navigate back
    std::optional<QList<QWidget*>> actions;   // normal mode only
    // Search mode: the search bar's hint, text and its paused-typing, cancel and clear reports.
    QString searchHint;                      // null: the search bar's own hint
    RvTextEditingController* searchController = nullptr;
    std::function<void(const QString&)> onSearchChanged;
    std::function<void()> onSearchCancel;
    std::function<void()> onSearchClear;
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
    // Set in search mode only.
    RvSearchBar* searchBar() const { return _search; }

private:
    RvHeadBar(const RvHeadBarOptions& options, RvHeadButton* back, QWidget* parent);
    static RvAppBarOptions appBarOptions(const RvHeadBarOptions& options, RvHeadButton* back);

    RvHeadButton* _back;
    RvSearchBar* _search = nullptr;
};
