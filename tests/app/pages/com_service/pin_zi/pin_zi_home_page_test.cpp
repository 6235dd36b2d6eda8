// The writing-room page against our stand-in room server on 127.0.0.1: the empty list, a room of
// another author listed with its lock and joined with its password, the create dialog's checks
// and remembered values, the room view as the owner through a race and its chat, and the side
// panel form. Pictures of the list, the create dialog and the room view are saved for a look.
#include "app/pages/com_service/pin_zi/pin_zi_home_page.h"

#include "app/config/app_context.h"
#include "app/pages/com_service/pin_zi/pin_zi_create_room_dialog.h"
#include "app/pages/com_service/pin_zi/pin_zi_home_controller.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_grid.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_settings.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "app/pages/com_service/pin_zi/pin_zi_list_models.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/utils/account_util.h"
#include "app/widgets/web_socket_status_indicator.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/form/rv_edit_item_view.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "support/require_peer.h"
#include "support/writing_room_peer.h"
#include "tests/app/utils/memory_credential_store.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The lower layer of the fixture: preferences, credentials and room server must be ready before
// the overlay host and the page above them are built.
class PrefsAndPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        // Comes last because it can skip the test; a derived SetUp has to look for that before it
        // goes on.
        REQUIRE_PEER_STARTED(peer.start());
    }

    QTemporaryDir folder;
    MemoryCredentialStore credentials;
    // Declared after the store it refers to, so it is destroyed first and the override ends while
    // the store still exists.
    CredentialStore::Override useCredentials{credentials};
    WritingRoomPeer peer;
};

