/*
 * Builds the writing-room screen once and then brings it up to date from the controller. The
 * constructor hands build() to the page builder. Its first run makes the widgets, and later runs
 * go through refresh(), which picks the room view, the room grid or the empty view and has
 * refreshHead() replace the head bar when its look changes. User actions travel the other way,
 * through callbacks that hold the controller by QPointer. The elapsed time also has a direct watch
 * from the socket manager to the room view.
 */
#include "app/pages/com_service/pin_zi/pin_zi_home_page.h"

#include "app/config/app_context.h"
#include "app/my_app.h"
#include "app/pages/com_service/pin_zi/pin_zi_home_controller.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_grid.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/web_socket_status_indicator.h"
#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QDateTime>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using Builder = RvPageBuilder<PinZiHomeController>;

PinZiHomePage::PinZiHomePage(AppContext& context, bool inPanel, std::optional<QColor> panelTextColor, QWidget* parent)
    : QWidget(parent), _context(context), _inPanel(inPanel), _panelTextColor(panelTextColor)
{
    // ensureBuilt() comes last, once the registration is shared and _builder, which controller()
    // reads, is set.
    setObjectName(QStringLiteral("pinZiHomePage"));
    auto* builder = Builder::fill(this, new PinZiHomeController(context.socketManager.get()), true,
                                  [this](PinZiHomeController& c) { return build(c); });
    // The full page and the editor's side panel may show the rooms at once; the controller stays
    // registered until the last of them closes.
    builder->shareRegistration();
    _builder = builder;
    builder->ensureBuilt();
}

PinZiHomePage::~PinZiHomePage() = default;

// _builder is kept as a plain QWidget so the header needs no builder type. The cast is unchecked
// and holds because the constructor stores nothing but a Builder there.
PinZiHomeController* PinZiHomePage::controller() const { return static_cast<Builder*>(_builder)->controller(); }

// Null in the side panel, where refreshHead() returns before it makes a bar.
RvHeadBar* PinZiHomePage::headBar() const { return _head; }
WebSocketStatusIndicator* PinZiHomePage::connectionDot() const { return _dot; }

QWidget* PinZiHomePage::currentBody() const { return _body ? _body->currentWidget() : nullptr; }

// Called again at each rebuild, so everything below the first test runs once and the widget
// pointers stay valid for refresh().
QWidget* PinZiHomePage::build(PinZiHomeController& controller)
{
    if (_root) {
        refresh(controller);
        return _root;
    }
    const PinZiLook look = PinZiLook::of(_panelTextColor);
    // The callbacks below live in widgets and may fire after the controller is gone, so they hold
    // it weakly and do nothing then.
    QPointer<PinZiHomeController> c(&controller);

    _headSlot = new QWidget;
    auto* headLayout = new QVBoxLayout(_headSlot);
    headLayout->setContentsMargins(0, 0, 0, 0);
    _headSlot->setVisible(!_inPanel);

    _body = new QStackedWidget;
    const MyApp* app = MyApp::instance();
    // Without an app instance the grid falls back to a text scale of 1.0.
    _grid = new PinZiRoomGrid(look, app ? app->textScale() : 1.0, [c](const Room& room) {
        if (c)
            c->joinRoom(room);
    });
    QScrollArea* gridScroll = makePageScrollArea(_grid);
    gridScroll->viewport()->setAutoFillBackground(false);
    // The stack's page is the scroll area, not the grid inside it, so refresh() needs this pointer
    // to switch to the list.
    _gridScroll = gridScroll;
    _body->addWidget(gridScroll);
    _empty = new RvEmptyView(kEmptyText);
    _body->addWidget(_empty);

    PinZiRoomActions actions;
    actions.showLastResult = [c] { if (c) c->showLastResult(); };
    actions.share = [c] { if (c) c->shareRoom(); };
    actions.exit = [c] { if (c) c->exitRoom(); };
    actions.start = [c] { if (c) c->startGame(); };
    actions.prepare = [c] { if (c) c->prepare(); };
    actions.send = [c] { if (c) c->sendMsg(); };
    actions.kick = [c](const RoomUser& member) { if (c) c->kickUser(member); };
    actions.mention = [c](const QString& nickname) { if (c) c->mention(nickname); };
    _roomView = new PinZiRoomView(_inPanel, look, actions, controller.chatInputController());
    _body->addWidget(_roomView);
    connect(&controller, &PinZiHomeController::chatFocusRequested, _roomView, &PinZiRoomView::focusChatInput);
    connect(&controller, &PinZiHomeController::chatScrollRequested, _roomView, &PinZiRoomView::scrollChatToNewest);
    // The seconds go straight to the view instead of through a rebuild. Both ends are held weakly,
    // since the view and the manager have different owners.
    if (SocketManager* manager = controller.manager()) {
        QPointer<PinZiRoomView> view(_roomView);
        QPointer<SocketManager> held(manager);
        manager->elapsedSeconds.watch(_roomView, [view, held] {
            if (view && held)
                view->setElapsedSeconds(held->elapsedSeconds());
        });
    }

    auto* floating = new FloatingAddButton(QStringLiteral("创建拼字房间"));
    connect(floating, &QAbstractButton::clicked, &controller, [c] {
        if (c)
            c->addRoom();
    });
    _floating = floating;

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_headSlot);
    layout->addWidget(_body, 1);

    VnScaffoldOptions scaffold;
    scaffold.body = column;
    scaffold.floatingButton = floating;
    if (_inPanel)
        scaffold.backgroundColor = QColor(Qt::transparent);
    _root = new PcScrollConfig(new VnScaffold(scaffold));
    // Has to follow the construction above: refresh() uses _floating, _body, _grid, _roomView and
    // _headSlot without null checks.
    refresh(controller);
    return _root;
}

