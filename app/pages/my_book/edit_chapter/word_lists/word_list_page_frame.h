#pragma once
// The page every word list of the editor is shown in: the head bar with the title, the back
// button and one head button (none while the list is empty, "批量操作" behind a more icon, a close
// icon in batch mode), the empty view or the rows in one card as a drag list, the batch bar below
// it ("已选中 N 条", "删除", "全选/全不选") and the floating "+". The page tells its
// WordListController what the author does and shows its state at each rebuild (refresh()); which
// rows it shows and what a row's switch does come from the page that uses it.
//
// WordListPage is the route's page around the frame: when it goes, however it is popped, the
// controller tells the open editor (updateWords).
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_row_delegate.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_row_model.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class FloatingAddButton;
class QLabel;
class QStackedWidget;
class RvCheckedButton;
class RvDragListView;
class RvHeadBar;
class RvSmallButton;
class VnHeadButton;

struct WordListFrameOptions {
    QString title;
    WordListRowDelegate::Kind kind = WordListRowDelegate::Kind::text;
    bool dividers = true;
    // Shown between the head bar and the list, also while the list is empty.
    QWidget* aboveList = nullptr;
    // The rows as the controller holds them now.
    std::function<QList<WordListRow>()> rows;
    // A rule row's switch was turned.
    std::function<void(int index, bool on)> onSwitch;
    // The tooltip over every row (none: no tooltip).
    std::function<QString()> rowTooltip;
};

class WordListPageFrame : public QWidget {
    Q_OBJECT
public:
    static inline const QString kBatch = QStringLiteral("批量操作");
    static inline const QString kDelete = QStringLiteral("删除");
    static inline const QString kSelectAll = QStringLiteral("全选/全不选");

    WordListPageFrame(WordListController& controller, WordListFrameOptions options, QWidget* parent = nullptr);

    // Shows the controller's state.
    void refresh();
    // A click at a point of a row (row coordinates): on a rule's switch it turns it, anywhere else
    // it is the row's tap.
    void clickRow(int index, QPoint inRow);
    // "已选中 N 条".
    static QString countText(int count);

    RvHeadBar* headBar() const { return _headBar; }
    VnHeadButton* moreButton() const { return _more; }
    VnHeadButton* closeButton() const { return _close; }
    QWidget* emptyView() const { return _empty; }
    RvDragListView* list() const { return _list; }
    WordListRowModel* model() const { return _model; }
    WordListRowDelegate* delegate() const { return _delegate; }
    QWidget* ruleHeader() const { return _ruleHeader; }
    QWidget* batchBar() const { return _batchBar; }
    QLabel* countLabel() const { return _count; }
    RvSmallButton* deleteButton() const { return _deleteButton; }
    RvCheckedButton* selectAllButton() const { return _selectAll; }
    FloatingAddButton* addButton() const { return _add; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeBatchBar();
    void placeDeleteButton(bool grey);
    int rowAt(QPoint viewportPos) const;

    QPointer<WordListController> _controller;
    WordListFrameOptions _options;
    WordListRowModel* _model;
    WordListRowDelegate* _delegate;
    RvHeadBar* _headBar = nullptr;
    VnHeadButton* _more = nullptr;
    VnHeadButton* _close = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _empty = nullptr;
    RvDragListView* _list = nullptr;
    QWidget* _ruleHeader = nullptr;
    QWidget* _batchBar = nullptr;
    QLabel* _count = nullptr;
    QWidget* _deleteHolder = nullptr;
    RvSmallButton* _deleteButton = nullptr;
    bool _deleteGrey = true;
    RvCheckedButton* _selectAll = nullptr;
    FloatingAddButton* _add = nullptr;
    int _pressedRow = -1;
};

class WordListPage : public QWidget {
    Q_OBJECT
public:
    ~WordListPage() override;

    WordListPageFrame* frame() const { return _frame; }
    WordListController* listController() const { return _controller; }

protected:
    explicit WordListPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Builds the page over `init`: registered by type (and shared by the copies of the page), or
    // the page's own. `options` describes the frame, made at the first build; each later build
    // refreshes it.
    template <class T>
    void build(T* init, bool registered, std::function<WordListFrameOptions(T&)> options)
    {
        auto* builder = RvPageBuilder<T>::fill(this, init, registered, [this, options](T& c) {
            return frameFor(c, [&] { return options(c); });
        });
        if (registered)
            builder->shareRegistration();
        _builder = builder;
        builder->ensureBuilt();
    }
    template <class T>
    T* controllerOf() const
    {
        return static_cast<RvPageBuilder<T>*>(_builder)->controller();
    }

private:
    QWidget* frameFor(WordListController& controller, const std::function<WordListFrameOptions()>& options);

    RvPageBuilderBase* _builder = nullptr;
    QPointer<WordListController> _controller;
    WordListPageFrame* _frame = nullptr;
};