// Two clients of one server meet here. `own` belongs to the signed-in user uA and drives the page,
// while `b` plays the second author uB without any page. Each learns of a change when the server
// tells it, at its own moment, so a test must wait on the client whose state it uses next; seeing
// a change in one says nothing about the other.
class PinZiHomePageTest : public OverlayFixtureOn<PrefsAndPeer> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<PrefsAndPeer>::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // clients would be built with no server to talk to.
        if (IsSkipped())
            return;
        // The page's user is the account's, as in the program.
        ASSERT_TRUE(AccountUtils::setUsername(u"阿青"_s).ok());
        ASSERT_TRUE(AccountUtils::setAvatar(u"ftp://not/an/avatar.png"_s).ok());
        ASSERT_TRUE(AccountUtils::setUserId(u"uA"_s).ok());
        // Starts from the program's own options, so that the page's client behaves as in the
        // program; the server address and the reconnect delays are all that is replaced.
        SocketManager::Options options = SocketManager::programOptions();
        options.serverAddress = peer.address();
        // Short delays, 50 ms growing to at most 200 ms, keep a reconnect well within what a test
        // waits for.
        options.socket.reconnectionDelay = std::chrono::milliseconds(50);
        options.socket.reconnectionDelayMax = std::chrono::milliseconds(200);
        own = std::make_shared<SocketManager>(std::move(options));
        // There is no context object, so the connection lasts as long as the sender. TearDown lets
        // go of the sender while the fixture and its `toasts` are still alive.
        QObject::connect(own.get(), &SocketManager::toastRequested, [this](const QString& text) { toasts << text; });
        // The context becomes a second owner of the manager, which is why TearDown has to reset
        // both pointers.
        context.socketManager = own;

        SocketManager::Options other;
        other.serverAddress = peer.address();
        // B's identity is fixed here and not taken from the account, because the account is shared
        // by the whole process and already stands for uA.
        other.identity = {[] { return u"uB"_s; }, [] { return u"小白"_s; }, [] { return QString(); }};
        // B stores no auto-connect choice; otherwise it could write the preference that the create
        // test reads to judge the page's own client.
        other.setAutoConnect = [](bool) {};
        b = std::make_unique<SocketManager>(std::move(other));
        // A page marks its manager as watched while it is shown. B has no page, so the test does
        // it by hand.
        b->addWatcher();
    }
    // Takes things down from the top: the widgets first, then the socket managers they use, then
    // the preferences and the server.
    void TearDown() override
    {
        page = nullptr;
        platform::state::Navigator::setRoot(nullptr);
        host.reset();
        // Objects released with deleteLater wait for an event loop that will not run again here.
        // Sending these events now deletes them while the managers still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        b.reset();
        context.socketManager.reset();
        own.reset();
        OverlayFixtureOn<PrefsAndPeer>::TearDown();
    }

    // Returns once the client is connected and its first refresh is over, so that a later wait on
    // isRefreshing is not answered by that first one. A panel page gets a background colour, a
    // full page none. A failed ASSERT leaves this helper and not the test that called it.
    void openPage(bool inPanel = false)
    {
        page = new PinZiHomePage(context, inPanel, inPanel ? std::optional<QColor>(QColor(0x33, 0x33, 0x33)) : std::nullopt);
        // From here on the navigator holds the page; `page` just points to it and must not be used
        // after a pop.
        navigator->pushPage(page, u"/PinZiHomePage"_s);
        ASSERT_TRUE(waitUntil([&] { return own->isConnected.value(); }));
        ASSERT_TRUE(waitUntil([&] { return !own->isRefreshing(); }));
        QCoreApplication::processEvents();
    }

    void connectB()
    {
        b->initSocket();
        ASSERT_TRUE(waitUntil([&] { return b->isConnected.value() && !b->isRefreshing(); }));
    }

    // B creates a room, with a password when given.
    void roomOfB(const QString& password = {})
    {
        connectB();
        CreateRoomRequest request;
        request.type = u"count"_s;
        // 20 lies below the dialog's minimum of 200 for a count room. The request goes straight to
        // B's manager, so the dialog's check does not apply.
        request.goal = 20;
        request.roomName = u"小白的拼字房间"_s;
        request.maxUsers = 10;
        request.password = password;
        request.motivation = u"不怕慢，就怕停"_s;
        ASSERT_TRUE(b->createRoom(request).ok());
        // The successful return above says that the request went out; the room exists for B when
        // the server's answer has set currentRoom.
        ASSERT_TRUE(waitUntil([&] { return b->currentRoom().has_value(); }));
    }

    // Looked up afresh on each call, so it doubles as the test for whether the dialog is open:
    // null before it appears and after it has closed.
    PinZiCreateRoomDialog* createDialog() const { return host->findChild<PinZiCreateRoomDialog*>(); }

    // Goes from the item id through the form's entity to the row widget. The result is null when
    // no dialog is open, the id is unknown or the entity has no such widget, so callers check it
    // before use.
    RvEditItemView* formRow(const QString& id) const
    {
        PinZiCreateRoomDialog* dialog = createDialog();
        if (!dialog)
            return nullptr;
        const auto entity = RvFormUtil::findEntityByItemId(dialog->form(), id);
        return entity ? qobject_cast<RvEditItemView*>(entity->widgetState.data()) : nullptr;
    }

    // Types key by key so that the field's input limits act as they do for a user; setting the
    // text directly could pass them by. The old text is selected and deleted first, so an empty
    // `text` simply clears the field.
    void typeInto(const QString& id, const QString& text)
    {
        RvEditItemView* row = formRow(id);
        ASSERT_NE(row, nullptr);
        QLineEdit* line = row->field()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }

    // The last toast may still be held after it has gone from the screen, so its text counts only
    // while it is showing. An empty string means that no toast is shown.
    QString shownToast() const
    {
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast->entry()->text() : QString();
    }

    void confirmDialog()
    {
        // Clears the guard against repeated clicks; the tests confirm twice in quick succession,
        // and the second tap could otherwise be dropped.
        RvMultiClickUtil::reset();
        auto* route = overlay->topRoute();
        ASSERT_NE(route, nullptr);
        auto* card = route->content()->findChild<RvCustomDialog*>();
        // findChild searches the descendants and not the object itself, so a route whose content
        // is the dialog card needs this second try.
        if (!card)
            card = qobject_cast<RvCustomDialog*>(route->content());
        ASSERT_NE(card, nullptr);
        tap(card->rightWell());
        QCoreApplication::processEvents();
    }

    AppContext context;
    std::shared_ptr<SocketManager> own;
    std::unique_ptr<SocketManager> b;
    // What the manager asked to have shown, collected from its signal; shownToast reads what is
    // really on the screen.
    QStringList toasts;
    PinZiHomePage* page = nullptr;
};

