#pragma once
// The whole-book find and replace dialog, opened by the chapter editor for its book (a right click
// on "查找", or Ctrl+K): at the left the keyword with its match counter and the previous and next
// buttons, the replacement with "替换", "整章", "全书" and "撤销", and the chapters that hold the
// keyword; at the right the selected chapter's text with every match marked and the current one
// underlined, and "打开章节". What it does lives in FullBookSearchDialogState; the chapters' texts
// change only through the editor's callbacks.
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog_state.h"

#include <QWidget>

class HighlightContentText;
class QAbstractButton;
class QLabel;
class QListView;
class QStackedWidget;
class RvEmptyView;
class RvTextFiled;
class FullBookHitModel;

class FullBookSearchDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kHeight = 550;
    static constexpr int kLeftWidth = 350;

    // Opens the dialog on the window's overlay (no dialog buttons; width min(800, window width)).
    static void show(qint64 bookId, const FullBookSearchDialogState::Callbacks& callbacks);

    FullBookSearchDialog(qint64 bookId, FullBookSearchDialogState::Callbacks callbacks, QWidget* parent = nullptr);

    FullBookSearchDialogState& state() { return _state; }
    // What the keyword field's delayed change runs.
    void search(const QString& keyword);

    RvTextFiled* keywordField() const { return _keyword; }
    RvTextFiled* replacementField() const { return _replacement; }
    QLabel* counter() const { return _counter; }
    QAbstractButton* previousButton() const { return _previous; }
    QAbstractButton* nextButton() const { return _next; }
    QAbstractButton* replaceButton() const { return _replaceOne; }
    QAbstractButton* chapterButton() const { return _replaceChapter; }
    QAbstractButton* bookButton() const { return _replaceBook; }
    QAbstractButton* undoButton() const { return _undo; }
    QAbstractButton* openButton() const { return _open; }
    QWidget* closeButton() const { return _close; }
    QWidget* replaceRow() const { return _replaceRow; }
    QListView* hitList() const { return _list; }
    RvEmptyView* listEmptyView() const { return _listEmpty; }
    RvEmptyView* viewerEmptyView() const { return _viewerEmpty; }
    HighlightContentText* viewer() const { return _viewer; }
    QLabel* chapterName() const { return _chapterName; }

private:
    QWidget* buildLeft();
    QWidget* buildRight();
    // Shows the state: the counter, the buttons, the list, the selected chapter.
    void refresh();
    void toastIfFailed(const platform::Status& status);

    FullBookSearchDialogState _state;
    RvTextFiled* _keyword = nullptr;
    RvTextFiled* _replacement = nullptr;
    QLabel* _counter = nullptr;
    QAbstractButton* _previous = nullptr;
    QAbstractButton* _next = nullptr;
    QWidget* _replaceRow = nullptr;
    QAbstractButton* _replaceOne = nullptr;
    QAbstractButton* _replaceChapter = nullptr;
    QAbstractButton* _replaceBook = nullptr;
    QAbstractButton* _undo = nullptr;
    QStackedWidget* _listStack = nullptr;
    QListView* _list = nullptr;
    FullBookHitModel* _model = nullptr;
    RvEmptyView* _listEmpty = nullptr;
    QWidget* _close = nullptr;
    QLabel* _chapterName = nullptr;
    QAbstractButton* _open = nullptr;
    QStackedWidget* _viewerStack = nullptr;
    HighlightContentText* _viewer = nullptr;
    RvEmptyView* _viewerEmpty = nullptr;
};
