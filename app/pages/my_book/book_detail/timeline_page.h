#pragma once
// The timelines tab "时间轴" of one book: a search bar, the row of type chips with "+", the
// button "新建时间轴" and the timelines of the selected type (or "暂无时间轴"). A chip is tapped
// to select it (the selected one to rename it) and right-clicked for its menu; a timeline is
// tapped to open its events page and right-clicked for its menu. In the side-panel form (a text
// colour given) the tab draws in that colour on a transparent ground, and the menu's
// "在边栏打开" shows the events page inside the tab, whose back button returns to the list.
//
// Every timelines tab uses the one registered TimelineController (shared_tab_controller.h); each
// load a tab starts first sets the tab's own book on it.
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "app/pages/my_book/book_detail/timeline_controller.h"

#include <QPointer>
#include <QWidget>

struct RightPopMenuData;
class BookGangListView;
class QStackedWidget;
class TimelineCardDelegate;
class TimelineChipDelegate;
class TimelineChipView;
class TimelineListModel;
class TimelineTypeModel;
class VnSearchBar;

class TimelinePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("暂无时间轴");

    explicit TimelinePage(PlanningTabHost host, QWidget* parent = nullptr);
    ~TimelinePage() override;

    TimelineController* controller() const { return _controller; }
    bool isSideTab() const { return _host.textColor.has_value(); }
    void setHost(PlanningTabHost host);
    void reload();

    QList<RightPopMenuData> typeMenu(const TimeLineTypeBox& type);
    QList<RightPopMenuData> timelineMenu(const TimeLineBox& timeline);
    // "在边栏打开": the events page in place of the list.
    void openInPanel(const TimeLineBox& timeline);
    // The events page shown inside the tab, null while the list shows.
    QWidget* panelPage() const { return _panelPage; }

    TimelineChipView* chipView() const { return _chips; }
    BookGangListView* listView() const { return _list; }
    TimelineListModel* listModel() const { return _listModel; }
    TimelineTypeModel* typeModel() const { return _typeModel; }
    QWidget* typeRow() const { return _typeRow; }
    QWidget* addButton() const { return _add; }
    QWidget* emptyView() const { return _empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void applyColours();
    void closePanelPage();

    PlanningTabHost _host;
    QPointer<TimelineController> _controller;
    QStackedWidget* _pages = nullptr;
    QWidget* _home = nullptr;
    QPointer<QWidget> _panelPage;
    VnSearchBar* _search = nullptr;
    QWidget* _typeRow = nullptr;
    TimelineChipView* _chips = nullptr;
    TimelineTypeModel* _typeModel = nullptr;
    TimelineChipDelegate* _chipDelegate = nullptr;
    QWidget* _add = nullptr;
    BookGangListView* _list = nullptr;
    TimelineListModel* _listModel = nullptr;
    TimelineCardDelegate* _cardDelegate = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    bool _loaded = false;
};
