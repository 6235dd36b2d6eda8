#pragma once
// The global search page ("/GlobalSearchPage"): the head bar holds the search field (its hint names
// the book in one-book mode) and "取消", which closes the page. With no word typed the body shows
// the searched words as chips with "清空"; with a word, one tag per category with its hit count and
// the list of the selected category: book tiles with their menu, volume rows, chapter and outline
// cards, timeline, relation-graph and mind-map cards, the word marked in red.
//
// The page owns its controller (it is not registered): the route allows two search pages at once,
// and each keeps its own search.
#include "app/pages/my_book/global_search/global_search_state.h"

#include <QWidget>

class BookCardGrid;
class BookCoverCache;
class BookGridModel;
class GlobalSearchController;
class QListView;
class QStackedWidget;
class QStringListModel;
class RvHeadBar;
class RvPageBuilderBase;
class RvSelectTag;
class SearchHitList;

class GlobalSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit GlobalSearchPage(GlobalSearchController* controller, QWidget* parent = nullptr);

    GlobalSearchController* controller() const;
    RvHeadBar* headBar() const { return _head; }
    QListView* historyChips() const { return _chips; }
    QWidget* clearLink() const { return _clear; }
    RvSelectTag* tags() const { return _tags; }
    BookCardGrid* bookGrid() const { return _grid; }
    // The list of a category other than books.
    SearchHitList* listOf(GlobalSearchState::Category category) const;
    // What the body shows now: the history or the results.
    bool showsHistory() const;

private:
    QWidget* buildView(GlobalSearchController& controller);
    QWidget* buildHistory(GlobalSearchController& controller);
    QWidget* buildResults(GlobalSearchController& controller);
    void refresh(GlobalSearchController& controller);
    void showBookMenu(int row, QPoint position);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    RvHeadBar* _head = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _history = nullptr;
    QListView* _chips = nullptr;
    QStringListModel* _chipModel = nullptr;
    QWidget* _clear = nullptr;
    QWidget* _results = nullptr;
    RvSelectTag* _tags = nullptr;
    QStackedWidget* _lists = nullptr;
    BookCoverCache* _covers = nullptr;
    BookGridModel* _bookModel = nullptr;
    BookCardGrid* _grid = nullptr;
    QList<SearchHitList*> _hitLists; // volumes, chapters, outline, timelines, relations, mind maps
};