TEST_F(PinZiHomePageTest, AnEmptyListThenAnotherAuthorsRoomWithItsLock)
{
    openPage();
    EXPECT_EQ(page->title(), u"拼字"_s);
    ASSERT_NE(page->connectionDot(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return page->connectionDot()->status() == WebSocketConnectionStatus::connected; }));
    EXPECT_EQ(page->currentBody(), page->emptyView());
    EXPECT_FALSE(page->floatingButton()->isHidden());
    QTest::qWait(50);
    host->grab().save(QDir::temp().filePath(u"pin_zi_list_empty.png"_s));

    roomOfB(u"123456"_s);
    ASSERT_TRUE(waitUntil([&] { return page->roomGrid()->tiles().size() == 1; })) << "the list follows the server";
    // The list body has no accessor to compare with, so it is recognised by being neither of the
    // other two and by containing the grid.
    EXPECT_TRUE(page->currentBody() != page->emptyView() && page->currentBody() != page->roomView());
    EXPECT_TRUE(page->currentBody()->isAncestorOf(page->roomGrid()));
    const Room listed = page->roomGrid()->tiles().first()->room();
    EXPECT_TRUE(listed.hasPassword);
    EXPECT_FALSE(listed.password.has_value()) << "a listed room carries no password";
    QTest::qWait(50);
    host->grab().save(QDir::temp().filePath(u"pin_zi_list.png"_s));

    // A wrong password: the server's refusal as a toast, no room.
    const auto enterPassword = [&](const QString& typed) {
        // The helper runs twice in this test, and the second tap on the same tile must not be
        // taken for a double click.
        RvMultiClickUtil::reset();
        tap(page->roomGrid()->tiles().first());
        ASSERT_TRUE(waitUntil([&] { return host->findChild<RvInputDialog*>() != nullptr; }));
        auto* input = host->findChild<RvInputDialog*>();
        QLineEdit* line = input->field()->lineEdit();
        // Checked before typing, so the password is masked from its first digit.
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        line->setFocus();
        QTest::keyClicks(line, typed);
        tap(input->confirmWell());
        // The input dialog closes after either password; a refusal shows in the toast and in the
        // room that stays unset.
        ASSERT_TRUE(waitUntil([&] { return host->findChild<RvInputDialog*>() == nullptr; }));
    };
    // Seven digits against a field that takes six: 654321 is what arrives, which is still the
    // wrong password.
    enterPassword(u"6543210"_s);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); })) << "the server refuses; a seventh digit was not typed";
    EXPECT_FALSE(own->currentRoom().has_value());

    // The right one: the room view with both members.
    enterPassword(u"123456"_s);
    ASSERT_TRUE(waitUntil([&] { return page->currentBody() == page->roomView(); }));
    // The room view can appear before the member list is complete, hence a wait of its own for
    // both members.
    ASSERT_TRUE(waitUntil([&] { return page->roomView()->memberRows().rowCount() == 2; }));
    EXPECT_EQ(page->title(), u"小白的拼字房间"_s);
    EXPECT_TRUE(page->floatingButton()->isHidden());
    EXPECT_EQ(page->roomView()->actionText(), u"准备"_s);

    // The invitation carries the password of the user's own room.
    page->controller()->shareRoom();
    EXPECT_EQ(QApplication::clipboard()->text(),
              u"阿青 邀请你来Pennova拼字啦～ 房间名字：小白的拼字房间，房间密码：123456"_s);
}

// A closed search kept filtering the focus refreshes while the socket's refreshes listed every room,
// so the list flipped between the two with no search field shown.
TEST_F(PinZiHomePageTest, ClosingTheSearchClearsItsFilter)
{
    openPage();
    roomOfB();
    ASSERT_TRUE(waitUntil([&] { return page->roomGrid()->tiles().size() == 1; }));
    PinZiHomeController& c = *page->controller();
    c.startSearch();
    // No room has this name, so the empty view proves that the filter is at work before it is
    // cancelled.
    c.search(u"没有这个房间"_s);
    ASSERT_TRUE(waitUntil([&] { return page->currentBody() == page->emptyView(); }));

    c.cancelSearch();
    EXPECT_TRUE(c.state.searchText.isEmpty());
    // Waiting for the refresh to end as well keeps it from overlapping the one started next, which
    // is the one under test.
    ASSERT_TRUE(waitUntil([&] { return page->roomGrid()->tiles().size() == 1 && !own->isRefreshing(); }));
    c.refreshData(); // as the window's focus does
    ASSERT_TRUE(waitUntil([&] { return !own->isRefreshing(); }));
    // Were the old search text still in use, this refresh would bring back the empty view although
    // B's room exists.
    EXPECT_EQ(page->roomGrid()->tiles().size(), 1);
    EXPECT_NE(page->currentBody(), page->emptyView());
}

