#pragma once
// What the setting-card and mark tabs share: a controller with a book id that reloads on
// refreshData and reaches the open editor through its host's lookup, and a page on a host
// (planning_tab_host.h) that loads after its first frame and again after the frame in which the
// host hands it another book, with the search bar on top and its list or its empty view below.
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;
class SideTabPanels;
class VnSearchBar;
struct SideTabInputs;

class PlanningTabController : public RvPageController {
    Q_OBJECT
public:
    explicit PlanningTabController(std::function<PlanningEditor*()> editor = {}, QObject* parent = nullptr)
        : RvPageController(parent), _editor(std::move(editor))
    {
    }

    qint64 bookId = 0;
    // Loads the book's rows (nothing while the book id is 0), then update().
    virtual void refreshData() = 0;
    // The search bar's text (empty: no search), then refreshData.
    virtual void setSearchText(const QString& text) = 0;

protected:
    // The open chapter editor, or null.
    PlanningEditor* editor() const { return _editor ? _editor() : nullptr; }

private:
    std::function<PlanningEditor*()> _editor;
};

class PlanningTabPage : public QWidget {
    Q_OBJECT
public:
    // The host's new values: another book loads after the frame.
    void setHost(PlanningTabHost host);
    const PlanningTabHost& host() const { return _host; }
    qint64 bookId() const { return _host.bookId; }
    QWidget* emptyView() const { return _empty; }
    VnSearchBar* searchBar() const { return _search; }

protected:
    // The side-panel form when the host gives a text colour.
    PlanningTabPage(PlanningTabHost host, QWidget* parent);

    virtual PlanningTabController* tabController() const = 0;
    // Shows the controller's rows anew.
    virtual void refresh() = 0;
    // The start of a subclass's constructor: the page's column with the search bar on top.
    QVBoxLayout* beginColumn(const QString& searchHint);
    // The end of a subclass's constructor: the list or the empty view below the column's rows,
    // refreshes on every update of the controller, the first load after the first frame.
    void finish(QVBoxLayout* column, QWidget* list, QWidget* empty);
    void showEmpty(bool empty);

    std::optional<QColor> _color;

private:
    void load();

    PlanningTabHost _host;
    QStackedWidget* _body = nullptr;
    QWidget* _list = nullptr;
    QWidget* _empty = nullptr;
    VnSearchBar* _search = nullptr;
};
