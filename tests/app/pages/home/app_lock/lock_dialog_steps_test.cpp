/*
 * Runs the step logic of the lock dialog without widgets: codes and link presses go in, and the
 * texts, the colour flag and the pad's next action are compared with tables. Setting a code takes
 * two equal entries and stores it only at the second, while verifying compares each entry with the
 * stored code. The steps of a row share one LockDialogSteps object, so each depends on the state
 * its predecessors left. A damaged stored code is a case of its own, in which no entry succeeds
 * and no wait builds up.
 */
#include "app/pages/home/app_lock/lock_dialog_steps.h"

#include "app/pages/home/app_lock/app_lock_back_off.h"
#include "app/utils/write_sp_util.h"
#include "app_lock_fixture.h"

namespace {

using Input = LockDialogSteps::Input;

class LockDialogStepsTest : public AppLockFixture {};

TEST_F(LockDialogStepsTest, TitlesAndFirstMessages)
{
    struct Row {
        LockKind kind;
        LockAction action;
        const char* title;
        const char* message;
    };
    // Both kinds share the title for closing the lock. Only the PIN kind opens with a prompt; a
    // gesture dialog starts with an empty message.
    const Row rows[] = {
        {LockKind::gesture, LockAction::setting, "设置手势密码", ""},
        {LockKind::gesture, LockAction::verifyStart, "验证手势密码", ""},
        {LockKind::gesture, LockAction::verifyClose, "关闭应用锁", ""},
        {LockKind::number, LockAction::setting, "设置数字密码", "请输入6位数密码"},
        {LockKind::number, LockAction::verifyStart, "验证数字密码", "请输入6位数密码"},
        {LockKind::number, LockAction::verifyClose, "关闭应用锁", "请输入6位数密码"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const LockDialogSteps steps(row.kind, row.action);
        EXPECT_EQ(steps.title(), row.title);
        EXPECT_EQ(steps.message(), row.message);
        EXPECT_TRUE(steps.hint().isEmpty());
        EXPECT_TRUE(steps.link().isEmpty());
    }
}

TEST_F(LockDialogStepsTest, EachCodeOrLinkLeadsToItsTextsAndPadAction)
{
    struct Step {
        // The word relink is a marker the loop looks for, so it can't be used as a code in a row.
        QString input; // a code, or "relink" for the link
        QString message;
        QString hint;
        QString link;
        Input pad;
        // Both flags default to false, so a row names them only when they matter: a trailing true
        // means success, and false, true means a message in red without success.
        bool succeeded = false;
        bool error = false;
    };
    struct Row {
        const char* what;
        LockKind kind;
        LockAction action;
        QString stored; // the code stored before, empty for none
        QList<Step> steps;
        QString storedAfter; // the code the store then takes, empty for none
    };
    const QString ask = "继续输入第二次手势", forgot = "忘记之前的手势？", relink = "重新设置";
    const QString again = "请再次输入以确认", forgotPin = "忘记之前的密码？", first = "请输入6位数密码";
    // The limit is 4 dots: 012 is refused and 0125 accepted. Length is judged before the code, so
    // a short drawing gets this text when unlocking too, and not the wrong-code one.
    const QString shortMsg = "至少连续绘制4个点哦";
    // A second entry that differs does not replace the first: after 123456 and 654321, entering
    // 123456 succeeds. Only the link drops the first entry, and pressed before there is one it
    // leaves the pad as it is. The kinds also report a wrong code differently: a gesture through
    // the pad's showError with the error flag off, a PIN through the flag with the field cleared.
    const Row rows[] = {
        {"gesture set: two equal drawings",
         LockKind::gesture, LockAction::setting, {},
         {{"0125", ask, forgot, relink, Input::clearLater},
          {"0125", "手势验证正确", forgot, relink, Input::keep, true}},
         "0125"},
        {"gesture set: a different second drawing, then a third equal to the first stores the first",
         LockKind::gesture, LockAction::setting, {},
         {{"0125", ask, forgot, relink, Input::clearLater},
          {"3456", "两次绘制不一致，请重绘", forgot, relink, Input::showError},
          {"0125", "手势验证正确", forgot, relink, Input::keep, true}},
         "0125"},
        {"gesture set: fewer than 4 dots are refused first and second",
         LockKind::gesture, LockAction::setting, {},
         {{"", shortMsg, "", "", Input::showError},
          {"012", shortMsg, "", "", Input::showError},
          {"0125", ask, forgot, relink, Input::clearLater},
          {"01", shortMsg, forgot, relink, Input::showError},
          {"0125", "手势验证正确", forgot, relink, Input::keep, true}},
         "0125"},
        {"gesture set: the link forgets the first drawing",
         LockKind::gesture, LockAction::setting, {},
         {{"relink", "", "", "", Input::keep},
          {"0125", ask, forgot, relink, Input::clearLater},
          {"relink", "", "", "", Input::clear},
          {"3456", ask, forgot, relink, Input::clearLater},
          {"3456", "手势验证正确", forgot, relink, Input::keep, true}},
         "3456"},
        {"gesture unlock: wrong, too short, then right",
         LockKind::gesture, LockAction::verifyStart, "0125",
         {{"3456", "手势验证错误", "", "", Input::showError},
          {"012", shortMsg, "", "", Input::showError},
          {"0125", "手势验证正确", "", "", Input::keep, true}},
         "0125"},
        {"gesture close: the drawing the other way round is another code",
         LockKind::gesture, LockAction::verifyClose, "0125",
         {{"5210", "手势验证错误", "", "", Input::showError},
          {"0125", "手势验证正确", "", "", Input::keep, true}},
         "0125"},
        {"PIN set: two equal entries",
         LockKind::number, LockAction::setting, {},
         {{"123456", again, forgotPin, relink, Input::clear},
          {"123456", "设置成功", forgotPin, relink, Input::keep, true}},
         "123456"},
        {"PIN set: a different second entry keeps the first for the next try",
         LockKind::number, LockAction::setting, {},
         {{"123456", again, forgotPin, relink, Input::clear},
          {"654321", "两次输入不一致，请重试", forgotPin, relink, Input::clear},
          {"123456", "设置成功", forgotPin, relink, Input::keep, true}},
         "123456"},
        {"PIN set: letters are a code like digits",
         LockKind::number, LockAction::setting, {},
         {{"abc12Z", again, forgotPin, relink, Input::clear},
          {"abc12Z", "设置成功", forgotPin, relink, Input::keep, true}},
         "abc12Z"},
        {"PIN set: the link forgets the first entry",
         LockKind::number, LockAction::setting, {},
         {{"123456", again, forgotPin, relink, Input::clear},
          {"relink", first, "", "", Input::clear},
          {"000000", again, forgotPin, relink, Input::clear},
          {"000000", "设置成功", forgotPin, relink, Input::keep, true}},
         "000000"},
        {"PIN unlock: wrong in red, then right",
         LockKind::number, LockAction::verifyStart, "123456",
         {{"123457", "密码错误", "", "", Input::clear, false, true},
          {"123456", "验证成功", "", "", Input::keep, true}},
         "123456"},
        {"PIN close: letters against digits",
         LockKind::number, LockAction::verifyClose, "123456",
         {{"abcdef", "密码错误", "", "", Input::clear, false, true},
          {"123456", "验证成功", "", "", Input::keep, true}},
         "123456"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one store, so each puts it into its own starting state; a code left by
        // the row before would break the check that nothing is stored yet. This comes before the
        // steps are built, since their first message can depend on the stored value.
        ASSERT_TRUE(row.stored.isEmpty() ? AppLockCode::clear().ok() : AppLockCode::set(row.stored).ok());
        LockDialogSteps steps(row.kind, row.action);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.input.toStdString());
            const auto outcome = step.input == "relink" ? steps.relink() : steps.complete(step.input);
            EXPECT_EQ(steps.message(), step.message);
            EXPECT_EQ(steps.hint(), step.hint);
            EXPECT_EQ(steps.link(), step.link);
            EXPECT_EQ(steps.messageIsError(), step.error);
            EXPECT_EQ(outcome, (LockDialogSteps::Outcome{step.pad, step.succeeded}));
            // A dialog left after the first entry must not leave a lock behind that the user never
            // confirmed.
            if (row.action == LockAction::setting && !step.succeeded)
                EXPECT_FALSE(AppLockCode::isSet()) << "nothing is stored before the confirmation";
        }
        // Each row ends with a success, so a lock is set at the end of each. For the closing rows
        // this shows that the steps only verify: the stored code is still there afterwards, and
        // removing it is not their work.
        EXPECT_TRUE(AppLockCode::verify(row.storedAfter));
        EXPECT_TRUE(AppLockCode::isSet());
    }
}

TEST_F(LockDialogStepsTest, VerifyingWithNoStoredCodeNeverSucceeds)
{
    ASSERT_TRUE(AppLockCode::clear().ok());
    LockDialogSteps steps(LockKind::number, LockAction::verifyStart);
    // The null string matters as much as the real code: it must not pass as equal to a stored code
    // that is absent.
    for (const QString code : {QString("123456"), QString()}) {
        const auto outcome = steps.complete(code);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(steps.message(), "密码错误");
    }
}

// A stored code whose hashed form is damaged (an edited iteration count, say) opens with no code:
// the lock says so from the start, in red, with the way out, and no attempt counts as wrong.
TEST_F(LockDialogStepsTest, ADamagedStoredCodeIsToldAndNeverCountsAsWrong)
{
    // Only the second of the four parts, the iteration count, is replaced. The value is written
    // with setAppLockPwd because AppLockCode::set would hash the text and store a sound code.
    const QStringList parts = AppLockCode::hash("123456").split('$');
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringList{parts[0], "2147483647", parts[2], parts[3]}.join('$')).ok());
    for (LockAction action : {LockAction::verifyStart, LockAction::verifyClose}) {
        LockDialogSteps steps(LockKind::number, action);
        // Checked before any entry is made, so the damage is already found when the steps are
        // built.
        EXPECT_TRUE(steps.message().startsWith("应用锁数据已损坏")) << steps.message().toStdString();
        EXPECT_TRUE(steps.message().contains("关闭窗口"));
        EXPECT_TRUE(steps.messageIsError());
        // Goes two entries past the free tries. Had they been counted as wrong, a wait would now
        // be running, and it could not have run out unnoticed because the test clock stands still.
        // Even 123456, the code the value was made from, is refused.
        for (int i = 0; i < AppLockBackOff::kFreeTries + 2; ++i) {
            EXPECT_FALSE(steps.complete("123456").succeeded);
            EXPECT_TRUE(steps.message().startsWith("应用锁数据已损坏"));
        }
        EXPECT_EQ(AppLockBackOff::remainingMs(), 0) << "no wait: nothing was compared";
    }
    // Setting a code compares the second entry with the first and not with the store, so it starts
    // with its usual prompt in spite of the damaged value.
    LockDialogSteps setting(LockKind::number, LockAction::setting);
    EXPECT_EQ(setting.message(), "请输入6位数密码");
}

} // namespace
