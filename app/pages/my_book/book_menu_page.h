#pragma once
// The chapter tree of one book as a page: the book's volumes as groups of chapter rows (or one
// flat list while the book hides its volumes), the right-click menus of the empty area, a volume
// and a chapter, the batch-selection bar and, in the editor, the buttons that add a chapter or a
// volume and locate the chapter being edited. It has two presentations: the book detail page's
// tab (no onChapterTap: a chapter opens the editor page) and the editor's side tab (onChapterTap
// given: the host opens the chapter, and rows open in one of its panes are highlighted).
//
// Every page uses the one registered BookMenuController (registering one when none is), and the
// controller stays registered while any tree page holds it. Each reload a page starts first sets
// the page's own book id on the shared controller.
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "app/pages/my_book/book_menu_controller.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

struct RightPopMenuData;
class BookMenuController;
class BookMenuRowDelegate;
class BookMenuTreeModel;
class QLabel;
class QStackedWidget;
class QTreeView;

// What a host gives the tree (the side lists' common host); all but bookId are optional.
using BookMenuHost = PlanningTabHost;

class BookMenuPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("右键新建章节或分卷");

    // `offered` is used (and registered) only when no tree controller is registered; a null one
    // makes the program's own then.
    explicit BookMenuPage(BookMenuHost host, BookMenuController* offered = nullptr, QWidget* parent = nullptr);
    ~BookMenuPage() override;

    BookMenuController* controller() const { return _controller; }
    const BookMenuHost& host() const { return _host; }
    bool isSideTab() const { return bool(_host.onChapterTap); }

    // The host's new values: another book id reloads after the next frame.
    void setHost(BookMenuHost host);
    // Sets this page's book on the controller, then loads the tree.
    void reload();
    // Brings a loaded chapter's row to the middle of the view, opening its volume in memory.
    void locationEditChapter(qint64 chapterId);

    // The menus' entries as they stand now.
    QList<RightPopMenuData> emptyMenu();
    QList<RightPopMenuData> juanMenu(const WriteJuanBox& juan);
    QList<RightPopMenuData> chapterMenu(const WriteChapterBox& chapter);

    QTreeView* treeView() const { return _tree; }
    BookMenuTreeModel* model() const { return _model; }
    BookMenuRowDelegate* delegate() const { return _delegate; }
    QWidget* emptyView() const { return _empty; }
    QWidget* batchBar() const { return _batchBar; }
    QLabel* batchCount() const { return _batchCount; }
    QWidget* batchMoveButton() const { return _batchMove; }
    QWidget* batchTrashButton() const { return _batchTrash; }
    QWidget* batchCloseButton() const { return _batchClose; }
    // Side tab only (null in the detail presentation).
    QWidget* addChapterButton() const { return _addChapter; }
    QWidget* addJuanButton() const { return _addJuan; }
    QWidget* locateButton() const { return _locate; }

protected:
    // A right click that no row handled: the empty-area menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildTopRow();
    QWidget* buildBatchBar();
    // Follows a controller update.
    void refresh();
    // Opens or closes each volume row as its loaded record says; the store is not written.
    void syncExpansion();
    void applyHost();
    void tap(const QModelIndex& index);
    void openRowMenu(const QModelIndex& index, QPoint viewportPos);
    void openChapter(qint64 chapterId);
    std::function<void(qint64)> newChapterCallback();

    BookMenuHost _host;
    QPointer<BookMenuController> _controller;
    BookMenuTreeModel* _model = nullptr;
    BookMenuRowDelegate* _delegate = nullptr;
    QTreeView* _tree = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _batchBar = nullptr;
    QLabel* _batchCount = nullptr;
    QWidget* _batchMove = nullptr;
    QWidget* _batchTrash = nullptr;
    QWidget* _batchClose = nullptr;
    QWidget* _addChapter = nullptr;
    QWidget* _addJuan = nullptr;
    QWidget* _locate = nullptr;
    bool _batchShown = false;
    // The empty view waits for a first load, so a page never flashes it while it loads.
    bool _loaded = false;
};
