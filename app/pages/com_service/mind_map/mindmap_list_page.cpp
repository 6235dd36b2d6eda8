/*
 * Builds the mind-map list's widgets and keeps them in step with the controller. User actions go
 * to the controller; its `updated` signal comes back to refresh(), which reads the state again and
 * resets both models, so the widgets hold no list data of their own. The column of rows sits
 * inside a nested navigator, which lets a map page open over it, while the full page's head bar
 * stays outside. Loading is put off to the event loop, both at the start and when the host changes
 * the book.
 */
#include "app/pages/com_service/mind_map/mindmap_list_page.h"

#include "app/pages/com_service/mind_map/mindmap_list_models.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/category_list_view.h"
#include "app/pages/my_book/book_detail/timeline_lists.h"
#include "app/router/inner_navigator.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/layout_slot.h"
#include "app/widgets/search_head.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mindmap_list_page_detail {

// The "+" after the chips: a rounded box with a border in the text colour at 60 %.
class AddTypeButton : public QToolButton {
public:
    explicit AddTypeButton(QWidget* parent = nullptr) : QToolButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(u"新建思维导图分类"_s);
        setFixedSize(30, 26);
    }
    // Set by the page right after construction, before the button is first painted.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ThemeUtils::withOpacity(color, 0.6), 1));
        p.setBrush(underMouse() ? ThemeUtils::withOpacity(color, 0.08) : QColor(Qt::transparent));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(QPen(color, 1.5));
        // For the box of 30 × 26 the centre is (15, 13), so the strokes run from 10 to 20 across
        // and from 8 to 18 down.
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
        p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
    }
};

} // namespace mindmap_list_page_detail

// Without the argument `bookId` stays empty and the controller falls back to the book last picked.
// `side` keeps its default false, which gives the form with head bar and drop-down.
MindmapListPage* MindmapListPage::fromRoute()
{
    Options options;
    options.bookId = RouteEx::getArg<qint64>(RouteMap::argBookId);
    return new MindmapListPage(options);
}