TEST_F(PinZiHomePageTest, CreateDialogChecksRemembersAndCreates)
{
    // Stored before the page and the dialog exist, so the dialog finds it as a remembered choice
    // when it opens.
    ASSERT_TRUE(RvSpUtil::setString(PinZiRoomSettings::kMode, u"time"_s).ok());
    openPage();
    page->controller()->addRoom();
    ASSERT_TRUE(waitUntil([&] { return createDialog() != nullptr; }));
    RvEditItemView* goal = formRow(PinZiCreateRoomDialog::kGoalId);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->titleLabel()->fullText(), u"拼字目标(分钟)"_s) << "the remembered mode titles the goal";
    EXPECT_EQ(goal->field()->hintText(), u"10～720分钟"_s);

    // The field caps the number at 20000, the top of the count range, even though the mode is time
    // and ends at 720. It takes the check on confirming to refuse it.
    typeInto(PinZiCreateRoomDialog::kGoalId, u"25000"_s);
    EXPECT_EQ(formRow(PinZiCreateRoomDialog::kGoalId)->field()->lineEdit()->text(), u"20000"_s);
    // The maximum is capped from above while typing, 51 becoming 50, but a value that is too low
    // stays as typed and is refused on confirming, as the 1 further down shows.
    typeInto(PinZiCreateRoomDialog::kMaxId, u"51"_s);
    EXPECT_EQ(formRow(PinZiCreateRoomDialog::kMaxId)->field()->lineEdit()->text(), u"50"_s);
    typeInto(PinZiCreateRoomDialog::kPasswordId, u"1234567"_s);
    QLineEdit* password = formRow(PinZiCreateRoomDialog::kPasswordId)->field()->lineEdit();
    EXPECT_EQ(password->text(), u"123456"_s);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::qWait(50);
    host->grab().save(QDir::temp().filePath(u"pin_zi_create_dialog.png"_s));

    confirmDialog();
    // 20000 passes the field's cap but exceeds 720 minutes. The goal is checked first, so its
    // toast appears whatever the maximum holds.
    EXPECT_EQ(shownToast(), u"码字目标必须在10～720分钟"_s);
    ASSERT_NE(createDialog(), nullptr) << "a refused value keeps the dialog and its values";
    EXPECT_EQ(formRow(PinZiCreateRoomDialog::kMaxId)->field()->lineEdit()->text(), u"50"_s);

    // 30 lies within 10 to 720, so the check now gets past the goal and reaches the maximum.
    typeInto(PinZiCreateRoomDialog::kGoalId, u"30"_s);
    typeInto(PinZiCreateRoomDialog::kMaxId, u"1"_s);
    confirmDialog();
    EXPECT_EQ(shownToast(), u"最大人数必须在2～50人"_s);

    typeInto(PinZiCreateRoomDialog::kMaxId, QString());
    confirmDialog();
    ASSERT_TRUE(waitUntil([&] { return createDialog() == nullptr; })) << "an empty maximum is 2";
    ASSERT_TRUE(waitUntil([&] { return page->currentBody() == page->roomView(); }));
    // Dereferencing is fine here because the wait above has seen the room view, which stands for a
    // joined room.
    const Room room = *own->currentRoom();
    EXPECT_EQ(room.roomName, u"阿青的拼字房间"_s);
    EXPECT_EQ(room.type, u"time"_s);
    EXPECT_EQ(room.goal, 30);
    EXPECT_EQ(room.maxUsers, 2);
    EXPECT_TRUE(room.hasPassword);
    EXPECT_EQ(RvSpUtil::getInt(PinZiRoomSettings::kGoal), 30);
    // The checked value is remembered, not the typed one: the field was empty, and 2 is stored.
    EXPECT_EQ(RvSpUtil::getInt(PinZiRoomSettings::kMaxUsers), 2);
    // The password is kept in the credential store, under a key that must not turn up in the plain
    // preferences.
    EXPECT_EQ(credentials.secrets.value(u"pin_zi_pwd"_s), u"123456"_s);
    EXPECT_FALSE(RvSpUtil::contains(u"pin_zi_pwd"_s));
    // The fallback is false, so true can come only from a stored value.
    EXPECT_TRUE(RvSpUtil::getBool(SocketManager::kAutoConnectPinZi, false));
}

