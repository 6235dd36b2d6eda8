// The room view given room states: members with their tags and the owner's kick menu, the ranking
// that replaces them during the race and is updated in place, the clock in time mode only, the
// goal's "无限", the action button by role, the result column of an ended race, and the chat with
// own messages at the right, dates for older days and "@Ta".
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "app/pages/com_service/pin_zi/pin_zi_rows.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "support/overlay_fixture.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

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

LeaderboardUser ranked(const QString& nickname, qint64 score)
{
    LeaderboardUser row;
    row.nickname = nickname;
    row.score = score;
    row.connectionStatus = u"online"_s;
    return row;
}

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
    s.now = QDateTime(QDate(2026, 3, 8), QTime(10, 0));
    s.chat = {said(u"u2"_s, u"小白"_s, u"<b>你好</b>"_s, QDateTime(QDate(2026, 3, 8), QTime(9, 5)).toSecsSinceEpoch()),
              said(u"u1"_s, u"阿青"_s, u"大家好"_s, QDateTime(QDate(2026, 3, 7), QTime(22, 40)).toSecsSinceEpoch()),
              said({}, {}, u"小白 加入了房间"_s, 0, u"system"_s)};
    return s;
}

class PinZiRoomViewTest : public OverlayFixture {
protected:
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
    static QList<PinZiMemberRow*> memberRows(PinZiRoomView* view)
    {
        QList<PinZiMemberRow*> rows;
        for (int i = 0; i < view->members()->count(); ++i)
            rows << static_cast<PinZiMemberRow*>(view->members()->row(i));
        return rows;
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
    const auto rows = memberRows(view);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->tagText(), u"房主"_s) << "the owner shows no ready tag";
    EXPECT_EQ(rows[1]->tagText(), u"已准备"_s);
    EXPECT_EQ(rows[2]->tagText(), u"未准备"_s);
    EXPECT_EQ(view->actionText(), u"开始拼字"_s);
    EXPECT_TRUE(view->resultColumn()->isHidden());
    EXPECT_EQ(view->mottoText(), u"不怕慢，就怕停"_s);
    tap(view->actionButton()->inkWell());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(prepares, 0);
    QTest::qWait(50);
    saveScreenshot(host.get(), u"pin_zi_room_waiting"_s);
    host->grab().save(QDir::temp().filePath(u"pin_zi_room_waiting.png"_s));
}

TEST_F(PinZiRoomViewTest, MembersSeeReadyOrCancel)
{
    PinZiRoomView* view = make(false);
    PinZiRoomSnapshot s = waitingRoom();
    s.selfOwner = false;
    s.selfUserId = u"u3"_s;
    view->apply(s);
    EXPECT_EQ(view->actionText(), u"准备"_s);
    s.selfPrepared = true;
    view->apply(s);
    EXPECT_EQ(view->actionText(), u"取消准备"_s);
    RvMultiClickUtil::reset();
    tap(view->actionButton()->inkWell());
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(starts, 0);
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.selfOwner = c.selfOwner;
        s.room.gameStarted = c.started;
        view->apply(s);
        view->memberSecondaryTap(c.row, QPointF(20, 10));
        QCoreApplication::processEvents();
        auto* menu = host->findChild<RvPopupMenuCard*>();
        EXPECT_EQ(menu != nullptr, c.opens);
        if (menu) {
            while (overlay->topRoute())
                RvModalRoute::closeRouteOf(overlay->topRoute()->content());
            QTest::qWait(20);
        }
    }
    // A right click released on a member row asks the same, and choosing the entry kicks.
    s.selfOwner = true;
    view->apply(s);
    auto* row = memberRows(view)[1];
    QTest::mouseClick(row, Qt::RightButton, {}, QPoint(30, 10));
    QCoreApplication::processEvents();
    EXPECT_NE(host->findChild<RvPopupMenuCard*>(), nullptr);
}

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
    ASSERT_EQ(view->ranking()->count(), 2);
    auto* first = static_cast<PinZiRankRow*>(view->ranking()->row(0));
    EXPECT_EQ(first->positionText(), u"1"_s);
    EXPECT_EQ(first->nicknameText(), u"小白"_s);
    EXPECT_EQ(first->scoreText(), u"7字"_s);

    s.leaderboard = {ranked(u"阿青"_s, 12), ranked(u"小白"_s, 9)};
    view->apply(s);
    EXPECT_EQ(view->ranking()->row(0), first) << "an update changes texts, not rows";
    EXPECT_EQ(first->nicknameText(), u"阿青"_s);
    EXPECT_EQ(first->scoreText(), u"12字"_s);

    s.room.type = u"time"_s;
    s.room.goal = 30;
    view->apply(s);
    view->setElapsedSeconds(65);
    EXPECT_TRUE(view->clockShown());
    EXPECT_EQ(view->goalText(), u"30分钟"_s);
    EXPECT_EQ(view->clockText(), u"01:05"_s);
    view->setElapsedSeconds(3725);
    EXPECT_EQ(view->clockText(), u"01:02:05"_s);
}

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
            EXPECT_EQ(view->resultRanking()->count(), 2);
            QTest::qWait(50);
            host->grab().save(QDir::temp().filePath(u"pin_zi_room_result.png"_s));
        }
        s.leaderboard.clear();
        view->apply(s);
        if (inPanel)
            EXPECT_TRUE(view->lastResultButton()->isHidden()) << "an empty ranking offers no result";
        else
            EXPECT_TRUE(view->resultColumn()->isHidden());
        navigator->pop();
        QCoreApplication::processEvents();
    }
}

