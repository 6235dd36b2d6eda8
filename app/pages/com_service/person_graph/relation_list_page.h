#pragma once
// The relation-graph list "角色关系图": every live graph as a wrapping set of name tiles (a link
// mark on those associated with a book), reordered by a long-press drag; a click opens the graph,
// a right click its menu (rename or associate a book, copy, move to the recycle bin and, in the
// editor's side panel, "在边栏打开", which opens the graph inside the panel). A round button adds
// a graph.
//
// Three hosts: the route "/RelationListPage" (a full page with its head bar and search), the book
// detail page's tab "关系图" and the editor's side tab (both embedded: a search field on top, a
// transparent ground, and the host's book preselected for a new graph; the side tab also gives its
// text colour). Each list has its own controller; the one of the list opened last is registered
// while its list is open (front_registration.h).
#include "app/pages/com_service/person_graph/relation_list_controller.h"
#include "app/pages/my_book/book_detail/planning_tab_host.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

struct RightPopMenuData;
class QStackedWidget;
class RvReorderableWrap;
class VnScaffold;

class RelationListPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool side = false;
        std::optional<qint64> bookId;
        std::optional<QColor> colour;
    };

    explicit RelationListPage(Options options, QWidget* parent = nullptr);
    // The embedded form of a planning host (book detail tab, editor side tab).
    explicit RelationListPage(const PlanningTabHost& host, QWidget* parent = nullptr);
    ~RelationListPage() override;

    // The host's later values: another book forgets the last choice and reloads.
    void setHost(const PlanningTabHost& host);

    RelationListController* controller() const { return _controller; }
    QList<RightPopMenuData> tileMenu(const RelationBox& graph);
    // "在边栏打开": the graph's editor on the list's nested navigator.
    void openInPanel(const RelationBox& graph);
    RvReorderableWrap* wrap() const { return _wrap; }
    QWidget* emptyView() const { return _empty; }
    QWidget* addButton() const { return _add; }
    VnScaffold* scaffold() const { return _scaffold; }
    // The text colour of names and marks.
    QColor textColor() const;

private:
    void refresh();
    void rebuildHead();
    QWidget* tile(const RelationBox& graph);

    Options _options;
    QPointer<RelationListController> _controller;
    VnScaffold* _scaffold = nullptr;
    QWidget* _headHolder = nullptr;
    QStackedWidget* _body = nullptr;
    RvReorderableWrap* _wrap = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _add = nullptr;
    TitleBarShowMode _shownMode = TitleBarShowMode::normal;
};
