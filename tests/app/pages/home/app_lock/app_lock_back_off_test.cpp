/*
 * Checks how wrong lock codes make the next attempt wait. The first two tests feed tables to the
 * pure calculations, the length of the wait and its text; the others enter codes through
 * LockDialogSteps or record them directly, and move `nowMs`, the fixture's clock, instead of
 * sleeping. The count and the wait are stored outside the dialog, so they outlast it and a restart
 * until the right code is entered or the lock is removed.
 */
#include "app/pages/home/app_lock/app_lock_back_off.h"

#include "app/pages/home/app_lock/lock_dialog_steps.h"
#include "app_lock_fixture.h"

namespace {

class AppLockBackOffTest : public AppLockFixture {};

TEST_F(AppLockBackOffTest, TheWaitStartsAtTheFifthWrongCodeAndDoublesUpToFifteenMinutes)
{
    struct Row {
        qint64 wrong;
        qint64 waitSeconds;
    };
    // From the fifth wrong code the wait is 30 s doubled for each further one: the ninth gives 480
    // s, and the tenth would give 960 s but stops at 900 s. The huge count guards against an
    // overflow in the doubling.
    const Row rows[] = {{0, 0}, {1, 0}, {4, 0}, {5, 30}, {6, 60}, {7, 120}, {8, 240}, {9, 480},
                        {10, 900}, {11, 900}, {60, 900}, {1'000'000, 900}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wrong);
        EXPECT_EQ(AppLockBackOff::waitAfter(row.wrong), row.waitSeconds * 1000);
    }
}

TEST_F(AppLockBackOffTest, TheTimeLeftIsShownInSecondsOrMinutes)
{
    struct Row {
        qint64 ms;
        const char* text;
    };
    // Part seconds round up, so 29001 ms reads 30 and 1 ms reads 1, never 0. Minutes start at
    // exactly 60 s; 845 s is 14 minutes and 5 seconds.
    const Row rows[] = {
        {30000, "错误次数过多，请在 30 秒后重试"},
        {29001, "错误次数过多，请在 30 秒后重试"},
        {1, "错误次数过多，请在 1 秒后重试"},
        {60000, "错误次数过多，请在 1 分 0 秒后重试"},
        {845000, "错误次数过多，请在 14 分 5 秒后重试"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AppLockBackOff::waitText(row.ms), row.text);
}

TEST_F(AppLockBackOffTest, WrongCodesWaitAcrossARestartAndTheRightCodeForgetsThem)
{
    ASSERT_TRUE(AppLockCode::set(QStringLiteral("123456")).ok());
    auto steps = std::make_unique<LockDialogSteps>(LockKind::number, LockAction::verifyStart);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        steps->complete(QStringLiteral("000000"));
        EXPECT_EQ(steps->message(), "密码错误");
        EXPECT_EQ(AppLockBackOff::remainingMs(), 0);
    }
    steps->complete(QStringLiteral("000000"));
    EXPECT_EQ(steps->message(), "错误次数过多，请在 30 秒后重试");
    EXPECT_TRUE(steps->messageIsError());
    EXPECT_EQ(AppLockBackOff::remainingMs(), 30000);

    // The program starts again ten seconds later: the count and the wait are still there.
    nowMs += 10000;
    restart();
    // Opened for the other lock kind: the wait belongs to the lock, not to the dialog that caused
    // it.
    steps = std::make_unique<LockDialogSteps>(LockKind::gesture, LockAction::verifyStart);
    EXPECT_EQ(steps->message(), "错误次数过多，请在 20 秒后重试") << "a new dialog opens waiting";
    const auto refused = steps->complete(QStringLiteral("123456"));
    EXPECT_FALSE(refused.succeeded) << "even the right code waits";
    EXPECT_EQ(refused.input, LockDialogSteps::Input::showError);
    EXPECT_EQ(steps->message(), "错误次数过多，请在 20 秒后重试");

    nowMs += 20000;
    EXPECT_FALSE(steps->refreshWait());
    EXPECT_EQ(steps->message(), "") << "the wait over, the first message is back";
    // The attempt refused during the wait was not counted; otherwise this would be the seventh
    // wrong code and wait 120 s.
    steps->complete(QStringLiteral("9999"));
    EXPECT_EQ(steps->message(), "错误次数过多，请在 1 分 0 秒后重试") << "the sixth wrong code waits twice as long";
    nowMs += 60000;
    restart();
    steps = std::make_unique<LockDialogSteps>(LockKind::gesture, LockAction::verifyStart);
    steps->complete(QStringLiteral("01"));
    EXPECT_EQ(steps->message(), "至少连续绘制4个点哦");
    EXPECT_EQ(AppLockBackOff::remainingMs(), 0) << "a drawing too short is no wrong code";
    // The seventh counted code, hence 120 s; the short drawing before it added nothing.
    steps->complete(QStringLiteral("8888"));
    EXPECT_EQ(AppLockBackOff::remainingMs(), 120000);

    nowMs += 120000;
    steps->refreshWait();
    EXPECT_TRUE(steps->complete(QStringLiteral("123456")).succeeded);
    steps->complete(QStringLiteral("000000"));
    EXPECT_EQ(AppLockBackOff::remainingMs(), 0) << "the right code started the count again";
}

TEST_F(AppLockBackOffTest, AClockSetBackCannotLengthenTheWaitAndSettingACodeNeverWaits)
{
    ASSERT_TRUE(AppLockCode::set(QStringLiteral("1234")).ok());
    for (int i = 0; i < 10; ++i)
        AppLockBackOff::recordWrong();
    EXPECT_EQ(AppLockBackOff::remainingMs(), 15 * 60000);
    // With the clock a day back, the stored end lies more than 24 hours ahead, yet the time left
    // stays at the full 15 minutes.
    nowMs -= 24 * 3600 * 1000;
    EXPECT_EQ(AppLockBackOff::remainingMs(), 15 * 60000);

    LockDialogSteps setting(LockKind::gesture, LockAction::setting);
    // Choosing a code takes two equal entries, and both pass although the wait is still running.
    setting.complete(QStringLiteral("3456"));
    EXPECT_TRUE(setting.complete(QStringLiteral("3456")).succeeded);

    ASSERT_TRUE(AppLockCode::clear().ok());
    EXPECT_EQ(AppLockBackOff::remainingMs(), 0) << "removing the lock forgets the wrong codes";
}

} // namespace
