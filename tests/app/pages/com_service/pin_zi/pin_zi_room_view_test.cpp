// The room view given room states: members with their tags and the owner's kick menu, the ranking
// that replaces them during the race and is updated in place (only changed rows reported and
// repainted), the clock in time mode only, the goal's "无限", the action button by role, the result
// column of an ended race and the last result dialog's content, the chat with own messages at the
// right, dates for older days and "@Ta", and avatars read from http(s) only.
#include "app/pages/com_service/pin_zi/pin_zi_lists.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/view/rv_web_pictures.h"
#include "support/http_fake.h"
#include "support/overlay_fixture.h"
#include "support/paint_recorder.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The device follows from the role: the owner sits at a computer, the others at a phone, which the
// tests of the device signs rely on. The avatar stays empty, an address that is not loadable, so
// these members cause no picture loads.
RoomUser member(const QString& id, const QString& nickname, int isOwner, int ready, bool online = true)
{
    RoomUser user;
    user.userId = id;
    user.nickname = nickname;
    user.avatar = QString();
    user.deviceType = isOwner ? u"电脑"_s : u"手机"_s;
    user.isOwner = isOwner;
    user.ready = ready;
    user.connectionStatus = online ? u"online"_s : u"offline"_s;
    return user;
}

// A ranking row that is online and, unless an address is given, has no picture to load. The
// position is not set here: the model gives it from the place of the row in the list.
LeaderboardUser ranked(const QString& nickname, qint64 score, const QString& avatar = {})
{
    LeaderboardUser row;
    row.nickname = nickname;
    row.score = score;
    row.avatar = avatar;
    row.connectionStatus = u"online"_s;
    return row;
}

// Without a role this reads the name in member and ranking rows and the message in chat rows. An
// invalid index gives an empty text and no failure, so check the row count first where an empty
// text is what the test expects.
QString text(const QAbstractItemModel& model, int row, int role = Qt::DisplayRole)
{
    return model.index(row, 0).data(role).toString();
}

// Gives false for an invalid index too, so a false result says something only when the row is
// known to exist.
bool flag(const QAbstractItemModel& model, int row, int role) { return model.index(row, 0).data(role).toBool(); }

// Counts what a model reports: rows inserted or removed, resets, and the rows said changed.
struct ModelReports {
    // Counting begins with the construction. Build it after the apply() that sets the scene and
    // before the one under test, otherwise the first filling of the model is counted as well.
    explicit ModelReports(const QAbstractItemModel& model)
        : inserted(&model, &QAbstractItemModel::rowsInserted), removed(&model, &QAbstractItemModel::rowsRemoved),
          reset(&model, &QAbstractItemModel::modelReset), layout(&model, &QAbstractItemModel::layoutChanged)
    {
        // The model is the context object and outlives this struct, so the connection would not
        // end by itself. The lambda writes to this struct through its captured pointer, which is
        // why the destructor has to disconnect it.
        connection = QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                                      [this](const QModelIndex& from, const QModelIndex& to) {
                                          // One signal can cover a range, so it is spread into
                                          // single rows: a report from 3 to 5 adds 3, 4 and 5. A
                                          // row reported twice is listed twice, and comparing with
                                          // an exact list catches that.
                                          for (int row = from.row(); row <= to.row(); ++row)
                                              changed << row;
                                      });
    }
    ~ModelReports() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy reset;
    QSignalSpy layout;
    QList<int> changed;
};

// Distinct names with scores falling in steps of ten: for 50 rows the first has 500 and the last
// 10. The gaps let a test raise a score by a few points without upsetting the order.
QList<LeaderboardUser> raceOf(int rows)
{
    QList<LeaderboardUser> board;
    for (int i = 0; i < rows; ++i)
        board << ranked(u"作者%1号"_s.arg(i), (rows - i) * 10);
    return board;
}

// A real encoded picture, because the loader has to be able to decode what the fake server answers
// before an avatar can show it.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(0xFF3366CC));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The time is in seconds since the epoch. The type "system" makes the message a notice of the
// server, for which the tests leave user and nickname empty.
ChatMessage said(const QString& userId, const QString& nickname, const QString& text, qint64 at,
                 const QString& type = u"text"_s)
{
    ChatMessage message;
    message.userId = userId;
    message.nickname = nickname;
    message.message = text;
    message.timestamp = at;
    message.type = type;
    return message;
}

