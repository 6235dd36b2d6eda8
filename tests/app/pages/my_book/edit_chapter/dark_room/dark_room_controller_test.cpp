// The editor's dark room on a real store, the desktop fakes and the loopback server: the start
// dialog and its presets, the window and hot-key calls in order, the three targets as the
// editor's save, tick and tracker drive them, the escape with too little food and with enough
// (the server taking it or refusing), and what the room refuses while it holds.
#include "../../../../network/server_fixture.h"
#include "../edit_chapter_fixture.h"

#include "../../../home/app_lock/lock_input.h"
#include "app/pages/home/app_lock/app_lock_code.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_start_dialog.h"
#include "app/utils/typing_time_tracker.h"
#include "app/widgets/text_highlight.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/form/rv_edit_item_view.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/form/rv_radio_item_view.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/fake_desktop.h"

#include <QDir>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const QString kTarroLevel = u"/Orvex/v1/vipUserWriter/getTarroLevel"_s;
// A request to this path is how the server learns that food is spent, so the free escapes are
// checked by finding it in none of the recorded requests.
const QString kDecFood = u"/Orvex/v1/vipUserWriter/decTarroFood"_s;

// Each test starts with a chapter open in a real controller whose window, foreground and hot-key
// calls go to fakes. Tests then drive it by hand: they fire its timers, move the clock held by ctx
// and read the shared desktop log. The log is cleared at set-up and again by startRoom, so exact
// comparisons cover just the step under test.
class DarkRoomTest : public ServerFixtureOn<EditChapterTest> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<EditChapterTest>::SetUp();
        desktop.install();
        // Must be set before a room opens: the room remembers the window that is in front, and
        // later tests expect to find 42 again.
        desktop.foreground->front = 42;
        chapterId = addChapter(addBook(), u"第1章"_s, u"夜色很深。"_s);
        openChapter(chapterId);
        // Set after the chapter is open and before any room starts, so both registrations land in
        // the fake, where tests can count and press them.
        controller->hotKeys = desktop.hotKeys;
        desktop.log->clear();
    }
    void TearDown() override
    {
        // The controller saves and lets the window go while the store, the preferences and the
        // desktop fakes are still there.
        if (controller && !controller->isClosed())
            controller->dispose();
        controller.reset();
        ServerFixtureOn<EditChapterTest>::TearDown();
    }

    // Starts a room as "开始" does and waits until it holds the window.
    void startRoom(const QString& mode, const QString& target)
    {
        // Mode "0" counts words, "1" minutes spent in the editor, "2" minutes of active typing;
        // the target is a whole number as text. A failed ASSERT returns from this helper alone,
        // and the calling test carries on.
        ASSERT_TRUE(controller->startBlackHouse(mode, target));
        ASSERT_TRUE(waitUntil([&] { return controller->isBlackHouse(); }));
        // The notice that the room is on.
        if (auto* notice = top<RvMsgDialog>())
            tap(notice->buttonWell());
        // Drops the opening calls, so what a test later finds in the log comes from holding or
        // closing the room.
        desktop.log->clear();
    }
    void tick(int times)
    {
        // The clock moves before the timer is fired, so the handler sees the time of its own tick
        // as already passed. Sixty ticks make up one minute of stay.
        for (int i = 0; i < times; ++i) {
            ctx.advanceMillis(EditChapterController::kStayTickMs);
            fire(controller->stayTimer());
        }
    }
    // Gives back the result of the wait, so callers wrap it in ASSERT_TRUE to stop at a room that
    // stays on.
    bool waitClosed() { return waitUntil([&] { return !controller->isBlackHouse(); }); }
    static QString textsIn(QWidget* widget)
    {
        QStringList texts;
        // The search goes through all levels below the widget but leaves out the widget itself.
        // The joined text suits a contains check, not an exact comparison.
        for (QLabel* label : widget->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(u'|');
    }

    fakes::FakeDesktop desktop;
    FeedbackRecorder feedback;
    // Refers to feedback, so it has to be declared after it: members are destroyed in reverse
    // order, and the override ends while the recorder still exists.
    ApiFeedback::Override useFeedback{feedback};
    qint64 chapterId = 0;
};

