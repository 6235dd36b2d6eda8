// The daily-tasks page against a loopback server: the empty view until the pet state arrives, the
// finished tags by today's record, the claimed buttons by the server's finish times (today only),
// the toasts of a press that cannot claim, a claim by hand that reloads, server nonsense that
// keeps what was shown, and answers that come after the page closed.
#include "app/pages/com_service/daily_task/daily_task_page.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/com_service/daily_task/daily_task_controller.h"
#include "app/pages/com_service/daily_task/daily_tasks.h"
#include "app/utils/tools_util.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "tests/app/database/db_manager/dao_test_fixture.h"
#include "tests/app/network/server_fixture.h"

#include "app/widgets/vn_small_btn.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QLabel>

namespace {

constexpr qint64 kMinute = 60'000;
const QString kLevelPath = u"/Orvex/v1/vipUserWriter/getTarroLevel"_s;

class DailyTaskPageTest : public OverlayFixtureOn<ServerFixtureOn<DaoTest>> {
protected:
    void storeToday(qint64 chars, qint64 gangChars, qint64 activeMs)
    {
        WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
        today.writeCharCount = chars;
        today.writeGangCharCount = gangChars;
        today.realWriteDuration = activeMs;
        must(WriteDayRecordDao::update(today));
    }
    static FakeAnswer levelAnswer(const QString& dataJson)
    {
        return FakeAnswer(200, (u"{\"code\":\"1\",\"msg\":\"ok\",\"data\":"_s + dataJson + u"}"_s).toUtf8());
    }
    int levelRequests() const
    {
        int n = 0;
        for (const FakeRequest& r : fake.requests())
            n += r.path == kLevelPath;
        return n;
    }
    std::unique_ptr<DailyTaskPage> openPage()
    {
        auto page = std::make_unique<DailyTaskPage>();
        page->resize(800, 700);
        page->show();
        return page;
    }
    QString shownToast() const
    {
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast->entry()->text() : QString();
    }
    // A press on the task's button, past the click guard of an earlier press.
    static void press(DailyTaskPage& page, int task)
    {
        RvMultiClickUtil::reset();
        tap(page.taskButton(task)->inkWell());
    }
    qint64 todayAt(int hour) const { return Tools::getWeeOfToday() + hour * 3'600'000LL; }
};

TEST_F(DailyTaskPageTest, EmptyUntilThePetStateArrivesAndKeptOnServerNonsense)
{
    fake.on("GET", kLevelPath, FakeAnswer(500, "<html>down</html>"));
    auto page = openPage();
    ASSERT_TRUE(fake.waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return network::Http::client().inFlight() == 0; }));
    QTest::qWait(0);
    EXPECT_FALSE(page->controller()->state.tarro);
    EXPECT_NE(page->findChild<RvEmptyView*>(), nullptr);
    EXPECT_EQ(page->taskButton(1), nullptr);

    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroFood\":7}"_s));
    page->controller()->getTarroLevel();
    ASSERT_TRUE(waitUntil([&] { return page->taskButton(1) != nullptr; }));

    // A later answer that is not a success keeps the shown state.
    fake.on("GET", kLevelPath, FakeAnswer(200, R"({"code":"0","msg":"服务器忙"})"));
    page->controller()->getTarroLevel();
    ASSERT_TRUE(waitUntil([&] { return levelRequests() == 3 && network::Http::client().inFlight() == 0; }));
    QTest::qWait(0);
    ASSERT_TRUE(page->controller()->state.tarro);
    EXPECT_EQ(page->controller()->state.tarro->tarroFood, 7);
    EXPECT_NE(page->taskButton(1), nullptr);
}

TEST_F(DailyTaskPageTest, FinishedByTheDayRecordAndClaimedByTodaysFinishTimes)
{
    // 2000 characters (1500 + 500 outline) and exactly 15 minutes: task one is finished on the page.
    storeToday(1500, 500, 15 * kMinute);
    const qint64 yesterday = todayAt(-5);
    fake.on("GET", kLevelPath,
            levelAnswer(u"{\"tarroFood\":3,\"task1FinishTime\":%1,\"task2FinishTime\":%2}"_s.arg(todayAt(9)).arg(yesterday)));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->taskButton(1) != nullptr; }));
    DailyTaskController& c = *page->controller();
    struct Row {
        int task;
        bool finished, claimed;
        QString button;
    };
    const Row rows[] = {
        {1, true, true, u"已领取奖励"_s},
        {2, false, false, u"领取奖励"_s}, // claimed yesterday: claimable again today
        {3, false, false, u"领取奖励"_s},
        {5, false, false, u"领取奖励"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.task);
        EXPECT_EQ(c.isFinished(row.task), row.finished);
        EXPECT_EQ(c.isClaimed(row.task), row.claimed);
        EXPECT_EQ(page->taskButton(row.task)->label()->text(), row.button);
    }
    EXPECT_EQ(c.summaryText(), u"今日章节码字：1500   今日大纲码字：500   码字活跃时长：15分钟  当前鱼粮：3g"_s);
    bool conditionShown = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        conditionShown |= label->text() == u"码字10000字以上 且 码字活跃时长75分钟以上"_s;
    EXPECT_TRUE(conditionShown);
}