// Inside a room only the room view is fed and the grid keeps its old rows; they are replaced on
// the first refresh after leaving. The code relies on inRoom() being true only when there is a
// manager.
void PinZiHomePage::refresh(PinZiHomeController& controller)
{
    refreshHead(controller);
    SocketManager* manager = controller.manager();
    const bool inRoom = controller.inRoom();
    _floating->setVisible(!inRoom);
    if (inRoom) {
        _roomView->apply(controller.roomSnapshot(QDateTime::currentDateTime()));
        _roomView->setElapsedSeconds(manager->elapsedSeconds());
        _body->setCurrentWidget(_roomView);
        return;
    }
    // No manager counts as no rooms, which leads to the empty view.
    const QList<Room> rooms = manager ? manager->rooms() : QList<Room>();
    _grid->setRooms(rooms);
    _body->setCurrentWidget(rooms.isEmpty() ? _empty : _gridScroll);
}

// Updates the dot in place and rebuilds the bar only when its key differs from the last one. In
// the panel it stops early, so _title stays empty there.
void PinZiHomePage::refreshHead(PinZiHomeController& controller)
{
    SocketManager* manager = controller.manager();
    const bool connected = manager && manager->isConnected();
    if (_dot)
        _dot->setStatus(connected ? WebSocketConnectionStatus::connected : WebSocketConnectionStatus::disconnected);
    if (_inPanel)
        return;
    const bool inRoom = controller.inRoom();
    _title = inRoom ? manager->currentRoom()->roomName : QStringLiteral("拼字");
    const bool search = controller.state.titleBarShowMode == TitleBarShowMode::search && !inRoom;
    // The two flags come first with one digit each, so no title can be mistaken for them: the
    // plain list gives "00拼字", searching gives "01拼字", and a room called "abc" gives "10abc".
    const QString key = QString::number(int(inRoom)) + QString::number(int(search)) + _title;
    // Keeping the bar for an equal key also keeps the search field the user is typing in, since a
    // rebuild during a search would otherwise replace it.
    if (_head && key == _headKey)
        return;
    _headKey = key;
    // Deleted later rather than at once, because the rebuild may have been started by a button of
    // this very bar.
    if (_head)
        _head->deleteLater();
    _head = static_cast<RvHeadBar*>(makeHeadBar(controller));
    _headSlot->layout()->addWidget(_head);
}

// Reads _title, so refreshHead() sets that first. The normal bar also makes a new _dot; the search
// bar has none. Whatever changes the bar's look here must be part of the key in refreshHead(), or
// the old bar stays.
QWidget* PinZiHomePage::makeHeadBar(PinZiHomeController& controller)
{
    QPointer<PinZiHomeController> c(&controller);
    const bool inRoom = controller.inRoom();
    RvHeadBarOptions head;
    head.titleText = _title;
    if (controller.state.titleBarShowMode == TitleBarShowMode::search && !inRoom) {
        head.mode = TitleBarShowMode::search;
        head.searchHint = QStringLiteral("搜索房间名字");
        head.onSearchChanged = [c](const QString& text) { if (c) c->search(text); };
        head.onSearchCancel = [c] { if (c) c->cancelSearch(); };
        return new RvHeadBar(head);
    }
    const auto icon = [](const QString& asset, const QString& tooltip, std::function<void()> onTap) {
        VnHeadButtonOptions options;
        options.tooltip = tooltip;
        options.onTap = std::move(onTap);
        auto* button = new VnHeadButton(new VnSvgImage(asset, QColor(Qt::white), 22), options);
        // The tooltip doubles as the object name, by which a button can be found.
        button->setObjectName(tooltip);
        return button;
    };
    SocketManager* manager = controller.manager();
    // The new dot needs its status here, as refreshHead() updated the previous one before this bar
    // was made.
    _dot = new WebSocketStatusIndicator(manager && manager->isConnected() ? WebSocketConnectionStatus::connected
                                                                          : WebSocketConnectionStatus::disconnected,
                                        10);
    auto* dotHolder = new QWidget;
    auto* dotLayout = new QVBoxLayout(dotHolder);
    dotLayout->setContentsMargins(6, 0, 6, 0);
    dotLayout->addWidget(_dot, 0, Qt::AlignCenter);
    // In a room the order is dot, exit, refresh, rules; outside it is dot, refresh, search, rules.
    QList<QWidget*> actions{dotHolder};
    if (inRoom)
        actions << icon(QStringLiteral("assets/images/svg/ic_svg_exit_house.svg"), QStringLiteral("退出房间"),
                        [c] { if (c) c->exitRoom(); });
    actions << icon(QStringLiteral("assets/images/svg/ic_svg_refresh.svg"), QStringLiteral("刷新房间"),
                    [c] { if (c) c->refreshData(); });
    if (!inRoom)
        actions << icon(QStringLiteral("assets/images/svg/ic_svg_search.svg"), QStringLiteral("搜索房间"),
                        [c] { if (c) c->startSearch(); });
    actions << icon(QStringLiteral("assets/images/svg/iv_svg_question.svg"), QStringLiteral("规则说明"),
                    [c] { if (c) c->showPinZiRule(); });
    head.actions = actions;
    return new RvHeadBar(head);
}