TEST_F(DarkRoomTest, WindowAndHotKeyCallsInOrderAndTheKeysDoNothing)
{
    desktop.window->fullScreen = true;  // full screen before: still left full screen after
    ASSERT_TRUE(controller->startBlackHouse(u"1"_s, u"1"_s));
    EXPECT_FALSE(controller->isBlackHouse()) << "the room opens after the dialog has closed";
    ASSERT_TRUE(waitUntil([&] { return controller->isBlackHouse(); }));
    // The whole list is compared, so an extra, missing or reordered call fails. The two
    // registrations at the end are the keys examined below.
    EXPECT_EQ(*desktop.log, (QStringList{"window.setPreventClose(true)", "window.setMinimizable(false)",
                                         "window.setAlwaysOnTop(true)", "window.setFullScreen(true)",
                                         "window.setResizable(false)", "hotKeys.register", "hotKeys.register"}));
    EXPECT_EQ(app.darkRoom.blackHouseWindow, quintptr(42));
    // Collected into a list and searched with contains, so the check does not depend on the order
    // in which the fake keeps its entries.
    QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    for (const auto& [id, entry] : desktop.hotKeys->entries) {
        EXPECT_EQ(entry.hotKey.scope, platform::desktop::HotKeyScope::InApp);
        keys.append({entry.hotKey.key, entry.hotKey.modifiers});
    }
    EXPECT_TRUE(keys.contains(std::pair(Qt::Key_F4, Qt::KeyboardModifiers(Qt::AltModifier))));
    EXPECT_TRUE(keys.contains(std::pair(Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier))));
    EXPECT_TRUE(desktop.hotKeys->press(Qt::Key_F4, Qt::AltModifier));
    EXPECT_TRUE(desktop.hotKeys->press(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(controller->isBlackHouse()) << "the keys take no effect";
    // Starting a room stores its mode and target for the next dialog. The fallback of -1 matches
    // neither expected value, so a missing entry cannot pass.
    EXPECT_EQ(RvSpUtil::getInt(DarkRoomStartDialog::kLastModeKey, -1), 1);
    EXPECT_EQ(RvSpUtil::getInt(DarkRoomStartDialog::kLastTargetKey, -1), 1);
    auto* notice = top<RvMsgDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(textsIn(notice).contains(u"已开启小黑屋模式，锁定方式：停留时长, 设定目标: 1 分钟"_s)) << textsIn(notice).toStdString();
    tap(notice->buttonWell());
    ASSERT_TRUE(waitUntil([&] { return field.focused; })) << "the content field takes the focus";

    // A close request (the window manager's Alt+F4 on Linux) is refused.
    desktop.window->close();
    EXPECT_FALSE(desktop.window->destroyed);

    // Needed for the wait below, which counts the seven closing calls from an empty log.
    desktop.log->clear();
    tick(60);
    ASSERT_TRUE(waitClosed());
    // The room already counts as closed before the last window and hot-key calls are made, so the
    // test waits for all seven before it compares their order.
    ASSERT_TRUE(waitUntil([&] { return desktop.log->size() == 7; })) << desktop.log->join(u", "_s).toStdString();
    EXPECT_EQ(*desktop.log, (QStringList{"window.setPreventClose(false)", "window.setMinimizable(true)",
                                         "window.setResizable(true)", "window.setAlwaysOnTop(false)",
                                         "window.setFullScreen(false)", "hotKeys.unregister", "hotKeys.unregister"}));
    EXPECT_FALSE(desktop.window->fullScreen);
    EXPECT_TRUE(desktop.hotKeys->entries.empty());
    EXPECT_EQ(lastToastText(), u"已完成小黑屋目标: 1 分钟"_s);
    EXPECT_EQ(controller->state.blackHouseMode, 0);
    EXPECT_EQ(controller->state.blackHouseTarget, 0);
    EXPECT_EQ(controller->state.blackHouseUnit, QString());
}

TEST_F(DarkRoomTest, AStayTargetShowsZeroUntilSixtySecondsAndInactiveTimeDoesNotCount)
{
    startRoom(u"1"_s, u"1"_s);
    // Thirty of sixty seconds: progress is shown in whole minutes rounded down, so it still reads
    // 0.
    tick(30);
    EXPECT_EQ(controller->blackHouseProgress(), u"0 / 1"_s);
    // Half a minute away from the window: the timer stops and the clock's minute counts nothing.
    controller->onAppInactive();
    EXPECT_FALSE(controller->stayTimer()->isActive());
    // If this minute counted, the total would be 30 + 60 = 90 seconds and the progress would
    // already read 1.
    ctx.advanceMillis(60000);
    EXPECT_EQ(controller->blackHouseProgress(), u"0 / 1"_s);
    controller->onAppResumed();
    // 30 + 29 = 59 seconds, one short of the target. The percent follows the whole minutes shown,
    // so it is 0 here and not 98.
    tick(29);
    EXPECT_EQ(controller->blackHouseProgress(), u"0 / 1"_s);
    EXPECT_DOUBLE_EQ(controller->state.blackHousePercent(), 0);
    EXPECT_TRUE(controller->isBlackHouse());
    EXPECT_FALSE(controller->blackHouseCloseTimer()->isActive());
    // The sixtieth second fills the minute: progress jumps to 1 / 1 and the percent from 0 to 100
    // in a single tick.
    tick(1);
    EXPECT_EQ(controller->blackHouseProgress(), u"1 / 1"_s);
    EXPECT_DOUBLE_EQ(controller->state.blackHousePercent(), 100);
    EXPECT_TRUE(controller->isBlackHouse()) << "the room closes a moment after the tick";
    EXPECT_EQ(controller->blackHouseCloseTimer()->interval(), 300);
    EXPECT_TRUE(controller->blackHouseCloseTimer()->isActive());
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(lastToastText(), u"已完成小黑屋目标: 1 分钟"_s);
}

TEST_F(DarkRoomTest, AWordTargetReachedByTypingClosesAfterTheNextSave)
{
    // What the editor counts: words, or characters when the author chose them.
    auto typed = [&](qint64 n) {
        // Both counters get the same number, so the test holds whichever of the two the editor is
        // set to count.
        app.typing.curTimeTextQty = n;
        app.typing.curTimeCharQty = n;
    };
    // Has to come before the room starts, because the room takes the current count as its starting
    // point: 13 - 3 = 10 words then meet the target exactly.
    typed(3);
    startRoom(u"0"_s, u"10"_s);
    EXPECT_EQ(controller->state.blackHouseStart, 3);
    typed(13);
    field.type(u"十个字写完了"_s);
    EXPECT_DOUBLE_EQ(controller->state.blackHousePercent(), 100) << "the percent follows each change";
    tick(5);
    EXPECT_FALSE(controller->blackHouseCloseTimer()->isActive()) << "ticks do not judge a word target";
    // The save is what judges a word target; until it runs the room stays on even though the
    // percent is already 100.
    fire(controller->contentSaveTimer());
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(lastToastText(), u"已完成小黑屋目标: 10 字"_s);
}

TEST_F(DarkRoomTest, AnActiveTimeTargetFollowsTheTrackersReports)
{
    // Typing time from before the room becomes its starting point and does not count. With 20000
    // ms at the start, a report of 79000 gives 59000 ms, or 0 minutes, and 80000 gives 60000 ms,
    // or exactly 1.
    controller->tracker().onActiveTimeUpdate(20000);
    startRoom(u"2"_s, u"1"_s);
    EXPECT_EQ(controller->state.blackHouseStart, 20000);
    controller->tracker().onActiveTimeUpdate(79000);
    EXPECT_EQ(controller->blackHouseProgress(), u"0 / 1"_s);
    // Two minutes of stay would be twice what a stay target of one minute needs.
    tick(120);
    EXPECT_TRUE(controller->isBlackHouse()) << "time in the editor is not typing time";
    controller->tracker().onActiveTimeUpdate(80000);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(lastToastText(), u"已完成小黑屋目标: 1 分钟"_s);
}

TEST_F(DarkRoomTest, WithOneGramTheEscapeIsRefusedAndTheFoodIsAskedFor)
{
    // One below the cost of 2. The server's answer of 6 differs from it, so the refresh can be
    // seen to replace the cached amount.
    app.darkRoom.cachedTarroFood = 1;
    fake.on("GET", kTarroLevel, FakeAnswer(200, R"({"code":"1","data":{"tarroFood":6}})"));
    startRoom(u"1"_s, u"30"_s);
    controller->runToolbarAction(u"blackHouse"_s);
    EXPECT_EQ(lastToastText(), u"逃离小黑屋需要扣除 2g 鱼粮，当前鱼粮为1g，无法逃离小黑屋哦～"_s);
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr);
    // The refusal itself asks the server for the current amount, and the answer arrives later over
    // the loopback connection.
    ASSERT_TRUE(waitFor([&] { return app.darkRoom.cachedTarroFood == 6; }));
    EXPECT_TRUE(feedback.overlayShown()) << "the refresh shows the loading overlay";
    EXPECT_TRUE(controller->isBlackHouse());
    for (const FakeRequest& request : fake.requests())
        EXPECT_NE(request.path, kDecFood);
}