// The room most tests start from, seen by its owner u1: u2 is ready, u3 is not and is offline. The
// counts are set by hand and not worked out from the users, so a test that changes the members and
// looks at the counts must change both.
PinZiRoomSnapshot waitingRoom()
{
    PinZiRoomSnapshot s;
    s.room.roomId = u"r1"_s;
    s.room.roomName = u"阿青的拼字房间"_s;
    s.room.motivation = u"不怕慢，就怕停"_s;
    s.room.type = u"count"_s;
    s.room.goal = 2000;
    s.room.status = u"waiting"_s;
    s.room.maxUsers = 10;
    s.room.currentUsers = 3;
    s.room.onlineUsers = 2;
    s.room.readyUsers = 1;
    s.room.users = {member(u"u1"_s, u"阿青"_s, 1, 0), member(u"u2"_s, u"小白"_s, 0, 1),
                    member(u"u3"_s, u"老周"_s, 0, 0, false)};
    s.selfUserId = u"u1"_s;
    s.selfOwner = true;
    // A fixed present keeps the texts of the chat times the same on each run. It and the message
    // times are made in local time, so turning them into seconds and back gives the same hour in
    // the time zone of the machine.
    s.now = QDateTime(QDate(2026, 3, 8), QTime(10, 0));
    // The list has the newest message first, while the model shows the newest in its last row.
    // These three entries therefore become rows 2, 1 and 0: the peer's message of today, the own
    // message of yesterday and the notice.
    s.chat = {said(u"u2"_s, u"小白"_s, u"<b>你好</b>"_s, QDateTime(QDate(2026, 3, 8), QTime(9, 5)).toSecsSinceEpoch()),
              said(u"u1"_s, u"阿青"_s, u"大家好"_s, QDateTime(QDate(2026, 3, 7), QTime(22, 40)).toSecsSinceEpoch()),
              said({}, {}, u"小白 加入了房间"_s, 0, u"system"_s)};
    return s;
}

class PinZiRoomViewTest : public OverlayFixture {
protected:
    // Builds the view as the side panel, with a white background handed to its look, or as the
    // full page without one. The callbacks only record what they were asked, so tests read the
    // result from the counters and lists below. The click state is static and is cleared first, so
    // that taps of an earlier test do not affect this one.
    PinZiRoomView* make(bool inPanel)
    {
        RvMultiClickUtil::reset();
        PinZiRoomActions actions;
        actions.kick = [this](const RoomUser& user) { kicked << user.userId; };
        actions.mention = [this](const QString& nickname) { mentioned << nickname; };
        actions.start = [this] { ++starts; };
        actions.prepare = [this] { ++prepares; };
        auto* view = new PinZiRoomView(inPanel, PinZiLook::of(inPanel ? std::optional<QColor>(Qt::white) : std::nullopt),
                                       actions, &input);
        navigator->pushPage(view, u"/Room"_s);
        QCoreApplication::processEvents();
        return view;
    }
    // Closes every open menu.
    void closeMenus()
    {
        // Goes on until no route is left, so it relies on each close taking the route off the
        // overlay at once.
        while (overlay->topRoute())
            RvModalRoute::closeRouteOf(overlay->topRoute()->content());
        // Gives closed menus time to be deleted. A card still waiting for that would be found by
        // the next findChild and taken for a newly opened menu.
        QTest::qWait(20);
    }
    // A right click released at a row's point of a list.
    static void rightClick(PinZiListView* list, QPoint point)
    {
        // The point is in the coordinates of the viewport, the same that visualRect() gives, and
        // the viewport is also the widget that receives the mouse events of an item view.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, point);
        QCoreApplication::processEvents();
    }

    RvTextEditingController input;
    QStringList kicked;
    QStringList mentioned;
    int starts = 0;
    int prepares = 0;
};

