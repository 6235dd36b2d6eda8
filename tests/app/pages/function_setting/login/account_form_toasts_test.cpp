// What each account form says to input it refuses, and that it then sends nothing.
#include "account_screen_fixture.h"

#include "app/pages/function_setting/login/email_login_controller.h"
#include "app/pages/function_setting/login/email_register_controller.h"
#include "app/pages/function_setting/login/login_controller.h"
#include "app/pages/function_setting/login/reset_pwd_controller.h"

using namespace Qt::StringLiterals;

namespace {

// Shared by the choice page, the e-mail login and the registration forms, which all check consent
// before any field.
const QString kConsent = QStringLiteral("请您先勾选并同意隐私政策再登录");

// Selects the controller and the method that a row drives. The two code actions use the
// registration and reset controllers, but call sendEmail() instead of submitting the form.
enum class Action { choiceEmail, choiceScan, emailLogin, registerUser, registerCode, reset, resetCode };

// One attempt with a form. A row expects either a toast or a request, and an empty toast selects
// the second. Fields that the chosen form lacks are left empty and never set.
struct Row {
    const char* what;
    Action action;
    bool consent;
    const char* email;
    const char* pwd;
    const char* confirm;
    const char* code;
    QString toast;     // empty: the request leaves
    // Given without the leading "/Orvex/", which the comparison adds.
    const char* path;  // the request that leaves, when toast is empty
};

using AccountFormToastsTest = AccountScreenTest;

TEST_F(AccountFormToastsTest, EachRefusalShowsItsFirstFailingCheckAndSendsNothing)
{
    // Many rows break several rules at once, so the toast shows which check comes first.
    // Registration goes through consent, e-mail, password, confirmation, equality and code: "pw"
    // against "pW" with an empty code reports the difference. It submits "not-an-address"
    // unchecked, while its code request insists on the format. The reset form never asks for
    // consent.
    const Row rows[] = {
        {"login choice: e-mail without consent", Action::choiceEmail, false, "", "", "", "", kConsent, nullptr},
        {"login choice: QR without consent", Action::choiceScan, false, "", "", "", "", kConsent, nullptr},
        {"e-mail login: consent first", Action::emailLogin, false, "", "", "", "", kConsent, nullptr},
        {"e-mail login: no e-mail", Action::emailLogin, true, "", "pw", "", "", u"请输入登录邮箱"_s, nullptr},
        {"e-mail login: leading space", Action::emailLogin, true, " a@example.cn", "pw", "", "", u"邮箱格式不正确"_s, nullptr},
        {"e-mail login: one-letter top label", Action::emailLogin, true, "a@example.c", "pw", "", "", u"邮箱格式不正确"_s, nullptr},
        {"e-mail login: no password", Action::emailLogin, true, "a@example.cn", "", "", "", u"请输入登录密码"_s, nullptr},
        {"registration: consent first", Action::registerUser, false, "", "", "", "", kConsent, nullptr},
        {"registration: no e-mail", Action::registerUser, true, "", "pw", "pw", "1234", u"请输入邮箱"_s, nullptr},
        {"registration: no password", Action::registerUser, true, "a@example.cn", "", "pw", "1234", u"请输入密码"_s, nullptr},
        {"registration: no confirmation", Action::registerUser, true, "a@example.cn", "pw", "", "1234", u"请再次输入密码"_s, nullptr},
        {"registration: passwords differ, before the empty code", Action::registerUser, true, "a@example.cn", "pw", "pW", "",
         u"两次输入的密码不一致"_s, nullptr},
        {"registration: no code", Action::registerUser, true, "a@example.cn", "pw", "pw", "", u"请输入验证码"_s, nullptr},
        {"registration: the address format is not its check", Action::registerUser, true, "not-an-address", "pw", "pw",
         "1234", QString(), "v1/vipUserWriter/registerUser"},
        {"registration code: consent first", Action::registerCode, false, "a@example.cn", "", "", "", kConsent, nullptr},
        {"registration code: no e-mail", Action::registerCode, true, "", "", "", "", u"请输入邮箱"_s, nullptr},
        {"registration code: bad address", Action::registerCode, true, "a@example", "", "", "", u"邮箱格式不正确"_s, nullptr},
        {"registration code: sent", Action::registerCode, true, "a@example.cn", "", "", "", QString(),
         "v1/verifyCodeWriter/sendVerifyCode"},
        {"reset: no consent asked, no e-mail", Action::reset, false, "", "pw", "", "1234", u"请输入邮箱"_s, nullptr},
        {"reset: no password", Action::reset, false, "a@example.cn", "", "", "1234", u"请输入密码"_s, nullptr},
        {"reset: no code", Action::reset, false, "a@example.cn", "pw", "", "", u"请输入验证码"_s, nullptr},
        {"reset: sent without consent", Action::reset, false, "a@example.cn", "pw", "", "1234", QString(),
         "v1/vipUserWriter/resetPwd"},
        {"reset code: bad address", Action::resetCode, false, "a@[1.2.3.4", "", "", "", u"邮箱格式不正确"_s, nullptr},
        {"reset code: sent without consent", Action::resetCode, false, "a@[1.2.3.4]", "", "", "", QString(),
         "v1/verifyCodeWriter/sendVerifyCode"},
    };
    // Every request is refused by the server, so nothing is stored and no page closes.
    fake.setFallback({200, R"({"code":"0","msg":"refused"})"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Consent is a stored setting and would carry over from the row before, so each row writes
        // its own before its controller starts.
        ASSERT_TRUE(AccountUtils::setAgreePrivacy(row.consent).ok());
        // Neighbouring rows often expect the same text. A toast left from the previous row would
        // satisfy the check even if this row showed none.
        dismissToast();
        // Requests pile up over the whole table, so a row that sends is measured against the count
        // at its own start.
        const qsizetype before = fake.requests().size();
        const auto set = [](RvTextEditingController* field, const char* text) { field->setText(QString::fromUtf8(text)); };
        switch (row.action) {
        case Action::choiceEmail:
        case Action::choiceScan: {
            // Each controller lives only inside its case block, so every row begins with empty
            // fields and no state from the row before.
            LoginController c;
            c.start();
            row.action == Action::choiceEmail ? c.onEmailLogin() : c.onScanLogin();
            EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "no notice before the consent";
            break;
        }
        case Action::emailLogin: {
            EmailLoginController c(context.settings);
            c.start();
            set(c.emailController(), row.email);
            set(c.pwdController(), row.pwd);
            c.onEmailLogin();
            // This holds for the refused rows, and every e-mail login row in the table is one.
            EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "no notice for refused input";
            break;
        }
        case Action::registerUser:
        case Action::registerCode: {
            EmailRegisterController c(context.settings);
            c.start();
            set(c.emailController(), row.email);
            set(c.pwdController(), row.pwd);
            set(c.confirmController(), row.confirm);
            set(c.codeController(), row.code);
            // The same filled form serves both actions, which is how the table shows that the two
            // have different checks.
            row.action == Action::registerUser ? c.registerUser() : c.sendEmail();
            break;
        }
        case Action::reset:
        case Action::resetCode: {
            ResetPwdController c;
            c.start();
            set(c.emailController(), row.email);
            set(c.pwdController(), row.pwd);
            set(c.codeController(), row.code);
            row.action == Action::reset ? c.resetPwd() : c.sendEmail();
            break;
        }
        }
        if (!row.toast.isEmpty()) {
            EXPECT_EQ(shownToast(), row.toast);
            EXPECT_TRUE(noRequestRunning()) << "refused input sends nothing";
        } else {
            // Asserted, because the next line reads the last request and would otherwise look at
            // one from an earlier row.
            ASSERT_TRUE(fake.waitForRequests(int(before) + 1));
            EXPECT_EQ(fake.requests().last().path, QStringLiteral("/Orvex/") + QLatin1String(row.path));
            // The request has to end within its own row, or the next refused row would find it
            // still running and fail.
            ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
        }
        // Neither a refusal in the form nor one from the server may open or close a page.
        EXPECT_EQ(stack(), QStringList{QStringLiteral("/Page")});
    }
    EXPECT_FALSE(AccountUtils::isLogin());
}

} // namespace