TEST_F(DarkRoomTest, WithTwoGramsTheEscapeCostsTheFoodWhenTheServerTakesIt)
{
    // Exactly the cost, the smallest amount for which the paid escape is offered.
    app.darkRoom.cachedTarroFood = 2;
    fake.on("POST", kDecFood, FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    fake.on("GET", kTarroLevel, FakeAnswer(200, R"({"code":"1","data":{"tarroFood":0}})"));
    startRoom(u"0"_s, u"3000"_s);
    controller->runToolbarAction(u"blackHouse"_s);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(textsIn(confirm).contains(u"逃离小黑屋"_s));
    EXPECT_TRUE(textsIn(confirm).contains(u"逃离小黑屋，将受到惩罚，扣除 2g 鱼粮，确定退出小黑屋吗？"_s));
    tap(confirm->rightWell());
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 0);
    EXPECT_EQ(lastToastText(), u"您已成功逃离小黑屋，剩余鱼粮：0g"_s);
    // The deduction has to be the first request of all; asking for the new level may only follow
    // it.
    ASSERT_FALSE(fake.requests().isEmpty());
    EXPECT_EQ(fake.requests().first().path, kDecFood);
    EXPECT_EQ(param(fake.requests().first(), u"qty"_s), u"2"_s);
    // The room is off before the window is fully released, so the log is waited for and not read
    // at once.
    ASSERT_TRUE(waitUntil([&] { return desktop.log->contains(u"window.setFullScreen(false)"_s); }));
}

