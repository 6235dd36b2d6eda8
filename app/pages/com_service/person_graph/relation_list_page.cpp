/*
 * Shows the list as a view over a controller that it creates: clicks, drags and typed search text
 * call controller methods, and the controller's updated signal comes back to refresh(), which
 * builds the tiles anew from the controller's state. The list and the embedded search field lie
 * inside the nested navigator, so a graph opened in the panel takes their place, while the head
 * bar and the add button belong to the scaffold around it. The handlers reach the page through a
 * QPointer and do nothing once it is gone.
 */
#include "app/pages/com_service/person_graph/relation_list_page.h"

#include "app/my_app.h"
#include "app/pages/com_service/person_graph/person_graph_page.h"
#include "app/router/front_registration.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/layout_slot.h"
#include "app/widgets/text_highlight.h"
#include "app/widgets/search_head.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_search_bar.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"
#include "platform/state/navigator.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace relation_list_page_detail {

QString nameFamily()
{
    const QString custom = MyApp::customFontFamily();
    return custom.isEmpty() ? MyApp::kDefaultFontFamily : custom;
}

QTextCharFormat nameStyle(const QColor& colour, double size)
{
    QTextCharFormat style;
    style.setForeground(colour);
    style.setFontFamilies(QStringList{nameFamily()});
    style.setFontPointSize(size);
    return style;
}

} // namespace relation_list_page_detail

using namespace relation_list_page_detail;

// A host whose bookId tests false gives no book at all. side is set for every planning host, so it
// cannot tell the book detail tab from the editor's side tab; the colour does that.
RelationListPage::RelationListPage(const PlanningTabHost& host, QWidget* parent)
    : RelationListPage(Options{true, host.bookId ? std::optional<qint64>(host.bookId) : std::nullopt, host.textColor},
                       parent)
{
}

RelationListPage::RelationListPage(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _controller(new RelationListController(this))
{
    setObjectName(u"relationListPage"_s);
    // The answer whether the book changed is not needed here, as the first load is queued at the
    // end of the constructor in either case.
    _controller->setBookId(_options.bookId);
    // Registered so that a graph restored from the recycle bin opened in the editor shows in the
    // list at once.
    front_registration::enter(_controller.data());
    QPointer<RelationListPage> self(this);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the embedded form has this field; the full page searches through its head bar, see
    // rebuildHead().
    if (_options.side) {
        auto* search = new VnSearchBar(textColor(), u"输入角色关系图名称搜索"_s, [self](const QString& typed) {
            if (self && self->_controller)
                self->_controller->setSearchText(typed);
        });
        search->setContentsMargins(12, 8, 12, 0);
        column->addWidget(search);
    }
    _wrap = new RvReorderableWrap({}, [self](int from, int to) {
        if (self && self->_controller)
            self->_controller->swap(from, to);
    }, QMargins(20, 20, 20, 80), 16, 16);
    _wrap->setFrameShape(QFrame::NoFrame);
    // Both steps are needed for the host's ground to show through: the style sheet clears the
    // scroll area, and the viewport is a widget of its own that would fill its background.
    _wrap->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _wrap->viewport()->setAutoFillBackground(false);
    _empty = new RvEmptyView();
    _body = new QStackedWidget;
    _body->addWidget(_wrap);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // The navigator works on the controller's innerNavigator, the same object that openInPanel()
    // pushes to and that showAddBtn() asks whether a page is open.
    auto* inner = new InnerNavigator(content, &_controller->innerNavigator);
    auto* add = new FloatingAddButton(u"新建角色关系图"_s);
    connect(add, &QAbstractButton::clicked, this, [self] {
        if (self && self->_controller)
            self->_controller->addRelation();
    });
    _add = add;

    VnScaffoldOptions scaffold;
    if (!_options.side) {
        // The scaffold gets a holder that stays, because the head bar inside it is replaced on
        // each change of mode.
        _headHolder = new QWidget;
        auto* slot = new QVBoxLayout(_headHolder);
        slot->setContentsMargins(0, 0, 0, 0);
        scaffold.headBar = _headHolder;
    } else {
        scaffold.backgroundColor = Qt::transparent;
    }
    scaffold.body = inner;
    scaffold.floatingButton = _add;
    _scaffold = new VnScaffold(scaffold);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scaffold);
    if (_headHolder)
        rebuildHead();

    // Connected before the first load is queued, so its update reaches refresh(). The direct call
    // sets up the tiles, the empty view and the add button from the state as it is before that
    // load.
    connect(_controller, &platform::state::Controller::updated, this, &RelationListPage::refresh);
    refresh();
    // The list loads after the first frame.
    QTimer::singleShot(0, _controller, [c = _controller] {
        if (c)
            c->refreshData();
    });
}

// The controller is a child of the page, and children are deleted in the QObject base destructor,
// after this body. The pointer is therefore still valid when the controller is taken off the
// register.
RelationListPage::~RelationListPage() { front_registration::leave(_controller.data()); }

