// The automatic claim of the daily tasks after a save, against a loopback server: which task a
// save claims, what is stored (only a confirmed claim), the one request at a time, a refused claim
// not tried again in the run, a cancelled one freeing the next save, and counters typed while the
// request ran surviving the flag's store.
#include "app/pages/com_service/daily_task/tarro_task_claimer.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/overlay_fixture.h"
#include "tests/app/database/db_manager/dao_test_fixture.h"
#include "tests/app/network/server_fixture.h"

#include <QSignalSpy>

namespace {

// The tests write today's record to a test database, hand the re-read record to a claimer and
// compare the outcome with what the loopback server received and which flags the database holds
// afterwards. The usual path is storeToday, then claimAndWait; a test that has to act while a
// request is open calls autoTarroTask itself and waits on claimEnded. Answers are registered on
// fake before the claim that needs them. What a claimer remembers carries over from claim to
// claim, so the table test builds a new one for each row while the other two tests keep using the
// fixture's.
constexpr qint64 kMinute = 60'000;
// The placeholder takes the task number: arg(3) gives a path ending in finishTask3. The same
// string registers the answer and is compared with the received path.
const QString kClaimPath = u"/Orvex/v1/vipUserWriter/finishTask%1"_s;

class TarroTaskClaimerTest : public OverlayFixtureOn<ServerFixtureOn<DaoTest>> {
protected:
    // Today's record stored with these counters and flags, as the editor reads it after a save.
    WriteDayRecordBox storeToday(qint64 chars, qint64 gangChars, qint64 activeMs, QList<int> flags = {})
    {
        // Starting from the stored record leaves the fields not set below as they are.
        WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
        today.writeCharCount = chars;
        today.writeGangCharCount = gangChars;
        today.realWriteDuration = activeMs;
        // Pointers let the loop reach five separate fields by number; index 0 is task 1, hence i +
        // 1. Flags missing from the list are written as 0, so {1, 2} stores 1, 1, 0, 0, 0 and also
        // clears claims left by an earlier row.
        qint64* fields[] = {&today.hasGetTask1, &today.hasGetTask2, &today.hasGetTask3, &today.hasGetTask4,
                            &today.hasGetTask5};
        for (int i = 0; i < 5; ++i)
            *fields[i] = flags.contains(i + 1) ? 1 : 0;
        must(WriteDayRecordDao::update(today));
        return must(WriteDayRecordDao::getTodayBox());
    }
    static QList<qint64> flagsOf(const WriteDayRecordBox& r)
    {
        return {r.hasGetTask1, r.hasGetTask2, r.hasGetTask3, r.hasGetTask4, r.hasGetTask5};
    }
    // The claim requests received, from the n-th request on.
    QStringList claimPaths(int from = 0) const
    {
        // The position counts requests of any kind, not claims alone, so from has to come from
        // fake.requests().size().
        QStringList paths;
        for (const FakeRequest& request : fake.requests().mid(from))
            if (request.path.contains(u"finishTask"_s))
                paths << request.path;
        return paths;
    }
    // Calls the claim and waits for its end when it sent a request.
    static void claimAndWait(TarroTaskClaimer& claimer, const WriteDayRecordBox& today, qint64 unsaved = 0)
    {
        // The spy exists before the call, so an end signalled inside autoTarroTask is recorded as
        // well.
        QSignalSpy ended(&claimer, &TarroTaskClaimer::claimEnded);
        claimer.autoTarroTask(today, platform::http::makeCancelToken(), unsaved);
        // Without this check a call that sends nothing would wait out the 10 seconds and fail. A
        // failed ASSERT_TRUE leaves just this helper; the calling test goes on.
        if (claimer.isBusy())
            ASSERT_TRUE(ended.wait(10000));
        EXPECT_FALSE(claimer.isBusy());
    }
    void claimAndWait(const WriteDayRecordBox& today, qint64 unsaved = 0) { claimAndWait(claimer, today, unsaved); }
    QString shownToast() const
    {
        // A last toast that is no longer showing counts as none, so an empty string means that
        // nothing is on screen.
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast->entry()->text() : QString();
    }

