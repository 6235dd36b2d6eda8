/*
 * Builds two read-only pages for a book's outline: a browsable, searchable list of folders and
 * items, and a page showing one item. Each constructor hands its controller, or a new one keyed by
 * an id from the route, to a page builder that calls back into buildView. In the list page, taps
 * and crumb clicks go to the controller, and its state comes back through refresh, which updates
 * the existing widgets in place. The item page reads its state once and keeps the resulting view.
 */
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_page.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_type.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_controller.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/router/route_map.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/search_head.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace see_gang_page_detail {

// Yields 0 when the route carries no usable value under the key, so a controller made from it
// starts with id 0.
qint64 idArgument(const QString& key)
{
    return RouteEx::getArgOrParams<qint64>(key).value_or(0);
}

} // namespace see_gang_page_detail

using namespace see_gang_page_detail;

// ---- The list -------------------------------------------------------------------------------------

SeeGangPage::SeeGangPage(SeeGangController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"seeGangPage"_s);
    // The route is read only when no controller was passed in, because the conditional evaluates
    // just the branch it takes.
    _builder = RvPageBuilder<SeeGangController>::fill(
        this, controller ? controller : new SeeGangController(idArgument(RouteMap::argBookId)), true,
        [this](SeeGangController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

SeeGangController* SeeGangPage::controller() const
{
    // The downcast holds because the constructor is the only place that sets _builder, and it
    // stores a builder of this same controller type.
    return static_cast<RvPageBuilder<SeeGangController>*>(_builder)->controller();
}

QWidget* SeeGangPage::buildView(SeeGangController& controller)
{
    // Later calls reuse the widget tree and only bring it up to date, so pointers handed out by
    // the getters for the list and crumbs stay the same.
    if (_view) {
        refresh(controller);
        return _view;
    }
    // The callbacks below capture this guarded pointer; it turns null if the controller is
    // destroyed first, and the click is then ignored.
    QPointer<SeeGangController> c(&controller);
    auto* head = new QWidget;
    _headSlot = new QVBoxLayout(head);
    _headSlot->setContentsMargins(0, 0, 0, 0);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    _crumbs = book_type_path::newCrumbs([c](int index) {
        if (c)
            c->onChangeType(index);
    });
    _crumbs->setContentsMargins(16, 0, 16, 0);
    column->addWidget(_crumbs);
    _list = new FolderRowList;
    // Row numbers index state.entries directly because refresh adds one row per entry in the same
    // order. The bounds check covers entries that have changed since the rows were last set.
    connect(_list, &FolderRowList::rowClicked, this, [c](int row) {
        if (c && row >= 0 && row < c->state.entries.size())
            c->onChapterTap(c->state.entries.at(row));
    });
    _empty = new RvEmptyView;
    _stack = new QStackedWidget;
    _stack->addWidget(_list);
    _stack->addWidget(_empty);
    column->addWidget(_stack, 1);

    VnScaffoldOptions scaffold;
    scaffold.headBar = head;
    scaffold.body = body;
    _view = new VnScaffold(scaffold);
    refresh(controller);
    return _view;
}

void SeeGangPage::buildHead(SeeGangController& controller)
{
    RvHeadBarOptions head;
    head.mode = controller.state.mode;
    head.titleText = controller.state.title();
    if (head.mode == TitleBarShowMode::search)
        head.searchHint = u"搜索"_s;
    // Must run before the bar is constructed, since the bar is made from these options.
    _searchButton = search_head::setUp(head, &controller, &SeeGangController::search, &SeeGangController::startSearch,
                                       &SeeGangController::cancelSearch, 20);
    if (_head) {
        _headSlot->removeWidget(_head);
        // Deletion waits for the event loop, so a bar whose own button led to this mode change is
        // not destroyed while its signal is still being handled.
        _head->deleteLater();
    }
    _head = new RvHeadBar(head);
    _headSlot->addWidget(_head);
    _headMode = int(controller.state.mode);
}

void SeeGangPage::refresh(SeeGangController& controller)
{
    const SeeGangState& s = controller.state;
    // The bar is rebuilt only on a mode change; otherwise just its title text is replaced.
    // _headMode starts at -1, which makes the first refresh build the bar before the other branch
    // can dereference _head.
    if (_headMode != int(s.mode))
        buildHead(controller);
    else if (auto* title = qobject_cast<RvAppBarTitle*>(_head->titleWidget()))
        title->setText(s.title());
    // Hidden during a search, but the path is still set, so it is current when the crumbs
    // reappear.
    _crumbs->setVisible(s.searchText.isEmpty());
    _crumbs->setItems(crumb_path::crumbs(s.path));
    QList<FolderRow> rows;
    rows.reserve(s.entries.size());
    for (const WriteChapterBox& entry : s.entries) {
        // A folder shows its child count, so 3 gives "3个" and a missing count gives "0个"; an item
        // shows its text count instead.
        const QString trailing = entry.isType ? QString::number(entry.childCount.value_or(0)) + u"个"_s
                                              : RecordHelpers::getCount(entry);
        rows.append({entry.name, trailing, !entry.isType});
    }
    _list->rowModel()->setRows(rows);
    _stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}

// ---- One item -------------------------------------------------------------------------------------

SeeGangDetailPage::SeeGangDetailPage(SeeGangDetailController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"seeGangDetailPage"_s);
    _builder = RvPageBuilder<SeeGangDetailController>::fill(
        this, controller ? controller : new SeeGangDetailController(idArgument(RouteMap::argChapterId)), true,
        [this](SeeGangDetailController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

SeeGangDetailController* SeeGangDetailPage::controller() const
{
    return static_cast<RvPageBuilder<SeeGangDetailController>*>(_builder)->controller();
}

QWidget* SeeGangDetailPage::buildView(SeeGangDetailController& controller)
{
    // Loaded once: the page does not follow later changes of the item or of the settings.
    if (_view)
        return _view;
    const SeeGangDetailState& s = controller.state;
    const editor_text_look::PageLook& look = s.look;
    // An unset colour in the look is invalid, and opaque dark grey text on white takes its place.
    const QColor text = look.text.isValid() ? look.text : QColor::fromRgba(0xFF333333);
    const QColor background = look.background.isValid() ? look.background : QColor(Qt::white);
    // HexArgb keeps the alpha, so the default colour becomes "color:#ff333333".
    const QString ink = u"color:%1"_s.arg(text.name(QColor::HexArgb));

    _count = new QLabel(s.countText);
    QFont countFont = _count->font();
    countFont.setPixelSize(14);
    _count->setFont(countFont);
    _count->setStyleSheet(ink);
    RvHeadBarOptions head;
    head.titleWidget = _count;
    head.backgroundColor = QColor(Qt::transparent);
    head.textColor = text;
    head.iconColor = text;

    const EditorLookArticle article = EditorLookArticle::make(look, text);
    _title = article.title;
    _content = article.content;
    // Without an item both labels are hidden rather than left blank, while the head bar still
    // shows the state's count text.
    if (s.item) {
        _title->setText(s.item->name);
        _content->setText(s.item->content);
    } else {
        _title->hide();
        _content->hide();
    }
    _body = article.body;

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = makePageScrollArea(_body);
    scaffold.backgroundColor = background;
    _view = new VnScaffold(scaffold);
    return _view;
}