TEST_F(DarkRoomTest, WhenTheServerRefusesTheEscapeTheRoomAndTheFoodStay)
{
    app.darkRoom.cachedTarroFood = 2;
    // The refusal lies in the code field of the body; the HTTP status is 200, as it is for an
    // accepted deduction.
    fake.on("POST", kDecFood, FakeAnswer(200, R"({"code":"0","msg":"鱼粮不足"})"));
    startRoom(u"0"_s, u"3000"_s);
    controller->closeBlackHouseByHand();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    // The toast with the server's message marks the point where the refusal has been handled, so
    // the checks after it do not run too early.
    ASSERT_TRUE(waitFor([&] { return !feedback.toasts().isEmpty(); }));
    EXPECT_TRUE(feedback.toasts().join(u' ').contains(u"鱼粮不足"_s));
    // With no close pending, the room being on in the next check is a lasting state and not the
    // short delay before closing.
    EXPECT_FALSE(controller->blackHouseCloseTimer()->isActive());
    EXPECT_TRUE(controller->isBlackHouse());
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 2);
    EXPECT_FALSE(desktop.log->contains(u"window.setFullScreen(false)"_s));
}

TEST_F(DarkRoomTest, WhileTheRoomHoldsTheEditorCannotBeLeftAndTheWorkIsSavedWhenTheSessionEnds)
{
    startRoom(u"1"_s, u"30"_s);
    EXPECT_FALSE(controller->onBackPress());
    EXPECT_EQ(routeCloses, 0);
    EXPECT_EQ(lastToastText(), EditChapterController::kBlackHouseLocked);
    controller->toggleFullScreen();
    EXPECT_EQ(lastToastText(), u"当前为小黑屋模式，无法取消全屏哦，请先完成码字目标～"_s);

    // The application goes to the background: the room's window comes back to the front.
    desktop.foreground->front = 7;
    controller->holdBlackHouseWindow();
    EXPECT_EQ(desktop.foreground->broughtToFront, std::vector<quintptr>{42});

    // A log-out or shut-down cannot be refused: the typing is stored before the session ends.
    field.base = field.extent = int(field.value.size());
    field.type(u"风很紧。"_s);
    controller->onSessionEnding();
    // Read straight after the call with no wait: the save must be finished when onSessionEnding
    // returns, as the process may not live any longer.
    EXPECT_EQ(stored(chapterId).content, u"夜色很深。风很紧。"_s);
    EXPECT_FALSE(controller->state.isDirty());
}

