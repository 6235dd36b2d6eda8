#pragma once
// The book picker ("/ChooseBookPage"): head bar "选择作品", the category path and the level's
// cards in the shelf's painted grid (a hovered book shows its counts; no menu), or the empty
// view. A category card opens the category; a book card closes the page with that book.
#include <QWidget>

class BookCardGrid;
class BookCoverCache;
class BookGridModel;
class ChooseBookController;
class QStackedWidget;
class RvBreadCrumbs;
class RvEmptyView;
class RvPageBuilderBase;

class ChooseBookPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes its own.
    explicit ChooseBookPage(ChooseBookController* controller = nullptr, QWidget* parent = nullptr);

    ChooseBookController* controller() const;
    BookCardGrid* grid() const { return _grid; }
    RvBreadCrumbs* crumbs() const { return _crumbs; }
    RvEmptyView* emptyView() const { return _empty; }

private:
    QWidget* buildView(ChooseBookController& controller);
    void refresh(ChooseBookController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    RvBreadCrumbs* _crumbs = nullptr;
    QStackedWidget* _stack = nullptr;
    BookCoverCache* _covers = nullptr;
    BookGridModel* _model = nullptr;
    BookCardGrid* _grid = nullptr;
    RvEmptyView* _empty = nullptr;
};
