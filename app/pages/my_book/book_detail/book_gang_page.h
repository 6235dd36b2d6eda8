#pragma once
// The outline tab "大纲" of one book: in the side-panel form (the editor's side tab, a tap handler
// given) the buttons "新建大纲" and "新建分类", then the folder path, then the rows of the folder
// shown (or "右键新建大纲或分类"). A row is tapped to enter a folder or open an item (the detail
// form opens the editor page, the side form hands it to the editor), dragged to a new place, and
// right-clicked (or, in the detail form, its more button) for its menu; a right click elsewhere
// offers the two new-row entries. In the side form the rows open in the editor are highlighted.
//
// Every outline tab uses the one registered BookGangController (shared_tab_controller.h); each
// reload a tab starts first sets the tab's own book on it.
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/planning_tab_host.h"

#include <QPointer>
#include <QWidget>

struct RightPopMenuData;
class BookGangListModel;
class BookGangListView;
class BookMenuRowDelegate;
class QStackedWidget;
class RvBreadCrumbs;

class BookGangPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("右键新建大纲或分类");

    // `offered` is used (and registered) only when no outline controller is registered.
    explicit BookGangPage(PlanningTabHost host, BookGangController* offered = nullptr, QWidget* parent = nullptr);
    ~BookGangPage() override;

    BookGangController* controller() const { return _controller; }
    const PlanningTabHost& host() const { return _host; }
    bool isSideTab() const { return bool(_host.onChapterTap); }

    // The host's new values: another book reloads after the next frame, the rest redraws.
    void setHost(PlanningTabHost host);
    // Sets this tab's book on the controller, then loads the folder.
    void reload();

    // The menus as they stand now.
    QList<RightPopMenuData> emptyMenu();
    QList<RightPopMenuData> rowMenu(const WriteChapterBox& row);
    // What a tap on a row does (a folder is entered, an item opened).
    void tap(const WriteChapterBox& row);

    BookGangListView* listView() const { return _list; }
    BookGangListModel* model() const { return _model; }
    BookMenuRowDelegate* delegate() const { return _delegate; }
    RvBreadCrumbs* crumbs() const { return _crumbs; }
    QWidget* emptyView() const { return _empty; }
    // Side form only (null in the detail form).
    QWidget* addGangButton() const { return _addGang; }
    QWidget* addTypeButton() const { return _addType; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Shown again (the editor above it closed): the shared controller may hold the other tab's
    // book, so this tab loads its own.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopRow();
    void refresh();
    void applyHost();
    void openRowMenu(const QModelIndex& index, QPoint viewportPos);
    // After a row was deleted: the editor leaves it for the folder's first item, or shows none.
    std::function<void(qint64)> afterDelete();
    std::function<void(qint64)> openAdded();

    PlanningTabHost _host;
    QPointer<BookGangController> _controller;
    BookGangListModel* _model = nullptr;
    BookMenuRowDelegate* _delegate = nullptr;
    BookGangListView* _list = nullptr;
    RvBreadCrumbs* _crumbs = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _addGang = nullptr;
    QWidget* _addType = nullptr;
    bool _loaded = false;
};