TEST_F(DailyTaskPageTest, APressSaysWhyItCannotClaimOrClaimsAndReloads)
{
    storeToday(4200, 0, 31 * kMinute);
    fake.on("GET", kLevelPath, levelAnswer(u"{\"task1FinishTime\":%1}"_s.arg(todayAt(8))));
    fake.on("POST", u"/Orvex/v1/vipUserWriter/finishTask2"_s, FakeAnswer(200, R"({"code":"1","msg":"领取成功"})"));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->taskButton(1) != nullptr; }));

    press(*page, 3);
    EXPECT_EQ(shownToast(), u"还没完成任务哦～"_s);
    press(*page, 1);
    EXPECT_EQ(shownToast(), u"任务一今日已领取过了哦～"_s);
    EXPECT_EQ(levelRequests(), 1);

    fake.on("GET", kLevelPath,
            levelAnswer(u"{\"task1FinishTime\":%1,\"task2FinishTime\":%2}"_s.arg(todayAt(8)).arg(todayAt(10))));
    press(*page, 2);
    ASSERT_TRUE(waitUntil([&] { return levelRequests() == 2 && page->taskButton(2)
                                       && page->taskButton(2)->label()->text() == u"已领取奖励"_s; }));
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask2, 0) << "a claim by hand leaves the day record alone";
    QTest::qWait(0);
    EXPECT_TRUE(page->grab().save(u"/tmp/daily_task_page.png"_s));
}

TEST_F(DailyTaskPageTest, ARefusedClaimByHandKeepsThePage)
{
    storeToday(2500, 0, 20 * kMinute);
    fake.on("GET", kLevelPath, levelAnswer(u"{}"_s));
    fake.on("POST", u"/Orvex/v1/vipUserWriter/finishTask1"_s, FakeAnswer(200, R"({"code":"0","msg":"请先登录"})"));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->taskButton(1) != nullptr; }));
    EXPECT_EQ(page->taskButton(1)->label()->text(), u"领取奖励"_s) << "no finish times: every task claimable";
    press(*page, 1);
    ASSERT_TRUE(waitUntil([&] { return fake.requests().size() == 2 && network::Http::client().inFlight() == 0; }));
    QTest::qWait(0);
    EXPECT_EQ(levelRequests(), 1) << "no reload after a refusal";
    EXPECT_EQ(page->taskButton(1)->label()->text(), u"领取奖励"_s);
}

// Closing the page closes its controller at once but deletes it only later, and the server's
// requests are not cancelled by the close: a claim answered in between once toasted and asked for
// the pet state again, with the loading overlay over whatever was shown by then.
TEST_F(DailyTaskPageTest, AnswersThatArriveAfterThePageClosedChangeNothing)
{
    storeToday(2500, 0, 20 * kMinute);
    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroFood\":1}"_s));
    fake.on("POST", u"/Orvex/v1/vipUserWriter/finishTask1"_s,
            FakeAnswer(200, R"({"code":"1","msg":"领取成功"})").withDelay(200));
    DailyTaskController c;
    c.start();
    ASSERT_TRUE(waitUntil([&] { return c.state.tarro.has_value(); }));

    // A claim in flight when the page closes.
    c.onTaskButton(1);
    ASSERT_TRUE(fake.waitForRequests(2));
    c.dispose();
    ASSERT_TRUE(waitUntil([&] { return network::Http::client().inFlight() == 0; }));
    QTest::qWait(0);
    EXPECT_EQ(levelRequests(), 1) << "a closed page reloads nothing";
    EXPECT_NE(shownToast(), u"领取成功"_s);

    // A reload in flight when the page closes.
    DailyTaskController reloading;
    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroFood\":8}"_s).withDelay(200));
    reloading.start();
    ASSERT_TRUE(waitUntil([&] { return levelRequests() == 2; }));
    reloading.dispose();
    ASSERT_TRUE(waitUntil([&] { return network::Http::client().inFlight() == 0; }));
    QTest::qWait(0);
    EXPECT_FALSE(reloading.state.tarro) << "the answer reaches no closed page";
}

} // namespace