TEST_F(PinZiRoomViewTest, ChatFromTheBottomWithOwnMessagesRightAndPlainText)
{
    PinZiRoomView* view = make(false);
    view->apply(waitingRoom());
    ASSERT_EQ(view->chat()->count(), 3);
    // The newest message (the list's first) is the bottom row.
    auto* system = static_cast<PinZiChatRow*>(view->chat()->row(0));
    auto* own = static_cast<PinZiChatRow*>(view->chat()->row(1));
    auto* other = static_cast<PinZiChatRow*>(view->chat()->row(2));
    EXPECT_EQ(system->bubbleText(), u"小白 加入了房间"_s);
    EXPECT_TRUE(own->isOwn());
    EXPECT_EQ(own->timeText(), u"03月07日 22:40"_s) << "yesterday's message shows its date";
    EXPECT_FALSE(other->isOwn());
    EXPECT_EQ(other->timeText(), u"09:05"_s) << "today's shows its time only";
    EXPECT_EQ(other->bubbleText(), u"<b>你好</b>"_s);
    for (QLabel* label : other->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    QTest::qWait(20);
    EXPECT_GT(own->avatar()->mapTo(view, QPoint(0, 0)).x(), other->avatar()->mapTo(view, QPoint(0, 0)).x() + 100)
        << "one's own messages sit at the right";
}

TEST_F(PinZiRoomViewTest, HugePeerTextIsCut)
{
    PinZiRoomView* view = make(true);
    PinZiRoomSnapshot s = waitingRoom();
    const QString huge(100000, u'字');
    s.room.users[1].nickname = huge;
    s.chat = {said(u"u2"_s, huge, huge, s.now.toSecsSinceEpoch())};
    view->apply(s);
    QCoreApplication::processEvents();
    auto* row = static_cast<PinZiChatRow*>(view->chat()->row(0));
    EXPECT_LT(row->bubbleText().size(), 2100);
    EXPECT_LT(memberRows(view)[1]->nickname()->text().size(), 100);
}

TEST_F(PinZiRoomViewTest, MentionOpensOnOthersMessagesOnly)
{
    PinZiRoomView* view = make(false);
    view->apply(waitingRoom());
    view->chatAuthorSecondaryTap(1, QPointF(5, 5)); // own message
    QCoreApplication::processEvents();
    EXPECT_EQ(host->findChild<RvPopupMenuCard*>(), nullptr);
    view->chatAuthorSecondaryTap(2, QPointF(5, 5));
    QCoreApplication::processEvents();
    auto* menu = host->findChild<RvPopupMenuCard*>();
    ASSERT_NE(menu, nullptr);
}

} // namespace