TEST_F(DarkRoomTest, AnEditorClosingWhileTheRoomHoldsLetsTheWindowGo)
{
    startRoom(u"1"_s, u"30"_s);
    field.base = field.extent = int(field.value.size());
    field.type(u"风很紧。"_s);
    // TearDown asks isClosed first, so the controller is not disposed a second time.
    controller->dispose();
    EXPECT_FALSE(app.darkRoom.isBlackHouse) << "no later editor finds a room that locks nothing";
    EXPECT_EQ(stored(chapterId).content, u"夜色很深。风很紧。"_s);
    // Checked without waiting, unlike an ordinary close: dispose has to make the release calls
    // before it returns.
    EXPECT_TRUE(desktop.log->contains(u"window.setFullScreen(false)"_s));
    EXPECT_TRUE(desktop.hotKeys->entries.empty());
    EXPECT_FALSE(desktop.window->preventClose);
}

TEST_F(DarkRoomTest, OpeningAndClosingTwiceWithinTheDelayActsOnce)
{
    ASSERT_TRUE(controller->startBlackHouse(u"1"_s, u"1"_s));
    ASSERT_TRUE(controller->blackHouseOpenTimer()->isActive());
    // Opens the room directly while the scheduled opening is still pending, so the timer fired
    // next meets a room that is already on.
    controller->openBlackHouse();
    ASSERT_TRUE(controller->isBlackHouse());
    fire(controller->blackHouseOpenTimer());
    EXPECT_EQ(desktop.log->count(u"window.setFullScreen(true)"_s), 1) << "the scheduled open finds the room on";
    tick(60);
    ASSERT_TRUE(controller->blackHouseCloseTimer()->isActive());
    // The same on the way out: the room is closed by hand, then the pending close timer fires.
    controller->closeBlackHouse();
    fire(controller->blackHouseCloseTimer());
    EXPECT_FALSE(controller->isBlackHouse());
    ASSERT_TRUE(waitUntil([&] { return desktop.log->contains(u"window.setFullScreen(false)"_s); }));
    // Gives a second release time to reach the log; counting right after the first one could miss
    // it.
    settle();
    EXPECT_EQ(desktop.log->count(u"window.setFullScreen(false)"_s), 1);
    EXPECT_EQ(lastToastText(), u"已完成小黑屋目标: 1 分钟"_s);
}

TEST_F(DarkRoomTest, ThePresetsFollowTheLastRoomAndAnUnreadableTargetLeavesTheFieldEmpty)
{
    struct Row {
        const char* what;
        QJsonValue mode, target; // undefined: not stored
        QString shownMode, shownTarget, hint, unit;
    };
    // A mode outside the three known ones falls back to words. A target counts only if it is a
    // whole number, so "abc" and 3.5 leave the field empty, while the 100 stored beside the
    // unknown mode 7 is kept.
    const Row rows[] = {
        {"nothing stored", QJsonValue::Undefined, QJsonValue::Undefined, u"0"_s, u""_s, u"10 ～ 20000"_s, u"字"_s},
        {"a stay room of 45 minutes", 1, 45, u"1"_s, u"45"_s, u"1 ～ 360"_s, u"分钟"_s},
        {"an active room, target a text", 2, u"abc"_s, u"2"_s, u""_s, u"1 ～ 360"_s, u"分钟"_s},
        {"a word room, target a real", 0, 3.5, u"0"_s, u""_s, u"10 ～ 20000"_s, u"字"_s},
        {"an unknown mode", 7, 100, u"0"_s, u"100"_s, u"10 ～ 20000"_s, u"字"_s},
        {"a stay mode, no target", 1, QJsonValue::Undefined, u"1"_s, u""_s, u"1 ～ 360"_s, u"分钟"_s},
    };
    auto* store = RvGlobal::preferences();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both keys are written for every row, undefined values too, so nothing from the row
        // before leaks in: the last row follows a stored 100 and must still show an empty target.
        ASSERT_TRUE(store->setValue(DarkRoomStartDialog::kLastModeKey, row.mode).ok());
        ASSERT_TRUE(store->setValue(DarkRoomStartDialog::kLastTargetKey, row.target).ok());
        const RvFormEntities form = DarkRoomStartDialog::buildForm();
        EXPECT_EQ(DarkRoomStartDialog::modeValue(form), row.shownMode);
        EXPECT_EQ(DarkRoomStartDialog::targetText(form), row.shownTarget);
        const auto target = RvFormUtil::findEntityByItemId(form, DarkRoomStartDialog::kTargetId);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->hint, row.hint);
        EXPECT_EQ(target->unit, row.unit);
        EXPECT_TRUE(target->hideDivider);
    }
}