TEST_F(PinZiRoomViewTest, WaitingRoomShowsMembersTagsAndTheOwnersStart)
{
    PinZiRoomView* view = make(false);
    view->apply(waitingRoom());
    EXPECT_EQ(view->modeText(), u"字数模式"_s);
    EXPECT_EQ(view->stateTagText(), u"休息状态"_s);
    EXPECT_EQ(view->goalText(), u"2000字"_s);
    EXPECT_FALSE(view->clockShown());
    EXPECT_EQ(view->membersText(), u"房间成员：3/10人，2人在线，1人已准备"_s);
    EXPECT_FALSE(view->showsRanking());
    const PinZiMemberModel& rows = view->memberRows();
    ASSERT_EQ(rows.rowCount(), 3);
    // The owner's ready value is 0 like that of u3, yet the tag differs: being the owner is looked
    // at before being ready.
    EXPECT_EQ(text(rows, 0, PinZiRole::Tag), u"房主"_s) << "the owner shows no ready tag";
    EXPECT_EQ(text(rows, 1, PinZiRole::Tag), u"已准备"_s);
    EXPECT_EQ(text(rows, 2, PinZiRole::Tag), u"未准备"_s);
    EXPECT_EQ(text(rows, 0), u"阿青"_s);
    EXPECT_EQ(text(rows, 0, PinZiRole::Device), u"💻"_s);
    EXPECT_EQ(text(rows, 1, PinZiRole::Device), u"📱"_s);
    EXPECT_TRUE(flag(rows, 1, PinZiRole::Online));
    EXPECT_FALSE(flag(rows, 2, PinZiRole::Online));
    EXPECT_TRUE(view->members()->viewport()->findChildren<QWidget*>().isEmpty()) << "rows are painted, not widgets";
    EXPECT_EQ(view->actionText(), u"开始拼字"_s);
    EXPECT_TRUE(view->resultColumn()->isHidden());
    EXPECT_EQ(view->mottoText(), u"不怕慢，就怕停"_s);
    // The viewer is the owner, so the one action button must call start and leave prepare alone.
    tap(view->actionButton()->inkWell());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(prepares, 0);
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_room_waiting"_s);
}

TEST_F(PinZiRoomViewTest, MembersSeeReadyOrCancel)
{
    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    s.selfOwner = false;
    s.selfUserId = u"u3"_s;
    view->apply(s);
    EXPECT_EQ(view->actionText(), u"准备"_s);
    // Only the snapshot's own flag changes; the member entry of u3 still says not ready. The label
    // follows selfPrepared and not the list of members.
    s.selfPrepared = true;
    view->apply(s);
    EXPECT_EQ(view->actionText(), u"取消准备"_s);
    RvMultiClickUtil::reset();
    // The button reads "取消准备" at this point and still calls prepare: making ready and taking it
    // back are the same action to the view, and the receiver has to tell them apart.
    tap(view->actionButton()->inkWell());
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(starts, 0);
}

// Goes through the three ways to ask for the menu: the handler called directly, a right click on
// the list and the menu key. The rows are u1, the owner, at 0, then u2 and u3.
TEST_F(PinZiRoomViewTest, KickMenuOnlyForTheOwnerOnOthersBeforeTheRace)
{
    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    struct Case {
        const char* what;
        bool selfOwner;
        bool started;
        int row;
        bool opens;
    } cases[] = {
        {"nominal: the owner on a member", true, false, 1, true},
        {"edge: the owner on the owner's own row", true, false, 0, false},
        {"edge: a member on another member", false, false, 2, false},
        {"edge: the owner on a member during the race", true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.selfOwner = c.selfOwner;
        // The status stays "waiting" in all cases, so it is gameStarted alone that keeps the menu
        // from opening during the race.
        s.room.gameStarted = c.started;
        view->apply(s);
        // Calls the handler directly, which separates the rule of who may kick from the finding of
        // the row under the mouse.
        view->memberSecondaryTap(c.row, QPoint(20, 10));
        QCoreApplication::processEvents();
        auto* menu = host->findChild<RvPopupMenuCard*>();
        EXPECT_EQ(menu != nullptr, c.opens);
        if (menu)
            closeMenus();
    }
    // A right click released on a member row asks the same, and choosing the entry kicks that member.
    s.selfOwner = true;
    // The last case left the race started, and no menu would open in that state.
    s.room.gameStarted = false;
    view->apply(s);
    PinZiListView* members = view->members();
    rightClick(members, members->visualRect(members->model()->index(0, 0)).center());
    EXPECT_EQ(host->findChild<RvPopupMenuCard*>(), nullptr) << "not on the owner's own row";
    rightClick(members, members->visualRect(members->model()->index(1, 0)).center());
    auto* menu = host->findChild<RvPopupMenuCard*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 1);
    Q_EMIT menu->entryChosen(0);
    // The kick is not expected at once after the choice but awaited, so reading the list right
    // after the signal could be too early.
    ASSERT_TRUE(waitUntil([&] { return !kicked.isEmpty(); }));
    EXPECT_EQ(kicked, QStringList{u"u2"_s});
    closeMenus();

    // From the keyboard: the list takes the focus by Tab, the arrows move, the menu key asks.
    members->setFocus(Qt::TabFocusReason);
    // The key event carries the point (0, 0), which is at the top of the list by the owner's own
    // row, where no menu opens. That a menu appears shows that the current row, u3, is used and
    // not the point.
    members->setCurrentIndex(members->model()->index(2, 0));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint());
    QCoreApplication::sendEvent(members->viewport(), &menuKey);
    QCoreApplication::processEvents();
    EXPECT_NE(host->findChild<RvPopupMenuCard*>(), nullptr);
    closeMenus();
    EXPECT_EQ(members->focusPolicy(), Qt::TabFocus) << "a click on a row leaves the focus in the chat input";
}

