#pragma once
// One side bar of the chapter editor: a tab strip over the panels of its tabs, on the library's
// tabbed pane. The tab list is the side's stored list (or its defaults) of the tabs whose panel
// is part of the program, with the pinned chapter's "预览" tab while one is pinned on that side:
// last on the left, first on the right, brought to the front when it arrives. A panel is built
// when its tab first comes to the front; one that is not kept alive is destroyed when its tab
// leaves the front and built again on return. A rebuild keeps the panels of the tabs that stay
// and the tab in front when it stays. The strip scrolls sideways when the bar is too narrow for
// its titles; a right click on it offers "自定义边栏".
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_controller.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;

class SideTabContent : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCustomize = QStringLiteral("自定义边栏");

    // Whether a strip of `tabs` titles scrolls at `width`: below n × (3 × 14 × textScale + 20).
    static bool stripScrolls(int width, int tabs, double textScale);

    // `controller` (the left bar's) is bound to this host while it lives.
    SideTabContent(SideTabPanels panels, SideTabInputs inputs, SideTabController* controller = nullptr,
                   QWidget* parent = nullptr);
    ~SideTabContent() override;

    // New inputs: the panels on show take them; the tab list is made again only when they change
    // it (SideTabInputs::rebuildsFrom), bringing a newly pinned chapter's tab to the front.
    void setInputs(SideTabInputs inputs);
    const SideTabInputs& inputs() const { return _inputs; }
    // Makes the tab list again from the stored list and the pinned ids; with jumpEnd the side's
    // "预览" tab (the pane just pinned: last on the left, first on the right) comes to the front.
    void initData(bool jumpEnd = false);

    QStringList tabIds() const;
    QStringList titles() const;
    int currentIndex() const;
    QString currentTabId() const;
    // The panel of the tab `id` while it is built, else null.
    QWidget* panel(const QString& id) const;
    // Brings the first tab whose id is one of `ids` to the front (animated); false, changing
    // nothing, when there is none.
    bool jumpToFirstOf(const QStringList& ids);

    // Null while the list is empty.
    RvTabBarPageView* pageView() const { return _view; }
    // The strip's menu while it is open.
    QMenu* menu() const { return _menu; }
    // What "自定义边栏" runs.
    std::function<void()> onCustomize;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildView(int index);
    // Builds the panel in front and, once no change runs, lets the hidden ones go.
    void followSelection();
    void place(int index);
    void updateScrollable();
    void hookStrip();
    void unhookStrip();
    void openMenu(const QPoint& globalPos);

    SideTabPanels _panels;
    SideTabInputs _inputs;
    QPointer<SideTabController> _controller;
    QList<SystemTabInfo> _tabs;
    QList<QWidget*> _slots;
    QHash<QString, QPointer<QWidget>> _built;
    RvTabBarPageViewController _tabIndex;
    RvTabBarPageView* _view = nullptr;
    // The strip the event filter watches, compared by address only: its page view may be half
    // destroyed when the strip's last events arrive.
    QPointer<QWidget> _strip;
    QPointer<QMenu> _menu;
};