TEST_F(DarkRoomTest, TheDialogClearsTheTargetOnAModeChangeCapsItAndStaysOpenOnARefusal)
{
    app.darkRoom.cachedTarroFood = 7;
    // Wide enough for the upper limit to decide: the smaller of 1280 and 500 is 500.
    controller->state.windowWidth = 1280;
    controller->runToolbarAction(u"blackHouse"_s);
    auto* card = top<RvCustomDialog>();
    ASSERT_NE(card, nullptr);
    auto* dialog = card->findChild<DarkRoomStartDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(textsIn(card).contains(u"小黑屋模式"_s));
    EXPECT_EQ(card->width(), 500) << "as wide as the window, at most 500";
    auto* notice = dialog->findChild<QLabel*>(u"darkRoomNotice"_s);
    ASSERT_NE(notice, nullptr);
    // The cast is unchecked and relies on the label named darkRoomNotice being a TextHighlight.
    // The full text is compared because that widget keeps it apart from what it displays.
    EXPECT_EQ(static_cast<TextHighlight*>(notice)->fullText(), DarkRoomStartDialog::noticeText(7));
    EXPECT_TRUE(DarkRoomStartDialog::noticeText(7).contains(u"当前鱼粮：7g，请谨慎填写。"_s));

    auto* target = dialog->findChild<RvEditItemView*>();
    auto* radio = dialog->findChild<RvRadioItemView*>();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(radio, nullptr);
    QLineEdit* line = target->field()->lineEdit();
    line->setFocus();
    // The cap works while typing: the first four keys give 2500, the fifth would make 25000, and
    // the field holds 20000 instead.
    QTest::keyClicks(line, u"25000"_s);
    EXPECT_EQ(line->text(), u"20000"_s) << "a word target is capped at 20000";

    const QString dir = QDir::tempPath() + u"/pennova_dark_room"_s;
    QDir().mkpath(dir);
    // Leaves a picture of the dialog in the temporary folder for a person to look at; no check
    // depends on it.
    host->grab().save(dir + u"/dark_room_dialog.png"_s);

    // Option 1 is the stay mode, which brings the hint and the unit in minutes checked below.
    tap(radio->optionWells()[1]);
    // Asked for again after the change, so the test does not rely on the earlier pointer still
    // being the current field.
    line = target->field()->lineEdit();
    EXPECT_TRUE(line->text().isEmpty()) << "a change of mode clears the target";
    EXPECT_EQ(line->placeholderText(), u"1 ～ 360"_s);
    EXPECT_EQ(target->unitLabel()->fullText(), u"分钟"_s);
    line->setFocus();
    // The third 9 would take 99 to 999, above the limit for minutes, and the field holds 360.
    QTest::keyClicks(line, u"999"_s);
    EXPECT_EQ(line->text(), u"360"_s);

    line->clear();
    line->setFocus();
    // Zero can be typed, as the field enforces just the upper limit; the lower one is judged when
    // the dialog is confirmed.
    QTest::keyClicks(line, u"0"_s);
    tap(card->rightWell());
    EXPECT_EQ(lastToastText(), u"请输入目标停留时长"_s);
    EXPECT_EQ(top<RvCustomDialog>(), card) << "the dialog stays open";

    // Without this the refused 0 would still stand in front of the 45.
    line->clear();
    QTest::keyClicks(line, u"45"_s);
    tap(card->rightWell());
    ASSERT_TRUE(waitUntil([&] { return controller->isBlackHouse(); }));
    EXPECT_EQ(controller->state.blackHouseTarget, 45);
    EXPECT_EQ(controller->state.blackHouseUnit, u"分钟"_s);
    EXPECT_EQ(RvSpUtil::getInt(DarkRoomStartDialog::kLastTargetKey, -1), 45);
}

} // namespace