// The same view goes through two rankings and then a change of mode without being built again, as
// it does when new states arrive while the page is open.
TEST_F(PinZiRoomViewTest, RaceShowsTheRankingUpdatedInPlaceAndTheClockInTimeModeOnly)
{
    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    s.room.gameStarted = true;
    s.room.status = u"running"_s;
    s.leaderboard = {ranked(u"小白"_s, 7), ranked(u"阿青"_s, 3)};
    view->apply(s);
    EXPECT_TRUE(view->showsRanking());
    EXPECT_EQ(view->stateTagText(), u"正在拼字"_s);
    EXPECT_EQ(view->actionText(), QString()) << "no action button during the race";
    EXPECT_FALSE(view->clockShown()) << "count mode shows no clock even while the race runs";
    const PinZiRankModel& rows = view->rankingRows();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(text(rows, 0, PinZiRole::Position), u"1"_s);
    EXPECT_EQ(text(rows, 0), u"小白"_s);
    EXPECT_EQ(text(rows, 0, PinZiRole::Score), u"7字"_s);
    EXPECT_EQ(text(rows, 1, PinZiRole::Position), u"2"_s);

    // Made after the first ranking is in place, so that the insertion of its two rows is not
    // counted.
    ModelReports reports(rows);
    s.leaderboard = {ranked(u"阿青"_s, 12), ranked(u"小白"_s, 9)};
    view->apply(s);
    EXPECT_EQ(reports.inserted.count() + reports.removed.count() + reports.reset.count(), 0)
        << "an update changes rows, not their number";
    EXPECT_EQ(text(rows, 0), u"阿青"_s);
    EXPECT_EQ(text(rows, 0, PinZiRole::Score), u"12字"_s);
    EXPECT_EQ(text(rows, 1), u"小白"_s);

    s.room.type = u"time"_s;
    s.room.goal = 30;
    view->apply(s);
    // The seconds are split into minutes and seconds, with hours in front once there are any: 65
    // is 1 × 60 + 5 and gives 01:05, 3725 is 3600 + 2 × 60 + 5 and gives 01:02:05.
    view->setElapsedSeconds(65);
    EXPECT_TRUE(view->clockShown());
    EXPECT_EQ(view->goalText(), u"30分钟"_s);
    EXPECT_EQ(view->clockText(), u"01:05"_s);
    view->setElapsedSeconds(3725);
    EXPECT_EQ(view->clockText(), u"01:02:05"_s);
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_room_race"_s);
}

