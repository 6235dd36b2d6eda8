#pragma once
// The sort page ("/BookSort"): head bar "作品排序", the hint "长按拖拽即可排序" and the level's
// cards in a reorderable wrap (a long press lifts a card). Cards are painted by the shelf's card
// delegate without menu, veil or click action. The page keeps one card per record and hands the
// wrap the controller's order at each update.
#include <QHash>
#include <QWidget>

class BookCardDelegate;
class BookCoverCache;
class BookSortController;
class RvPageBuilderBase;
class RvReorderableWrap;

class BookSortPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one for the top level.
    explicit BookSortPage(BookSortController* controller = nullptr, QWidget* parent = nullptr);

    BookSortController* controller() const;
    RvReorderableWrap* wrap() const { return _wrap; }
    BookCoverCache* covers() const { return _covers; }

private:
    QWidget* buildView(BookSortController& controller);
    void refresh(BookSortController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    BookCoverCache* _covers = nullptr;
    BookCardDelegate* _delegate = nullptr;
    RvReorderableWrap* _wrap = nullptr;
    QHash<qint64, QWidget*> _cards; // by record id
};
