#pragma once
// The shelf, the page of home module "0": head bar (sync, global search, more), the server's
// notice, the category path, the card grid of the level (or the empty view) and the add button.
// The page keeps its widgets and refreshes them at each controller update; the grid's model is
// reset with the level's records.
#include <QList>
#include <QWidget>

struct AppContext;
struct RightPopMenuData;
struct WriteBookBox;
class BookCardGrid;
class BookCoverCache;
class BookGridModel;
class MyBookController;
class QStackedWidget;
class RvBreadCrumbs;
class RvEmptyView;
class RvPageBuilderBase;

class MyBookPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes the program's own.
    explicit MyBookPage(AppContext& context, MyBookController* controller = nullptr, QWidget* parent = nullptr);

    MyBookController* controller() const;
    BookCardGrid* grid() const { return _grid; }
    RvBreadCrumbs* crumbs() const { return _crumbs; }
    RvEmptyView* emptyView() const { return _empty; }
    QWidget* noticeBar() const { return _notice; }
    QWidget* addButton() const { return _add; }

    // The six items of a card's menu.
    QList<RightPopMenuData> cardMenu(const WriteBookBox& record);
    // The menu of a right click on the grid's free area or the empty view.
    QList<RightPopMenuData> emptyMenu();

private:
    QWidget* buildView(MyBookController& controller);
    void refresh(MyBookController& controller);
    void showNotice(MyBookController& controller);
    QWidget* buildHeadBar(MyBookController& controller);

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QWidget* _noticeSlot = nullptr;
    QWidget* _notice = nullptr;
    QString _noticeText;
    RvBreadCrumbs* _crumbs = nullptr;
    QStackedWidget* _levelStack = nullptr;
    BookGridModel* _model = nullptr;
    BookCoverCache* _covers = nullptr;
    BookCardGrid* _grid = nullptr;
    RvEmptyView* _empty = nullptr;
    QWidget* _add = nullptr;
};