// `_options` is declared before `_controller` in the class and so is initialised first; the
// controller's argument relies on that order, because `options` has been moved from by then.
MindmapListPage::MindmapListPage(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)),
      _controller(new MindmapListController(_options.bookId, this)), _navigator(new InnerNavigatorController(this))
{
    setObjectName(u"mindmapListPage"_s);
    QPointer<MindmapListPage> self(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, _options.side ? 8 : 0, 0, 0);
    column->setSpacing(0);
    const QColor text = textColor();

    // One of `_search` and `_bookRow` is created and the other stays null; refresh() tells the two
    // forms apart by `_bookRow`.
    if (_options.side) {
        _search = new VnSearchBar(text, u"输入思维导图名称搜索"_s, [self](const QString& typed) {
            if (self && self->_controller)
                self->_controller->setSearchText(typed);
        });
        _search->setContentsMargins(12, 0, 12, 0);
        column->addWidget(_search);
    } else {
        // Starts out empty: rebuildBookDrop() puts the drop-down in at the first refresh().
        _bookRow = new QWidget;
        auto* bookLine = new QVBoxLayout(_bookRow);
        bookLine->setContentsMargins(0, 8, 0, 0);
        column->addWidget(_bookRow);
    }

    _typeRow = new QWidget;
    _typeRow->setFixedHeight(44);
    auto* typeLine = new QHBoxLayout(_typeRow);
    typeLine->setContentsMargins(16, 4, 16, 0);
    typeLine->setSpacing(6);
    _typeModel = new MindMapTypeModel(_controller, this);
    _chipDelegate = new TimelineChipDelegate(this);
    _chips = new TimelineChipView;
    _chips->setModel(_typeModel);
    _chips->setItemDelegate(_chipDelegate);
    // The callbacks give, in this order, the record behind a row, the move after a drag, the
    // right-click menu and the tap. A tap goes to selectType() even for the selected chip, as the
    // controller decides between selecting and renaming.
    category_list_view::wire<MindMapTypeBox>(
        _chips, this, [this](const QModelIndex& index) { return _typeModel->typeAt(index); },
        [this](int from, int to) {
            if (_controller)
                _controller->swapType(from, to);
        },
        [this](const MindMapTypeBox& type) { return typeMenu(type); },
        [this](const MindMapTypeBox& type) {
            if (_controller)
                _controller->selectType(type);
        });
    auto* plus = new mindmap_list_page_detail::AddTypeButton;
    plus->color = text;
    connect(plus, &QToolButton::clicked, this, [self] {
        if (self && self->_controller)
            self->_controller->addMindMapType();
    });
    // The chips take all the spare width, which keeps the fixed-size "+" at the right end.
    typeLine->addWidget(_chips, 1);
    typeLine->addWidget(plus);
    column->addWidget(_typeRow);

    _addRow = new QWidget;
    auto* addLine = new QHBoxLayout(_addRow);
    addLine->setContentsMargins(16, 4, 16, 0);
    RvOutlineButtonStyle style;
    // Without a host colour the button keeps the default style's colours.
    if (_options.colour) {
        style.borderColor = _options.colour;
        style.textColor = _options.colour;
    }
    _add = new RvOutlineButton(u"新建思维导图"_s, [self] {
        if (self && self->_controller)
            self->_controller->addMindMap();
    }, style);
    addLine->addWidget(_add);
    addLine->addStretch(1);
    column->addWidget(_addRow);

    _listModel = new MindMapListModel(_controller, this);
    _cardDelegate = new MindMapCardDelegate(this);
    _list = new BookGangListView;
    _list->setModel(_listModel);
    _list->setItemDelegate(_cardDelegate);
    category_list_view::wire<MindMapBox>(
        _list, this, [this](const QModelIndex& index) { return _listModel->mapAt(index); },
        [this](int from, int to) {
            if (_controller)
                _controller->swapMindMap(from, to);
        },
        [this](const MindMapBox& map) { return mapMenu(map); },
        [this](const MindMapBox& map) {
            if (_controller)
                _controller->goMindMapDetails(map);
        });

    _empty = new RvEmptyView(kEmptyText);
    // Holds the list and the empty notice in one place; refresh() chooses which of them shows.
    _body = new QStackedWidget;
    _body->addWidget(_list);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // The whole column is wrapped, so a page pushed later covers the search field, chips and
    // button as well as the cards.
    auto* nested = new InnerNavigator(content, _navigator);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (_options.side) {
        outer->addWidget(nested);
    } else {
        // The slot stays in the scaffold for good, so refresh() can exchange the head bar inside
        // it without rebuilding the page.
        _headSlot = new QWidget;
        _headLayout = new QVBoxLayout(_headSlot);
        _headLayout->setContentsMargins(0, 0, 0, 0);
        _headLayout->addWidget(buildHeadBar());
        VnScaffoldOptions scaffold;
        scaffold.headBar = _headSlot;
        scaffold.body = nested;
        outer->addWidget(new VnScaffold(scaffold));
    }

    // Needs both delegates and both views, so it comes after they are created.
    applyColours();
    connect(_controller, &platform::state::Controller::updated, this, &MindmapListPage::refresh);
    refresh();
    // The lists load after the first frame.
    QTimer::singleShot(0, this, [self] {
        if (self && self->_controller) {
            // Set before the load starts, so that the refresh() it brings about can already show
            // the empty notice.
            self->_loaded = true;
            self->_controller->refreshData();
        }
    });
}

QColor MindmapListPage::textColor() const
{
    if (_options.colour)
        return *_options.colour;
    return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

QWidget* MindmapListPage::buildHeadBar()
{
    RvHeadBarOptions head;
    head.titleText = u"思维导图"_s;
    // Remembers the mode this bar is built for. refresh() compares it with the state and builds a
    // new bar on a change alone, so typing in the search field does not replace the field.
    _headSearchMode = _controller && _controller->state.searchMode;
    if (_headSearchMode)
        head.mode = TitleBarShowMode::search;
    search_head::setUp(head, _controller.data(), &MindmapListController::setSearchText,
                       &MindmapListController::startSearch, &MindmapListController::cancelSearch, 24);
    return new RvHeadBar(head);
}

void MindmapListPage::applyColours()
{
    // The last argument tells whether the host gave a colour. The viewports are updated by hand
    // afterwards, since new colours in a delegate do not repaint its view.
    category_list_view::colourLists(_chipDelegate, _cardDelegate, textColor(), _options.colour.has_value());
    _chips->viewport()->update();
    _list->viewport()->update();
}

void MindmapListPage::setBook(qint64 bookId, std::optional<QColor> colour)
{
    // The colour is taken over even when the book stays the same. A call without a colour clears
    // an earlier one, and textColor() then follows the theme.
    _options.colour = colour;
    applyColours();
    if (!_controller || bookId == _controller->state.currentBookId())
        return;
    // The new id has to be in place before the queued refreshData() runs, as that load is what
    // brings in the new book's lists.
    _controller->setBookId(bookId);
    _navigator->pop();
    QPointer<MindmapListPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->_controller)
            self->_controller->refreshData();
    });
}