TEST_F(PinZiHomePageTest, CreatingWithoutAConnectionKeepsTheDialog)
{
    openPage();
    // Cut off after openPage, which itself waits for a connection and would fail without one.
    own->disposeSocket();
    page->controller()->addRoom();
    ASSERT_TRUE(waitUntil([&] { return createDialog() != nullptr; }));
    // 500 lies in the count range and in the minute range alike, so whichever mode is set, the
    // missing connection is the one reason left to refuse.
    typeInto(PinZiCreateRoomDialog::kGoalId, u"500"_s);
    confirmDialog();
    EXPECT_EQ(shownToast(), u"拼字服务器未连接，请稍后再试"_s);
    EXPECT_NE(createDialog(), nullptr);
    // findInt tells a missing key from a stored 0, which getInt would not show.
    EXPECT_FALSE(RvSpUtil::findInt(PinZiRoomSettings::kGoal).has_value()) << "nothing stored";
}

TEST_F(PinZiHomePageTest, TheOwnersRaceAndChat)
{
    openPage();
    page->controller()->addRoom();
    ASSERT_TRUE(waitUntil([&] { return createDialog() != nullptr; }));
    typeInto(PinZiCreateRoomDialog::kGoalId, u"200"_s);
    typeInto(PinZiCreateRoomDialog::kMaxId, u"5"_s);
    confirmDialog();
    ASSERT_TRUE(waitUntil([&] { return page->currentBody() == page->roomView(); }));
    connectB();
    // B can join only a room it has heard of, so its own list has to arrive first.
    ASSERT_TRUE(waitUntil([&] { return !b->rooms().isEmpty(); }));
    b->joinRoom(b->rooms().first());
    PinZiRoomView* view = page->roomView();
    ASSERT_TRUE(waitUntil([&] { return view->memberRows().rowCount() == 2; }));
    // The owner's list can show the other author before the other client has heard that it joined;
    // it sends nothing into a room it does not know yet.
    ASSERT_TRUE(waitUntil([&] { return b->currentRoom().has_value(); }));
    EXPECT_EQ(view->actionText(), u"开始拼字"_s);
    const auto cell = [](const QAbstractItemModel& model, int row, int role = Qt::DisplayRole) {
        return model.index(row, 0).data(role).toString();
    };
    EXPECT_EQ(cell(view->memberRows(), 0, PinZiRole::Tag), u"房主"_s);

    b->sendMsg(u"<b>你好</b>"_s);
    ASSERT_TRUE(waitUntil([&] {
        const PinZiChatModel& chat = view->chatRows();
        // The chat may hold other rows besides this one, so every row is searched. The `own` flag
        // must be false, as the text came from B, and the tags must come out as typed and not as
        // bold text.
        for (int i = 0; i < chat.rowCount(); ++i)
            if (cell(chat, i) == u"<b>你好</b>"_s && !chat.rowAt(i).own)
                return true;
        return false;
    })) << "peer chat shows literally";

    // Own message: sent through the input, shown when the server sends it back.
    page->controller()->chatInputController()->setText(u"开始吧"_s);
    page->controller()->sendMsg();
    EXPECT_TRUE(page->controller()->chatInputController()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        const PinZiChatModel& chat = view->chatRows();
        // An empty chat gives -1, which the test on the next line stops before any row is read.
        const int last = chat.rowCount() - 1;
        return last >= 0 && cell(chat, last) == u"开始吧"_s && chat.rowAt(last).own;
    }));
    // The first send emptied the input, so this second one has nothing to send and must say so.
    page->controller()->sendMsg();
    EXPECT_EQ(shownToast(), u"请输入消息内容"_s);
    page->controller()->mention(u"小白"_s);
    EXPECT_EQ(page->controller()->chatInputController()->text(), u"@小白 "_s);

    b->prepare();
    // B alone has declared itself ready, so the count is 1 although two members are in the room;
    // the owner has a start button in place of a ready one.
    ASSERT_TRUE(waitUntil([&] { return own->currentRoom()->readyUsers == 1; }));
    ASSERT_TRUE(waitUntil([&] { return cell(view->memberRows(), 1, PinZiRole::Tag) == u"已准备"_s; }));
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_page_room_view"_s);

    tap(view->actionButton()->inkWell());
    ASSERT_TRUE(waitUntil([&] { return view->showsRanking(); }));
    EXPECT_EQ(view->actionText(), QString());
    // The other author counts only once their client knows the race runs.
    ASSERT_TRUE(waitUntil([&] { return b->currentRoom() && b->currentRoom()->gameStarted; }));
    // Each call sends a change and not a total, and deletions count as negative: 5 + 5 - 3 gives
    // the 7字 awaited below.
    b->sendCharQty(5);
    b->sendCharQty(5);
    b->sendCharQty(-3);
    ASSERT_TRUE(waitUntil([&] {
        const PinZiRankModel& ranking = view->rankingRows();
        // The row is looked up by name, so the test does not depend on the order of the ranking.
        for (int i = 0; i < ranking.rowCount(); ++i) {
            if (cell(ranking, i) == u"小白"_s && cell(ranking, i, PinZiRole::Score) == u"7字"_s)
                return true;
        }
        return false;
    }));
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_page_room_race"_s);

    // Brings B to 207, past the room's goal of 200.
    b->sendCharQty(200);
    ASSERT_TRUE(waitUntil([&] { return !view->resultColumn()->isHidden(); })) << "the goal reached ends the race";
    EXPECT_FALSE(view->showsRanking());
    // At least the two members; the exact number of rows is left open.
    EXPECT_GE(view->resultRows().rowCount(), 2);
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_page_room_result"_s);
}