// Read anew at each build of the tiles, so a changed colour or theme shows in them after the next
// refresh().
QColor RelationListPage::textColor() const
{
    if (_options.colour)
        return *_options.colour;
    return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

// Another book queues a reload. With the same book, or none, the tiles are rebuilt when a colour
// is given now or when the former one is gone: red to no colour refreshes, no colour to no colour
// does nothing. A host without a book leaves the controller's book as it was.
void RelationListPage::setHost(const PlanningTabHost& host)
{
    // Taken before the assignment below, which overwrites the old colour.
    const bool coloured = _options.colour.has_value();
    _options.colour = host.textColor;
    if (host.bookId && _controller && _controller->setBookId(host.bookId)) {
        QTimer::singleShot(0, _controller, [c = _controller] {
            if (c)
                c->refreshData();
        });
    } else if (coloured != host.textColor.has_value() || host.textColor) {
        refresh();
    }
}

// Needs _headHolder, which the embedded form does not have. The mode shown is kept in _shownMode
// so that refresh() replaces the bar only when the mode differs; other updates, such as new search
// results, leave the bar and its input field in place.
void RelationListPage::rebuildHead()
{
    RvHeadBarOptions head;
    head.titleText = u"角色关系图"_s;
    head.mode = _controller->state.titleMode;
    search_head::setUp(head, _controller.data(), &RelationListController::setSearchText,
                       &RelationListController::startSearch, &RelationListController::cancelSearch, 24);
    layout_slot::replace(_headHolder->layout(), new RvHeadBar(head));
    _shownMode = head.mode;
}

// Runs on each controller update, and by hand after a page is pushed on or popped from the nested
// navigator, since the add button's visibility depends on that stack.
void RelationListPage::refresh()
{
    if (!_controller)
        return;
    if (_headHolder && _shownMode != _controller->state.titleMode)
        rebuildHead();
    QList<QWidget*> tiles;
    for (const RelationBox& graph : _controller->state.relations)
        tiles.append(tile(graph));
    _wrap->setChildren(tiles);
    _body->setCurrentWidget(_controller->state.relations.isEmpty() ? _empty : static_cast<QWidget*>(_wrap));
    _add->setVisible(_controller->showAddBtn());
}

// Builds one tile: a row with the name and, for a graph with a book, the link mark, wrapped in the
// ink well that is returned. Parts of the name that match the search text are red and one point
// larger, 15 against 14.
QWidget* RelationListPage::tile(const RelationBox& graph)
{
    const QColor ink = textColor();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QTextCharFormat highlight = nameStyle(QColor(Qt::red), 15);
    auto* name = new TextHighlight(nameStyle(ink, 14), highlight, graph.name, _controller->state.searchText, 15);
    name->setObjectName(u"relationTileName"_s);
    name->setMaximumWidth(260);
    line->addWidget(name);
    if (graph.bookId != 0) {
        auto* mark = new VnSvgImage(u"assets/images/svg/ic_svg_relation.svg"_s, ThemeUtils::withOpacity(ink, 0.7), 15);
        mark->setObjectName(u"relationTileBookMark"_s);
        line->addWidget(mark);
    }
    auto* well = new RvInkWell(row);
    well->setObjectName(u"relationTile"_s);
    well->setRadius(8);
    well->setPadding(16, 10);
    well->setBorderWidth(1);
    // Black at alpha 31 of 255, about 12 percent.
    well->setBorderColor(QColor(0, 0, 0, 31));
    // Without a configured card colour the ground is white; either way it is laid on at 45
    // percent, so the host's ground shows through.
    const QColor card = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    well->setBgColor(ThemeUtils::withOpacity(card, 0.45));
    QPointer<RelationListPage> self(this);
    // The handlers keep their own copy: the parameter refers to an element of the state's list,
    // which a reload may replace before the click comes.
    const RelationBox shown = graph;
    well->setOnTap([self, shown] {
        if (self && self->_controller)
            self->_controller->goDetails(shown);
    });
    QPointer<RvInkWell> where(well);
    well->setOnSecondaryTapUp([self, shown, where](QPointF at) {
        if (self && where)
            showRightPop(where, at, self->tileMenu(shown));
    });
    return well;
}

// The entries hold the graph by value and guarded pointers, so they stay usable when the tiles are
// rebuilt under an open menu and do nothing once the page or controller is gone.
QList<RightPopMenuData> RelationListPage::tileMenu(const RelationBox& shown)
{
    QPointer<RelationListController> c(_controller);
    QPointer<RelationListPage> self(this);
    const RelationBox graph = shown;
    QList<RightPopMenuData> items;
    items.append({u"重命名或关联作品"_s, menuIcon(u"edit"_s), [c, graph] { if (c) c->editRelation(graph); }});
    // The text colour marks the editor's side tab, the one host that gives it; the book detail tab
    // is embedded too but gets no such entry.
    if (_options.colour)
        items.append({u"在边栏打开"_s, menuIcon(u"push_pin"_s), [self, graph] { if (self) self->openInPanel(graph); }});
    items.append({u"复制为副本"_s, menuIcon(u"rectangle"_s), [c, graph] { if (c) c->copyToNew(graph); }});
    items.append({u"移动到废纸篓"_s, menuIcon(u"delete"_s), [c, graph] { if (c) c->deleteRelation(graph); }});
    return items;
}

// Pushes the editor over the list and refreshes, which hides the add button; going back pops it
// and refreshes again, which brings the button back.
void RelationListPage::openInPanel(const RelationBox& graph)
{
    if (!_controller)
        return;
    QPointer<RelationListPage> self(this);
    PersonGraphPage::Options options;
    options.relation = graph;
    options.panelTextColor = _options.colour;
    options.onBack = [self] {
        // Later on: the page's own button is still on the stack while it runs.
        QTimer::singleShot(0, self, [self] {
            if (!self || !self->_controller)
                return;
            self->_controller->innerNavigator.pop();
            self->refresh();
        });
    };
    _controller->innerNavigator.pushPage(new PersonGraphPage(options));
    refresh();
}
