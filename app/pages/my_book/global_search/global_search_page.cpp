/*
 * Shows either the history of searched words or the hits of the current search, depending on
 * whether the search text is empty. The widgets are made once; after that, each rebuild goes
 * through refresh(), which copies the controller's state into the models and picks the visible
 * page. Input takes the other way: field, chips, tabs and rows call the controller, which changes
 * the state. Row numbers from the lists are used as positions in the state's lists, so both must
 * keep the same order.
 */
#include "app/pages/my_book/global_search/global_search_page.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/pages/my_book/global_search/global_search_controller.h"
#include "app/pages/my_book/global_search/search_hit_list.h"
#include "app/utils/tools_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_select_tag.h"
#include "platform/state/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Category = GlobalSearchState::Category;

namespace global_search_page {

// Spacing is part of each item's size: the delegate adds it in sizeHint and leaves it blank in
// paint, so the two must use the same values.
constexpr int kSearchChipHeight = 30;
constexpr int kSearchChipSpacing = 10;

// A history word as a pill.
class SearchChipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QFont font = option.font;
        font.setPixelSize(14);
        // The 28 pixels are the 14 that paint leaves free on each side of the text.
        const int width = QFontMetrics(font).horizontalAdvance(index.data().toString()) + 28;
        // A word 60 pixels wide gives a pill of 88 in an item of 98 by 40. Long words stop at 320
        // and are cut with an ellipsis when painted.
        return {std::min(width, 320) + kSearchChipSpacing, kSearchChipHeight + kSearchChipSpacing};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Takes the gap off at the right and the bottom, which leaves a pill 30 high.
        const QRect pill = option.rect.adjusted(0, 0, -kSearchChipSpacing, -kSearchChipSpacing);
        const auto& theme = RvThemeManager::getCommonConfig();
        QColor fill = QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF));
        if (option.state & QStyle::State_MouseOver)
            fill = fill.darker(106);
        p->setPen(QPen(QColor::fromRgba(theme.dividerColor.value_or(0xFFE5E5E5)), 1));
        p->setBrush(fill);
        // The half-pixel inset puts the centre of the one-pixel border on pixel centres, so it is
        // not smeared over two. A radius of half the height makes the ends round.
        p->drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2.0, pill.height() / 2.0);
        QFont font = option.font;
        font.setPixelSize(14);
        p->setFont(font);
        p->setPen(QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626)));
        const QRect text = pill.adjusted(14, 0, -14, 0);
        p->drawText(text, Qt::AlignCenter, QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        p->restore();
    }
};

// A link drawn as the theme's primary colour, clickable.
class SearchTextLink : public QLabel {
public:
    // `onTap` must hold a callable, as it is called without a test.
    SearchTextLink(const QString& text, std::function<void()> onTap) : QLabel(text), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText,
                         QColor::fromRgba(RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF3F7CF5)));
        setPalette(palette);
        // Lets the keyboard reach the link; without focus the key handler below would get no keys.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release and only inside the label, so a press can be taken back by dragging
        // away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            _onTap();
        else
            QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> _onTap;
};

QString searchNameOr(const std::optional<QString>& name)
{
    return name.value_or(QString());
}

SearchHitRow searchVolumeRow(const WriteJuanBox& volume)
{
    return {volume.id, u"《"_s + searchNameOr(volume.bookName) + u"》/ "_s + volume.name, {}, {}, 0, {}, {}};
}

SearchHitRow searchChapterRow(const WriteChapterBox& chapter, const QString& word)
{
    SearchHitRow row;
    row.id = chapter.id;
    row.title = u"《"_s + searchNameOr(chapter.bookName) + u"》/ "_s;
    // With a volume name the title reads 《A》/ J / C; records with isGang set leave the volume part
    // out.
    if (!chapter.isGang)
        row.title += searchNameOr(chapter.juanName) + u" /"_s;
    row.title += u' ' + chapter.name;
    // The preview is made for the searched word, which is why this conversion needs it besides the
    // record.
    row.body = RecordHelpers::getPreviewSearch(chapter, word);
    row.bodyLines = 2;
    row.footLeft = RecordHelpers::getCount(chapter);
    row.footRight = Tools::getFriendlyTimeSpanByNow(chapter.updateTime) + u"更新过"_s;
    return row;
}

// Works for record types with an id, an optional remark and an optional bookName; the name is
// passed separately because one of the types calls it title.
template <class R>
SearchHitRow searchNamedRow(const R& record, const QString& name)
{
    SearchHitRow row;
    row.id = record.id;
    row.title = name;
    row.body = record.remark.value_or(QString());
    // An empty remark asks for no body line.
    row.bodyLines = row.body.isEmpty() ? 0 : 1;
    if (record.bookName)
        row.side = u"《"_s + *record.bookName + u"》"_s;
    return row;
}

