#pragma once
// The move page ("/MoveBookToPage"): head bar "移动到“…”" naming the target, the category path,
// the categories of the target level as rows (or the empty view) and a check button that moves
// the record there. The page closes itself when the controller is done.
#include <QWidget>

class FolderRowList;
class MoveBookToController;
class QStackedWidget;
class RvAppBarTitle;
class RvBreadCrumbs;
class RvEmptyView;
class RvPageBuilderBase;

class MoveBookToPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one (for no record).
    explicit MoveBookToPage(MoveBookToController* controller = nullptr, QWidget* parent = nullptr);

    MoveBookToController* controller() const;
    RvAppBarTitle* title() const { return _title; }
    RvBreadCrumbs* crumbs() const { return _crumbs; }
    FolderRowList* list() const { return _list; }
    RvEmptyView* emptyView() const { return _empty; }
    QWidget* moveButton() const { return _move; }

    static QString titleFor(const QString& toName);

private:
    QWidget* buildView(MoveBookToController& controller);
    void refresh(MoveBookToController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    RvAppBarTitle* _title = nullptr;
    RvBreadCrumbs* _crumbs = nullptr;
    QStackedWidget* _stack = nullptr;
    FolderRowList* _list = nullptr;
    RvEmptyView* _empty = nullptr;
    QWidget* _move = nullptr;
};