    // useFeedback is built from feedback, so the order matters: members are constructed from top
    // to bottom and destroyed in reverse.
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
    TarroTaskClaimer claimer;
};

// The first rows pin the limits of task one: 2000 characters are enough, but the time has to
// exceed 15 minutes. Stored are 15 × 60,000 = 900,000 ms; with 0 ms unsaved nothing is claimed,
// with 1 ms the sum is 900,001 and the claim goes out.
TEST_F(TarroTaskClaimerTest, ASaveClaimsTheLowestFinishedTaskOnlyWhenTheServerConfirms)
{
    struct Row {
        const char* name;
        qint64 chars, gangChars, activeMs, unsavedMs;
        QList<int> flags;
        bool autoGetTask;
        FakeAnswer answer;
        int claimed; // the task asked for, 0 for no request
        QList<qint64> stored;
        QString toast;
    };
    // The msg of a confirmed claim is the text the toast shows. Status 200 alone does not confirm:
    // the row with code 0 has it too.
    const FakeAnswer ok(200, R"({"code":"1","msg":"领取成功，鱼粮+1g"})");
    const Row rows[] = {
        {"2000 characters and exactly 15 minutes: not yet", 2000, 0, 15 * kMinute, 0, {}, true, ok, 0,
         {0, 0, 0, 0, 0}, {}},
        {"a millisecond of unsaved time makes it more than 15 minutes", 2000, 0, 15 * kMinute, 1, {}, true, ok, 1,
         {1, 0, 0, 0, 0}, u"领取成功，鱼粮+1g"_s},
        {"1500 chapter and 500 outline characters count as 2000", 1500, 500, 16 * kMinute, 0, {}, true, ok, 1,
         {1, 0, 0, 0, 0}, u"领取成功，鱼粮+1g"_s},
        {"1999 characters: not yet", 1999, 0, 80 * kMinute, 0, {}, true, ok, 0, {0, 0, 0, 0, 0}, {}},
        {"all five finished: the first only", 12000, 0, 80 * kMinute, 0, {}, true, ok, 1, {1, 0, 0, 0, 0},
         u"领取成功，鱼粮+1g"_s},
        {"tasks one and two claimed: the third", 12000, 0, 80 * kMinute, 0, {1, 2}, true, ok, 3, {1, 1, 1, 0, 0},
         u"领取成功，鱼粮+1g"_s},
        {"everything claimed: nothing", 12000, 0, 80 * kMinute, 0, {1, 2, 3, 4, 5}, true, ok, 0, {1, 1, 1, 1, 1}, {}},
        {"the automatic claim switched off: no request, no flag", 12000, 0, 80 * kMinute, 0, {}, false, ok, 0,
         {0, 0, 0, 0, 0}, {}},
        {"the server refuses (code 0): nothing stored, no toast", 2000, 0, 16 * kMinute, 0, {}, true,
         FakeAnswer(200, R"({"code":"0","msg":"今日已领取"})"), 1, {0, 0, 0, 0, 0}, {}},
        {"the server fails (status 500): nothing stored, no toast", 2000, 0, 16 * kMinute, 0, {}, true,
         FakeAnswer(500, "oops"), 1, {0, 0, 0, 0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A toast still showing from the previous row would be read as this row's.
        if (auto last = RvToast::lastToast())
            last->dismiss();
        feedback.events.clear();
        const int before = int(fake.requests().size());
        // With a shared claimer the refusal in the code 0 row would keep the status 500 row from
        // asking for task one.
        TarroTaskClaimer fresh;
        // The setting is stored, so it is written for each row; otherwise the row that switches it
        // off would silence the rows after it.
        ASSERT_TRUE(RvSpUtil::setBool(FunctionSettingController::kAutoGetTask, row.autoGetTask).ok());
        if (row.claimed)
            fake.on("POST", kClaimPath.arg(row.claimed), row.answer);
        const WriteDayRecordBox today = storeToday(row.chars, row.gangChars, row.activeMs, row.flags);
        claimAndWait(fresh, today, row.unsavedMs);
        EXPECT_EQ(claimPaths(before), row.claimed ? QStringList{kClaimPath.arg(row.claimed)} : QStringList{});
        EXPECT_EQ(flagsOf(must(WriteDayRecordDao::getTodayBox())), row.stored);
        EXPECT_EQ(shownToast(), row.toast);
        EXPECT_TRUE(feedback.toasts().isEmpty()) << "the pipeline shows no error toast for the automatic claim";
    }
}

// All five tasks are finished from the start, so which one is asked for depends on the stored
// flags and the remembered refusals alone.
TEST_F(TarroTaskClaimerTest, OneTaskPerSaveEachAfterTheLastAnswerAndRefusalsAreNotRetried)
{
    // The delay keeps the first request open while the lines below store more characters and call
    // the claimer again.
    fake.on("POST", kClaimPath.arg(1), FakeAnswer(200, R"({"code":"1","msg":"ok"})").withDelay(200));
    fake.on("POST", kClaimPath.arg(2), FakeAnswer(200, R"({"code":"0","msg":"no"})"));
    fake.on("POST", kClaimPath.arg(3), FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    storeToday(12000, 0, 80 * kMinute);

    QSignalSpy ended(&claimer, &TarroTaskClaimer::claimEnded);
    claimer.autoTarroTask(must(WriteDayRecordDao::getTodayBox()), platform::http::makeCancelToken(), 0);
    ASSERT_TRUE(claimer.isBusy());
    // Saves while the request runs claim nothing more; the typing they stored stays.
    must(WriteDayRecordDao::addCharCount(300, 250));
    claimer.autoTarroTask(must(WriteDayRecordDao::getTodayBox()), platform::http::makeCancelToken(), 0);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(claimPaths().size(), 1);
    WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.hasGetTask1, 1);
    EXPECT_EQ(today.writeCharCount, 12300) << "characters typed while the claim ran survive the flag's store";
    EXPECT_EQ(today.writeTextCount, 250);

    // The flag of task two stays 0 after the refusal, so nothing in the record stops a second
    // attempt; the claimer's own memory has to.
    claimAndWait(today); // task two, refused
    claimAndWait(must(WriteDayRecordDao::getTodayBox())); // task three: two is not tried again
    claimAndWait(must(WriteDayRecordDao::getTodayBox())); // task four (the fallback answers code 1)
    EXPECT_EQ(claimPaths(), QStringList({kClaimPath.arg(1), kClaimPath.arg(2), kClaimPath.arg(3), kClaimPath.arg(4)}));
    EXPECT_EQ(flagsOf(must(WriteDayRecordDao::getTodayBox())), QList<qint64>({1, 0, 1, 1, 0}));

    // A new day forgets the refusals of the old one.
    ctx.advanceMillis(24 * 60 * kMinute);
    WriteDayRecordBox tomorrow = storeToday(2000, 0, 16 * kMinute);
    EXPECT_EQ(claimer.taskToClaim(tomorrow, 0), 1);
    tomorrow.writeCharCount = 4000;
    tomorrow.realWriteDuration = 31 * kMinute;
    tomorrow.hasGetTask1 = 1;
    // This is the proof that the refusal is forgotten: task two was refused the day before and is
    // chosen again. The changed fields are not stored, since taskToClaim judges the record it is
    // given and sends no request.
    EXPECT_EQ(claimer.taskToClaim(tomorrow, 0), 2);
}

TEST_F(TarroTaskClaimerTest, ACancelledClaimFreesTheNextSaveAndStoresNothing)
{
    fake.on("POST", kClaimPath.arg(1), FakeAnswer::hang());
    const WriteDayRecordBox today = storeToday(2000, 0, 16 * kMinute);
    auto token = platform::http::makeCancelToken();
    QSignalSpy ended(&claimer, &TarroTaskClaimer::claimEnded);
    claimer.autoTarroTask(today, token, 0);
    // Cancelling has to hit a request that has reached the server; it is also the first of the two
    // paths counted at the end.
    ASSERT_TRUE(fake.waitForRequests(1));
    ASSERT_TRUE(claimer.isBusy());
    token->cancel(u"editor closed"_s);
    // No event loop runs between cancel and these checks, so the claimer has to be free and
    // claimEnded emitted by the time cancel returns.
    EXPECT_FALSE(claimer.isBusy());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(1).toBool(), false);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 0);

    // The next save claims the same task again; an already cancelled token sends nothing.
    claimer.autoTarroTask(today, token, 0);
    EXPECT_FALSE(claimer.isBusy());
    fake.on("POST", kClaimPath.arg(1), FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    // claimAndWait makes a new token; the old one stays cancelled.
    claimAndWait(today);
    EXPECT_EQ(claimPaths().size(), 2);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 1);
}

} // namespace