// The list shows the run's rows: a later slice of the same run adds its rows behind the others.
template <class T, class Convert>
void syncSearchRows(SearchHitList* list, const QList<T>& items, const GlobalSearchState& state, Convert convert)
{
    SearchHitModel* model = list->hitModel();
    const int have = model->rowCount();
    // Rows are added only if run and keyword match and the list has not shrunk. With 64 rows shown
    // and 192 hits, the last 128 are converted and appended, which spares the rows already there.
    // This relies on a run only adding hits at the end; a hit changed in place would not show.
    if (model->run() == state.run && model->keyword() == state.searchText && items.size() >= have) {
        QList<SearchHitRow> tail;
        for (qsizetype i = have; i < items.size(); ++i)
            tail.append(convert(items[i]));
        model->append(tail);
        return;
    }
    QList<SearchHitRow> rows;
    rows.reserve(items.size());
    for (const T& item : items)
        rows.append(convert(item));
    // Another run replaces the rows even if the word is the same, as after an edit, when the
    // records may have changed.
    model->reset(rows, state.searchText, state.run);
}

// The order is shared: listOf finds a list by its position here, and the page in the stack is that
// position plus one, after the book grid. Books are absent because the grid shows them.
const QList<Category> kSearchListed = {Category::Volumes,   Category::Chapters,  Category::Outline,
                                 Category::Timelines, Category::Relations, Category::MindMaps};

} // namespace global_search_page

using namespace global_search_page;