TEST_F(PinZiRoomViewTest, ALeaderboardUpdateReportsAndRepaintsOnlyTheChangedRows)
{
    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    s.room.gameStarted = true;
    s.room.status = u"running"_s;
    s.leaderboard = raceOf(50);
    view->apply(s);
    QTest::qWait(50);
    const PinZiRankModel& rows = view->rankingRows();
    PinZiListView* list = view->ranking();
    // The first whole paint of the shown list happens now, not late on a busy machine inside the
    // first case, where it would count as painting beyond the changed rows.
    list->viewport()->repaint();
    QCoreApplication::processEvents();

    // The cases build on each other, as each changes the board the one before left behind. The
    // expected rows are those that differ from that last state. In the swap only the names change
    // places while the scores stay, so both rows count as changed.
    struct Case {
        const char* what;
        std::function<void(QList<LeaderboardUser>&)> change;
        QList<int> changed;
    } cases[] = {
        {"nominal: two authors typed", [](QList<LeaderboardUser>& b) { b[0].score += 5; b[3].score += 1; }, {0, 3}},
        {"nominal: two authors swap places",
         [](QList<LeaderboardUser>& b) { std::swap(b[1].nickname, b[2].nickname); }, {1, 2}},
        {"nominal: one goes offline",
         [](QList<LeaderboardUser>& b) { b[1].connectionStatus = u"offline"_s; }, {1}},
        {"edge: nothing changed", [](QList<LeaderboardUser>&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(s.leaderboard);
        // Both recorders must exist before apply(), or the reports made during it would be missed.
        ModelReports reports(rows);
        PaintRecorder paints(list->viewport());
        view->apply(s);
        // A change is painted on a later turn, later still on a busy machine; no change paints nothing.
        if (!c.changed.isEmpty())
            EXPECT_TRUE(waitUntil([&] { return paints.paints > 0; }));
        // Leaves time for a late paint beyond the changed rows to be recorded as well. For the
        // case without a change this is the only wait, and nothing may be painted in it.
        QTest::qWait(20);
        EXPECT_EQ(reports.inserted.count() + reports.removed.count() + reports.reset.count() +
                      reports.layout.count(), 0);
        EXPECT_EQ(reports.changed, c.changed);
        QRegion expected;
        for (int row : c.changed)
            expected += list->visualRect(rows.index(row));
        // Checks one direction only: what was painted must lie within the changed rows. Painting
        // nothing at all would pass here, and the next check on the number of paints catches that.
        EXPECT_TRUE((paints.painted - expected).isEmpty())
            << "painted from " << paints.painted.boundingRect().y() << ", " << paints.painted.boundingRect().height()
            << " high, beyond the changed rows";
        EXPECT_EQ(paints.paints > 0, !c.changed.isEmpty());
    }
    EXPECT_TRUE(list->viewport()->findChildren<QWidget*>().isEmpty()) << "no widget per row";

    // A new count adds or drops rows at the end only.
    ModelReports grow(rows);
    // The board has 50 rows, so the new one gets index 50. The signal's arguments are the parent,
    // the first and the last row, and first and last are the same for a single row.
    s.leaderboard.append(ranked(u"新来的"_s, 0));
    view->apply(s);
    ASSERT_EQ(grow.inserted.count(), 1);
    EXPECT_EQ(grow.inserted.first().at(1).toInt(), 50);
    EXPECT_EQ(grow.inserted.first().at(2).toInt(), 50);
    EXPECT_TRUE(grow.changed.isEmpty());
    ModelReports shrink(rows);
    // Cuts 51 rows down to 48. Rows 48 to 50 must go in a single report, not in three.
    s.leaderboard = s.leaderboard.mid(0, 48);
    view->apply(s);
    ASSERT_EQ(shrink.removed.count(), 1);
    EXPECT_EQ(shrink.removed.first().at(1).toInt(), 48);
    EXPECT_EQ(shrink.removed.first().at(2).toInt(), 50);
    EXPECT_EQ(rows.rowCount(), 48);
}

TEST_F(PinZiRoomViewTest, ANicknameThatNeedsTwoLinesMakesItsRowTaller)
{
    makeHost(320, 700); // the editor's side panel
    PinZiRoomView* view = make(true);
    PinZiRoomSnapshot s = waitingRoom();
    s.room.gameStarted = true;
    // The status is still "waiting" here; setting gameStarted is enough to bring up the ranking.
    s.leaderboard = {ranked(u"小白"_s, 7), ranked(u"阿青"_s, 3)};
    view->apply(s);
    QTest::qWait(50);
    PinZiListView* list = view->ranking();
    // This index is kept over the next apply(), which works only because the rows are updated in
    // place. A reset of the model would make it invalid and its rectangle empty.
    const QModelIndex first = list->model()->index(0, 0);
    const int oneLine = list->visualRect(first).height();
    // The phrase has 17 characters and is repeated to 51. That is too wide for one line in the
    // narrow panel.
    s.leaderboard[0].nickname = u"一个很长很长的笔名要占两行才放得下"_s.repeated(3);
    view->apply(s);
    ASSERT_TRUE(waitUntil([&] { return list->visualRect(first).height() > oneLine; }));
    // QRect::bottom() is the last pixel line inside the rectangle, so the next row begins one
    // below it, with neither a gap nor an overlap.
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).top(), list->visualRect(first).bottom() + 1)
        << "the next row moves down";
    QTest::qWait(20);
    saveScreenshot(view, u"pin_zi_room_side_race_long_name"_s);
}