void MindmapListPage::refresh()
{
    if (!_controller)
        return;
    const MindmapListState& state = _controller->state;
    // The head bar changes between its title and its search field.
    if (_headLayout && _headSearchMode != state.searchMode)
        layout_slot::replace(_headLayout, buildHeadBar());
    // Goes by the text, not by `searchMode`: an opened but still empty search field leaves the
    // book, category and button rows visible.
    const bool searching = !state.searchText.isEmpty();
    if (_bookRow) {
        _bookRow->setVisible(!searching);
        rebuildBookDrop();
    }
    _typeRow->setVisible(!searching);
    _addRow->setVisible(!searching);
    // The delegate keeps its own copy of the text, so it is handed over at each refresh, ahead of
    // the resets that have the cards drawn again.
    _cardDelegate->searchText = state.searchText;
    _typeModel->reset();
    _listModel->reset();
    // Before the first load an empty `maps` means nothing yet, so the blank list is shown instead
    // of the notice.
    _body->setCurrentWidget(_loaded && state.maps.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

// Called by refresh() when `_bookRow` exists. The current drop-down and its keys go in, and the
// returned one is kept for the next call.
void MindmapListPage::rebuildBookDrop()
{
    QPointer<MindmapListPage> self(this);
    std::optional<QColor> ground;
    if (_options.colour)
        ground = ThemeUtils::withOpacity(*_options.colour, 0.05);
    _books = ChooseBookDropView::syncIn(
        _bookRow, _books, _bookKeys, _controller->state.books, _controller->state.selectedBook,
        [self](const std::optional<WriteBookBox>& book) {
            if (self && self->_controller)
                self->_controller->selectBook(book);
        },
        false, ground);
}

QList<RightPopMenuData> MindmapListPage::typeMenu(const MindMapTypeBox& shown)
{
    QPointer<MindmapListController> c(_controller);
    // The actions run after this method has returned, so each holds its own copy of the category
    // and a guarded pointer to the controller.
    const MindMapTypeBox type = shown;
    return {
        {u"编辑分类"_s, menuIcon(u"edit"_s), [c, type] { if (c) c->editMindMapType(type); }},
        {u"删除分类"_s, menuIcon(u"delete"_s), [c, type] { if (c) c->deleteMindMapType(type); }},
    };
}

QList<RightPopMenuData> MindmapListPage::mapMenu(const MindMapBox& shown)
{
    QPointer<MindmapListController> c(_controller);
    QPointer<MindmapListPage> self(this);
    // A copy: the loaded row goes with the next load.
    const MindMapBox map = shown;
    QList<RightPopMenuData> items;
    items.append({u"重命名"_s, menuIcon(u"edit"_s), [c, map] { if (c) c->editMindMap(map); }});
    // Needs both a host colour and a page builder; without either the menu has five entries
    // instead of six.
    if (_options.colour && _options.panelPage)
        items.append({u"在边栏打开"_s, menuIcon(u"push_pin"_s), [self, map] { if (self) self->openInPanel(map); }});
    items.append({u"移动到分类"_s, menuIcon(u"file_move"_s), [c, map] { if (c) c->moveTo(map); }});
    items.append({u"移动到作品"_s, menuIcon(u"file_move"_s), [c, map] { if (c) c->moveToBook(map); }});
    items.append({u"复制为副本"_s, menuIcon(u"rectangle"_s), [c, map] { if (c) c->copyToNew(map); }});
    items.append({u"移动到废纸篓"_s, menuIcon(u"delete"_s), [c, map] { if (c) c->deleteMindMap(map); }});
    return items;
}

void MindmapListPage::openInPanel(const MindMapBox& map)
{
    if (!_options.panelPage)
        return;
    QPointer<InnerNavigatorController> nested(_navigator);
    QPointer<MindmapListController> c(_controller);
    QWidget* page = _options.panelPage(
        map,
        [nested] {
            // Later on: the page's own button is still on the stack while it runs.
            QTimer::singleShot(0, nested, [nested] {
                // Checked again when the timer fires, since setBook() may have left the page in
                // the meantime.
                if (nested && nested->canPop())
                    nested->pop();
            });
        },
        _options.colour);
    // The host may decline to build a page; the list then stays as it is.
    if (!page)
        return;
    // The returned value is not used. The handler has the maps refreshed, because the map may have
    // been changed while its page was open.
    _navigator->pushPage(page, [c](const QVariant&) {
        if (c)
            c->refreshOnlyMap();
    });
}