GlobalSearchPage::GlobalSearchPage(GlobalSearchController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"globalSearchPage"_s);
    // Without a controller the page makes its own, with book id 0 and no book name.
    _builder = RvPageBuilder<GlobalSearchController>::fill(this, controller ? controller : new GlobalSearchController(0, {}),
                                                           false,
                                                           [this](GlobalSearchController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

GlobalSearchController* GlobalSearchPage::controller() const
{
    // The cast holds because the constructor stores only a builder of this type.
    return static_cast<RvPageBuilder<GlobalSearchController>*>(_builder)->controller();
}

SearchHitList* GlobalSearchPage::listOf(Category category) const
{
    const qsizetype at = kSearchListed.indexOf(category);
    // Books have no hit list and give null, as does a category whose list has not been created
    // yet.
    return at >= 0 ? _hitLists.value(at) : nullptr;
}

bool GlobalSearchPage::showsHistory() const
{
    return _body && _body->currentWidget() == _history;
}

QWidget* GlobalSearchPage::buildView(GlobalSearchController& controller)
{
    // Later calls keep the same widgets and only bring them up to date, so the text in the field
    // and its focus survive a rebuild.
    if (_view) {
        refresh(controller);
        return _view;
    }
    // The callbacks below check this pointer, since widgets can still report input after the
    // controller is gone.
    QPointer<GlobalSearchController> c(&controller);
    RvHeadBarOptions head;
    head.mode = TitleBarShowMode::search;
    head.showBack = false;
    head.searchHint = controller.state.hint();
    head.onSearchChanged = [c](const QString& text) {
        if (c)
            c->searchFor(text);
    };
    // An empty search text leads back to the history.
    head.onSearchClear = [c] {
        if (c)
            c->searchFor(QString());
    };
    // Closed on the next turn: the click on "取消" is still being delivered.
    head.onSearchCancel = [this] { QTimer::singleShot(0, this, [this] { platform::state::Navigator::back(this); }); };
    _head = new RvHeadBar(head);

    _body = new QStackedWidget;
    _history = buildHistory(controller);
    _results = buildResults(controller);
    _body->addWidget(_history);
    _body->addWidget(_results);

    VnScaffoldOptions scaffold;
    scaffold.headBar = _head;
    scaffold.body = _body;
    _view = new VnScaffold(scaffold);
    // The field has the focus once the page stands.
    QTimer::singleShot(0, this, [this] {
        // Each step may be missing, so the chain is tested before the focus is set.
        if (RvSearchBar* bar = _head->searchBar(); bar && bar->field() && bar->field()->editor())
            bar->field()->editor()->setFocus();
    });
    // Comes last, as it uses the models, tags and lists made by the two builders above.
    refresh(controller);
    return _view;
}

QWidget* GlobalSearchPage::buildHistory(GlobalSearchController& controller)
{
    QPointer<GlobalSearchController> c(&controller);
    auto* history = new QWidget;
    auto* column = new QVBoxLayout(history);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(u"搜索记录"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    top->addWidget(title);
    top->addStretch(1);
    _clear = new SearchTextLink(u"清空"_s, [c] {
        if (c)
            c->clearHistory();
    });
    top->addWidget(_clear);
    column->addLayout(top);

    _chipModel = new QStringListModel(this);
    _chips = new QListView;
    _chips->setObjectName(u"searchHistoryChips"_s);
    _chips->setModel(_chipModel);
    _chips->setItemDelegate(new SearchChipDelegate(_chips));
    _chips->setFlow(QListView::LeftToRight);
    _chips->setWrapping(true);
    // Lays the chips out again when the view is resized, so that the wrapping follows the window's
    // width.
    _chips->setResizeMode(QListView::Adjust);
    // Chips are as wide as their words; with uniform sizes the first one's width would be taken
    // for the others.
    _chips->setUniformItemSizes(false);
    _chips->setFrameShape(QFrame::NoFrame);
    _chips->setMouseTracking(true);
    _chips->setSelectionMode(QAbstractItemView::NoSelection);
    _chips->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _chips->setStyleSheet(u"QListView{background:transparent}"_s);
    connect(_chips, &QListView::clicked, this, [this, c](const QModelIndex& index) {
        if (!c)
            return;
        const QString word = index.data().toString();
        // The field shows the word without its own delayed search; the search runs now.
        if (RvSearchBar* bar = _head->searchBar()) {
            bar->controller()->setText(word);
            // Comes after setText, because the change of text is what sets the delayed search
            // going; left running, it would repeat the search below.
            bar->field()->cancelDelay();
        }
        c->searchFor(word);
    });
    column->addWidget(_chips, 1);
    return history;
}

QWidget* GlobalSearchPage::buildResults(GlobalSearchController& controller)
{
    QPointer<GlobalSearchController> c(&controller);
    auto* results = new QWidget;
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    RvSelectTagOptions tagLook;
    tagLook.bgColor = Qt::transparent;
    _tags = new RvSelectTag(controller.state.tagTexts(), [c](int tab) {
        if (c)
            c->selectTab(tab);
    }, controller.state.selectedTab, RvSelectTagMode::scroll, tagLook);
    auto* tagRow = new QWidget;
    auto* tagLayout = new QHBoxLayout(tagRow);
    tagLayout->setContentsMargins(12, 0, 12, 0);
    tagLayout->addWidget(_tags);
    column->addWidget(tagRow);

    _lists = new QStackedWidget;
    // Sized in device pixels: at a ratio of 2 the covers are kept twice as wide and high as the
    // card shows them.
    _covers = new BookCoverCache(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight) * devicePixelRatioF(),
                                 this);
    _bookModel = new BookGridModel(this);
    BookCardStyle style;
    style.hoverVeil = false;
    style.continueButton = false;
    style.nameLines = 1;
    style.bottomSpace = 20;
    _grid = new BookCardGrid(_bookModel, _covers, style);
    connect(_grid, &BookCardGrid::cardClicked, this, [this, c](int row) {
        if (c)
            c->openBook(_bookModel->recordAt(row));
    });
    connect(_grid, &BookCardGrid::cardMenuRequested, this, [this](int row, QPoint pos) { showBookMenu(row, pos); });
    auto* gridHolder = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridHolder);
    gridLayout->setContentsMargins(20, 8, 20, 0);
    gridLayout->addWidget(_grid);
    // The grid goes in first and so is page 0, which refresh() counts on.
    _lists->addWidget(gridHolder);

    // Creates the lists in the shared order; _hitLists and the stack grow together, so neither may
    // be filled separately.
    for (Category category : kSearchListed) {
        auto* list = new SearchHitList;
        list->setObjectName(u"searchHits"_s + QString::number(int(category)));
        connect(list, &SearchHitList::rowClicked, this, [c, category](int row) {
            if (!c)
                return;
            // Read at the time of the click. A new search clears these lists before the page is
            // refreshed, so a shown row may have no record behind it; hence the bounds test in
            // each case.
            GlobalSearchState& s = c->state;
            switch (category) {
            case Category::Volumes:
                if (row < s.volumes.size())
                    c->openVolume(s.volumes[row]);
                break;
            case Category::Chapters:
                if (row < s.chapters.size())
                    c->openChapter(s.chapters[row]);
                break;
            // Outline items are chapter records as well and open in the same way.
            case Category::Outline:
                if (row < s.outlineItems.size())
                    c->openChapter(s.outlineItems[row]);
                break;
            case Category::Timelines:
                if (row < s.timelines.size())
                    c->goTimelineDetails(s.timelines[row]);
                break;
            case Category::Relations:
                if (row < s.relations.size())
                    c->openRelation(s.relations[row]);
                break;
            case Category::MindMaps:
                if (row < s.mindMaps.size())
                    c->openMindMap(s.mindMaps[row]);
                break;
            // Not reached, as Books is not in the loop's list; it names the remaining category for
            // the switch.
            case Category::Books:
                break;
            }
        });
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(16, 8, 16, 0);
        layout->addWidget(list);
        _hitLists.append(list);
        _lists->addWidget(holder);
    }
    column->addWidget(_lists, 1);
    return results;
}

void GlobalSearchPage::showBookMenu(int row, QPoint position)
{
    GlobalSearchController* c = controller();
    if (!c || row < 0 || row >= _bookModel->rowCount())
        return;
    // A copy: the model may get new records while the menu is open, and the row would then mean
    // another book.
    const WriteBookBox book = _bookModel->recordAt(row);
    QPointer<GlobalSearchController> self(c);
    // Turns a controller method into a menu action that carries its own copy of the book and does
    // nothing once the controller is gone.
    auto run = [self, book](void (GlobalSearchController::*action)(const WriteBookBox&)) {
        return [self, book, action] {
            if (self)
                (self.data()->*action)(book);
        };
    };
    showRightPop(_grid->viewport(), position,
                 {{u"编辑"_s, {}, run(&GlobalSearchController::editBook)},
                  {u"移动"_s, {}, run(&GlobalSearchController::moveTo)},
                  {book.isTop ? u"取消置顶"_s : u"置顶"_s, {}, run(&GlobalSearchController::topBook)},
                  {u"删除"_s, {}, run(&GlobalSearchController::deleteBook)}});
}

void GlobalSearchPage::refresh(GlobalSearchController& controller)
{
    const GlobalSearchState& state = controller.state;
    // The hit rows are left as they are behind the history; the next search has another run number
    // and replaces them.
    if (state.searchText.isEmpty()) {
        QStringList words;
        for (const SearchRecordBox& record : state.history)
            words.append(record.searchWord);
        // Setting the same words would still reset the model and with it the scroll position, so
        // it is done only on a change.
        if (_chipModel->stringList() != words)
            _chipModel->setStringList(words);
        _body->setCurrentWidget(_history);
        return;
    }
    _body->setCurrentWidget(_results);
    // The tags go first, so that the selected index refers to the new set.
    _tags->setTags(state.tagTexts());
    _tags->setSelectedIndex(state.selectedTab);

    // A refresh comes after each slice, while the books do not change during a run. Comparing id,
    // pin and name in order avoids reloading the grid each time, yet a book pinned, renamed or
    // moved in the order is noticed.
    bool sameBooks = _bookModel->records().size() == state.books.size();
    for (qsizetype i = 0; sameBooks && i < state.books.size(); ++i) {
        const WriteBookBox& shown = _bookModel->records()[i];
        sameBooks = shown.id == state.books[i].id && shown.isTop == state.books[i].isTop && shown.name == state.books[i].name;
    }
    if (!sameBooks)
        _bookModel->setRecords(state.books, state.coverFolder);
    // Repaints only if the delegate reports a change; the records may be the same while the word
    // to mark is another.
    if (_grid->cardDelegate()->setHighlight(state.searchText, SearchHitDelegate::kHighlight))
        _grid->viewport()->update();
    syncSearchRows(listOf(Category::Volumes), state.volumes, state, searchVolumeRow);
    // The two lambdas below hold it by reference, which is fine as they are used only during the
    // calls.
    const QString word = state.searchText;
    syncSearchRows(listOf(Category::Chapters), state.chapters, state,
             [&word](const WriteChapterBox& chapter) { return searchChapterRow(chapter, word); });
    syncSearchRows(listOf(Category::Outline), state.outlineItems, state,
             [&word](const WriteChapterBox& item) { return searchChapterRow(item, word); });
    syncSearchRows(listOf(Category::Timelines), state.timelines, state,
             [](const TimeLineBox& timeline) { return searchNamedRow(timeline, timeline.name); });
    syncSearchRows(listOf(Category::Relations), state.relations, state,
             [](const RelationBox& graph) { return searchNamedRow(graph, graph.name); });
    syncSearchRows(listOf(Category::MindMaps), state.mindMaps, state,
             [](const MindMapBox& map) { return searchNamedRow(map, map.title); });

    const std::optional<Category> shown = state.categoryAt(state.selectedTab);
    // Chapters are at position 1 in the shared order and so on page 2. Books, or a tab that
    // matches no category, show the grid on page 0.
    const int page = !shown || *shown == Category::Books ? 0 : int(kSearchListed.indexOf(*shown)) + 1;
    _lists->setCurrentIndex(page);
}