// Zero stands for no limit in both modes. The word takes the place of the number only, and the
// unit after it still follows the type of the room.
TEST_F(PinZiRoomViewTest, GoalZeroIsUnlimited)
{
    PinZiRoomView* view = make(true);
    PinZiRoomSnapshot s = waitingRoom();
    s.room.goal = 0;
    view->apply(s);
    EXPECT_EQ(view->goalText(), u"无限字"_s);
    s.room.type = u"time"_s;
    view->apply(s);
    EXPECT_EQ(view->goalText(), u"无限分钟"_s);
}

// The full page shows the result in a column of its own, the narrow panel only has a button for
// it. Both follow the same rule, so both layouts go through the same steps.
TEST_F(PinZiRoomViewTest, EndedRaceKeepsItsResultUntilTheRankingEmpties)
{
    for (bool inPanel : {false, true}) {
        SCOPED_TRACE(inPanel ? "side panel" : "full page");
        PinZiRoomView* view = make(inPanel);
        PinZiRoomSnapshot s = waitingRoom();
        s.room.status = u"ended"_s;
        s.leaderboard = {ranked(u"小白"_s, 2000), ranked(u"阿青"_s, 1500)};
        s.endReason = u"小白 率先达到目标"_s;
        view->apply(s);
        if (inPanel) {
            EXPECT_FALSE(view->lastResultButton()->isHidden());
        } else {
            EXPECT_FALSE(view->resultColumn()->isHidden());
            EXPECT_EQ(view->endReasonText(), u"小白 率先达到目标"_s);
            ASSERT_EQ(view->resultRows().rowCount(), 2);
            EXPECT_EQ(text(view->resultRows(), 1), u"阿青"_s);
            EXPECT_EQ(text(view->resultRows(), 1, PinZiRole::Score), u"1500字"_s);
            EXPECT_FALSE(view->showsRanking()) << "the members are back beside the result";
            QTest::qWait(50);
            saveScreenshot(host.get(), u"pin_zi_room_result"_s);
        }
        // The status stays "ended". Emptying the ranking alone has to take the result away, as an
        // ended race without rows has nothing to show.
        s.leaderboard.clear();
        view->apply(s);
        if (inPanel)
            EXPECT_TRUE(view->lastResultButton()->isHidden()) << "an empty ranking offers no result";
        else
            EXPECT_TRUE(view->resultColumn()->isHidden());
        // Takes the page off the navigator, so that the view of the next round does not lie on top
        // of this one.
        navigator->pop();
        QCoreApplication::processEvents();
    }
}

// Two rows fit into the dialog and thirty do not, which covers both the content's own height and
// the limit.
TEST_F(PinZiRoomViewTest, LastResultContentListsEveryRowWithinFourHundred)
{
    for (int count : {2, 30}) {
        SCOPED_TRACE(count);
        PinZiRoomSnapshot s = waitingRoom();
        s.room.status = u"ended"_s;
        s.leaderboard = raceOf(count);
        s.endReason = u"时间到"_s;
        // The content is made without a room view, from the look and the snapshot alone. The test
        // has no dialog to hand it to, so it owns the widget itself.
        std::unique_ptr<QWidget> content(PinZiRoomView::lastResultContent(PinZiLook::of(std::nullopt), s));
        auto* rows = content->findChild<PinZiListView*>(u"pinZiLastResultRows"_s);
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->model()->rowCount(), count);
        EXPECT_EQ(rows->model()->index(count - 1, 0).data(PinZiRole::Position).toString(), QString::number(count));
        EXPECT_LE(content->maximumHeight(), 400);
        // Does what a dialog would do: takes the height the content asks for, but no more than
        // 400.
        content->resize(400, std::min(400, content->sizeHint().height()));
        content->show();
        QTest::qWait(50);
        // Every row laid out at once: the rows' list is as high as its rows.
        EXPECT_GE(rows->height(), rows->contentHeight());
        if (count == 2) {
            EXPECT_LT(content->height(), 400);
            saveScreenshot(content.get(), u"pin_zi_last_result_dialog"_s);
        } else {
            EXPECT_EQ(content->height(), 400) << "a long ranking scrolls";
        }
    }
}