TEST_F(PinZiHomePageTest, SidePanelHasNoHeadBarAndStillCreates)
{
    openPage(true);
    EXPECT_EQ(page->headBar(), nullptr);
    EXPECT_FALSE(page->floatingButton()->isHidden());
    // A narrow, tall size like that of a side panel, so the tiles and the room view have to fit
    // 320 pixels.
    page->resize(320, 700);
    roomOfB();
    ASSERT_TRUE(waitUntil([&] { return page->roomGrid()->tiles().size() == 1; }));
    // B's room has no password this time, so the tap joins at once with no input dialog between.
    tap(page->roomGrid()->tiles().first());
    ASSERT_TRUE(waitUntil([&] { return page->currentBody() == page->roomView(); }));
    QTest::qWait(50);
    saveScreenshot(page, u"pin_zi_page_side_panel"_s);
}

TEST_F(PinZiHomePageTest, TheControllerIsRegisteredWhileAPageShowsIt)
{
    auto& registry = platform::state::Registry::instance();
    // Nothing may be registered before the first page: the page brings the controller in, and
    // TearDown of an earlier test must have let it go.
    EXPECT_FALSE(registry.isRegistered<PinZiHomeController>());
    openPage();
    EXPECT_TRUE(registry.isRegistered<PinZiHomeController>());
    EXPECT_TRUE(own->isWatched());
    // Never pushed on the navigator and without a parent, so the test owns this page and deletes
    // it itself.
    auto* panel = new PinZiHomePage(context, true, QColor(Qt::white));
    EXPECT_EQ(panel->controller(), page->controller()) << "the panel and the page share the controller";
    delete panel;
    // The controller lives as long as some page shows it, so the first of two pages to go must not
    // remove it.
    EXPECT_TRUE(registry.isRegistered<PinZiHomeController>()) << "the page still shows it";
    navigator->pop();
    page = nullptr;
    // A wait, since the popped page may be deleted only after pop has returned, and its hold on
    // the controller ends with it.
    ASSERT_TRUE(waitUntil([&] { return !registry.isRegistered<PinZiHomeController>(); }));
    // With the last page gone the manager is no longer watched, the counterpart of the check made
    // after openPage.
    EXPECT_FALSE(own->isWatched());
}

} // namespace