// With an app-lock code set, the room also opens to that code, free and without the server, where
// the food escape is refused or fails; wrong codes wait as at the lock.
class DarkRoomLockCodeTest : public DarkRoomTest {
protected:
    template <class View>
    View* lockView() const
    {
        // Looks only in the topmost route and gives null when there is none or when it holds
        // another kind of view, so the type asked for also tells which lock is shown.
        RvModalRoute* route = overlay->topRoute();
        return route ? route->findChild<View*>() : nullptr;
    }
};

TEST_F(DarkRoomLockCodeTest, TooLittleFoodOpensTheLockCodeEscapeAndOnlyTheRightCodeLeavesFree)
{
    ASSERT_TRUE(AppLockCode::set(u"024680"_s).ok());
    // Type 1 selects the PIN view. The gesture test below stores no type and is offered the
    // gesture view.
    ASSERT_TRUE(RvSpUtil::setInt(HomeController::kAppLockType, 1).ok());
    app.darkRoom.cachedTarroFood = 1;
    startRoom(u"1"_s, u"30"_s);
    controller->runToolbarAction(u"blackHouse"_s);
    auto* view = lockView<NumberDialogView>();
    ASSERT_NE(view, nullptr) << "the lock's PIN view is offered";
    EXPECT_TRUE(textsIn(overlay->topRoute()).contains(u"用应用锁密码逃离小黑屋"_s));
    // Four wrong codes still give the plain error; the fifth, typed after this loop, starts the
    // wait. Each code is judged at its sixth digit, without a confirming key.
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(view->pad()->field(), u"111111"_s);
    EXPECT_EQ(view->messageLabel()->text(), u"密码错误"_s);
    QTest::keyClicks(view->pad()->field(), u"111111"_s);
    EXPECT_EQ(view->messageLabel()->text(), u"错误次数过多，请在 30 秒后重试"_s) << "the lock's wait holds here too";
    // The right code typed during the wait must have no effect, or the wait could be skipped.
    QTest::keyClicks(view->pad()->field(), u"024680"_s);
    EXPECT_TRUE(controller->isBlackHouse());
    // Moves the test clock over the 30 seconds at once. The field becomes writable only when the
    // event loop next runs, hence the wait before typing.
    ctx.advanceMillis(30000);
    ASSERT_TRUE(waitUntil([&] { return !view->pad()->field()->isReadOnly(); }));
    QTest::keyClicks(view->pad()->field(), u"024680"_s);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(lastToastText(), u"您已成功逃离小黑屋，剩余鱼粮：1g"_s);
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 1) << "free";
    for (const FakeRequest& request : fake.requests())
        EXPECT_NE(request.path, kDecFood);
    ASSERT_TRUE(waitUntil([&] { return desktop.log->contains(u"window.setFullScreen(false)"_s); }));
}

TEST_F(DarkRoomLockCodeTest, AFailedFoodEscapeOffersTheGestureCodeAndWithoutACodeNothingChanges)
{
    // For a gesture the stored digits are the dots in drawing order, so 3456 matches the stroke
    // {3, 4, 5, 6} drawn below.
    ASSERT_TRUE(AppLockCode::set(u"3456"_s).ok());
    app.darkRoom.cachedTarroFood = 2;
    fake.on("POST", kDecFood, FakeAnswer(200, R"({"code":"0","msg":"鱼粮不足"})"));
    startRoom(u"0"_s, u"3000"_s);
    controller->closeBlackHouseByHand();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr) << "with food the paid escape is asked first";
    tap(confirm->rightWell());
    // The gesture view appears only after the server's refusal has come back, so it is polled for
    // across the network round trip.
    ASSERT_TRUE(waitFor([&] { return lockView<GestureDialogView>() != nullptr; }));
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 2);
    drawGesture(lockView<GestureDialogView>()->pad(), {3, 4, 5, 6});
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 2);

    // With the code removed there is nothing to ask for, and the call reports false instead of
    // showing a lock.
    ASSERT_TRUE(AppLockCode::clear().ok());
    EXPECT_FALSE(controller->escapeBlackHouseByLockCode());
}