// Goes from a short chat, which has to sit at the bottom, to a long one that follows its end, and
// then to a reader who has scrolled away from that end.
TEST_F(PinZiRoomViewTest, ChatFromTheBottomWithOwnMessagesRightAndPlainText)
{
    PinZiRoomView* view = make(false);
    view->apply(waitingRoom());
    const PinZiChatModel& rows = view->chatRows();
    ASSERT_EQ(rows.rowCount(), 3);
    // The newest message (the list's first) is the bottom row.
    EXPECT_TRUE(flag(rows, 0, PinZiRole::System));
    EXPECT_EQ(text(rows, 0), u"小白 加入了房间"_s);
    EXPECT_EQ(text(rows, 0, PinZiRole::Time), QString()) << "a notice has no time line";
    EXPECT_TRUE(flag(rows, 1, PinZiRole::Own));
    EXPECT_EQ(text(rows, 1, PinZiRole::Time), u"03月07日 22:40"_s) << "yesterday's message shows its date";
    EXPECT_FALSE(flag(rows, 2, PinZiRole::Own));
    EXPECT_EQ(text(rows, 2, PinZiRole::Time), u"09:05"_s) << "today's shows its time only";
    EXPECT_EQ(text(rows, 2), u"<b>你好</b>"_s) << "peer text is kept as it came, and painted as plain text";
    EXPECT_EQ(text(rows, 2, PinZiRole::Author), u"小白"_s);
    QTest::qWait(50);
    PinZiListView* chat = view->chat();
    const QRect own = chat->visualRect(rows.index(1));
    const QRect other = chat->visualRect(rows.index(2));
    // The rectangles are relative to their own rows, so only their left edges are compared. The
    // 100 pixels rule out that a small indent passes for the other side.
    EXPECT_GT(PinZiChatDelegate::authorRect(rows.rowAt(1), own.width()).left(),
              PinZiChatDelegate::authorRect(rows.rowAt(2), other.width()).left() + 100)
        << "one's own messages sit at the right";
    EXPECT_LE(other.bottom(), chat->viewport()->height());
    // The row's lower edge is mapped from the viewport into the list widget, because the empty
    // space above a short chat may lie outside the viewport. Two pixels are allowed for rounding.
    EXPECT_GE(chat->viewport()->mapTo(chat, other.bottomLeft()).y(), chat->height() - 2)
        << "a short chat sits at the bottom of its box, the newest last";
    saveScreenshot(host.get(), u"pin_zi_room_chat"_s);

    // A long chat keeps its newest message in sight while the reader is at the end.
    PinZiRoomSnapshot s = waitingRoom();
    // Each message is put in front, so the one made last, number 39, is the newest. Its time fits
    // that: the times rise with the number, from 60 to 21 seconds before now.
    for (int i = 0; i < 40; ++i)
        s.chat.prepend(said(u"u2"_s, u"小白"_s, u"第%1条消息，还差一点点就到目标了！"_s.arg(i),
                            s.now.toSecsSinceEpoch() - 60 + i));
    ModelReports reports(rows);
    view->apply(s);
    EXPECT_EQ(reports.inserted.count(), 1) << "new messages are added at the end";
    EXPECT_TRUE(reports.changed.isEmpty()) << "the messages shown stay as they were";
    // The row count is read anew on each call, so the same check still means the newest row after
    // more messages have come. The whole row has to be visible, not just a part.
    const auto newestInSight = [&] {
        return chat->viewport()->rect().contains(chat->visualRect(rows.index(rows.rowCount() - 1)));
    };
    ASSERT_TRUE(waitUntil(newestInSight)) << "the newest message is in sight";

    // A reader who scrolled up stays there when a message comes; the page's jump brings the end.
    chat->verticalScrollBar()->setValue(0);
    s.chat.prepend(said(u"u2"_s, u"小白"_s, u"又一条"_s, s.now.toSecsSinceEpoch()));
    view->apply(s);
    // A fixed wait, because the expected result is that nothing moves and so there is no change to
    // wait for.
    QTest::qWait(150);
    EXPECT_EQ(chat->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(newestInSight());
    view->scrollChatToNewest();
    EXPECT_TRUE(waitUntil(newestInSight));
}

// Names and messages come from other users and can be of any length. The models must cut them
// before they are laid out: messages to less than 2100 characters, names to less than 100, in the
// chat as well as in the member list.
TEST_F(PinZiRoomViewTest, HugePeerTextIsCut)
{
    PinZiRoomView* view = make(true);
    PinZiRoomSnapshot s = waitingRoom();
    const QString huge(100000, u'字');
    s.room.users[1].nickname = huge;
    s.chat = {said(u"u2"_s, huge, huge, s.now.toSecsSinceEpoch())};
    view->apply(s);
    QCoreApplication::processEvents();
    EXPECT_LT(text(view->chatRows(), 0).size(), 2100);
    EXPECT_LT(text(view->chatRows(), 0, PinZiRole::Author).size(), 100);
    EXPECT_LT(text(view->memberRows(), 1).size(), 100);
}

TEST_F(PinZiRoomViewTest, MentionOpensOnOthersMessagesOnly)
{
    PinZiRoomView* view = make(false);
    view->apply(waitingRoom());
    // The two rows that must not open a menu come first. A menu found after the third tap can then
    // only belong to that one.
    view->chatAuthorSecondaryTap(1); // own message
    QCoreApplication::processEvents();
    EXPECT_EQ(host->findChild<RvPopupMenuCard*>(), nullptr);
    view->chatAuthorSecondaryTap(0); // the server's notice
    QCoreApplication::processEvents();
    EXPECT_EQ(host->findChild<RvPopupMenuCard*>(), nullptr);
    view->chatAuthorSecondaryTap(2);
    QCoreApplication::processEvents();
    ASSERT_NE(host->findChild<RvPopupMenuCard*>(), nullptr);
    closeMenus();

    // A right click asks on the avatar and name, not on the bubble.
    QTest::qWait(50);
    PinZiListView* chat = view->chat();
    const PinZiChatModel& rows = view->chatRows();
    const QRect row = chat->visualRect(rows.index(2));
    // The layout is worked out relative to the row, from its width, and has to be moved by the
    // row's top left corner to become a point of the viewport.
    const PinZiChatDelegate::Layout parts = PinZiChatDelegate::layout(rows.rowAt(2), row.width());
    rightClick(chat, parts.bubble.translated(row.topLeft()).center());
    EXPECT_EQ(host->findChild<RvPopupMenuCard*>(), nullptr);
    rightClick(chat, parts.name.translated(row.topLeft()).center());
    auto* menu = host->findChild<RvPopupMenuCard*>();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->entryChosen(0);
    ASSERT_TRUE(waitUntil([&] { return !mentioned.isEmpty(); }));
    // The callback gets the nickname, not the user id.
    EXPECT_EQ(mentioned, QStringList{u"小白"_s});
}

TEST_F(PinZiRoomViewTest, AvatarsLoadFromHttpOnlyAndOnceEach)
{
    HttpFake server;
    server.on("GET", u"/face.png"_s, FakeAnswer(200, pngBytes(), {{"Content-Type", "image/png"}}));
    const QString web = server.url(u"/face.png"_s);
    // Host, port and path are those of the fake server, so the scheme is the only thing that
    // separates this address from the loadable one.
    const QString notWeb = u"ftp://127.0.0.1:%1/face.png"_s.arg(server.port());
    struct Case {
        const char* what;
        QString address;
        bool loadable;
    } cases[] = {
        {"nominal: http", web, true},
        {"nominal: https", u"https://img.example.com/a.png"_s, true},
        {"edge: white space around it", u" https://img.example.com/a.png\n"_s, true},
        {"robustness: ftp", notWeb, false},
        {"robustness: a file", u"file:///etc/passwd"_s, false},
        {"robustness: no host", u"http:///a.png"_s, false},
        {"edge: empty", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PinZiAvatar::isLoadable(c.address), c.loadable);
    }

    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    s.room.gameStarted = true;
    s.leaderboard = {ranked(u"小白"_s, 7, web), ranked(u"阿青"_s, 3, web), ranked(u"老周"_s, 1, notWeb)};
    view->apply(s);
    // The pictures are shared by all rows and looked up by address, so one finished load serves
    // both rows that name it.
    ASSERT_TRUE(waitUntil([&] { return PinZiAvatar::showsPicture(web, RvWebPictures::shared()); }));
    // Gives a second request time to arrive. Counting right after the first picture shows could
    // miss it.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), 1) << "two rows, one address, one load; nothing asked of ftp";
    EXPECT_FALSE(PinZiAvatar::showsPicture(notWeb, RvWebPictures::shared()));
}

} // namespace
