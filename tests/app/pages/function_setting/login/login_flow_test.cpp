// The e-mail ways in on the real pages: from the login choice to a stored profile and back to the
// opener, registration, and answers that arrive after their page closed.
#include "account_screen_fixture.h"

#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/email_login_controller.h"
#include "app/pages/function_setting/login/email_login_page.h"
#include "app/pages/function_setting/login/email_register_controller.h"
#include "app/pages/function_setting/login/email_register_page.h"
#include "app/pages/function_setting/login/login_page.h"
#include "app/pages/function_setting/login/reset_pwd_page.h"
#include "app/pages/function_setting/user_info/user_info_controller.h"
#include "app/widgets/vn_check_box.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_count_down_button.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/button/rv_underline_button.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

using LoginFlowTest = AccountScreenTest;

// The ASCII head of the password passes through form encoding unchanged, so a search of a raw
// request body for it finds a password sent in clear text. The Chinese tail would be
// percent-encoded there, and it also puts non-ASCII text through the digest.
const QString kPassword = u"s3cret-密码"_s;

// Walks the whole e-mail login with no backup account set: consent on the choice page, the e-mail
// page, the notice, and only then the request. The answer comes from profileAnswer(), so the
// values expected at the end (u-7, 写手, level 3) are the ones written there.
TEST_F(LoginFlowTest, EmailLoginFromTheLoginChoiceStoresTheProfileAndReturnsToTheOpener)
{
    RouteMap::goLoginPage();
    auto* choice = topPage<LoginPage>();
    ASSERT_NE(choice, nullptr);
    saveScreenshot(host.get(), u"account_login_choice"_s);
    host->grab().save(u"/tmp/account_login_choice.png"_s);

    // The consent is given only here. The e-mail page's own box is read further down and must
    // already be checked, which shows that both pages use the stored value and not a state of
    // their own.
    press(choice->consentBox());
    EXPECT_TRUE(AccountUtils::isAgreePrivacy()) << "the box stores the consent";
    press(choice->emailButton());
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/EmailLoginPage"_s})) << "the e-mail page replaces the choice";
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "the choice shows no notice before the e-mail page";

    auto* page = topPage<EmailLoginPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->consentBox()->isChecked()) << "the consent is one value on every page";
    page->controller()->emailController()->setText(u"writer@example.cn"_s);
    page->controller()->pwdController()->setText(kPassword);
    // The answer has to be in place before the notice is confirmed, because the request leaves
    // from that step on.
    fake.on("POST", serverPath("vipUserWriter/emailLogin"), profileAnswer());
    host->grab().save(u"/tmp/account_email_login.png"_s);

    press(page->loginButton());
    auto* notice = top<RvConfirmDialog>();
    ASSERT_NE(notice, nullptr) << "without a cloud backup account the notice comes first";
    host->grab().save(u"/tmp/account_email_login_notice.png"_s);
    // The notice must hold the login back and not just appear beside it: nothing may be in flight
    // until the dialog is confirmed.
    EXPECT_TRUE(noRequestRunning());
    confirmTopDialog();

    // The e-mail page took the place of the choice, so closing this one page leads straight to
    // "/Page". Waiting for that also means the answer has been handled before the stored values
    // are read.
    ASSERT_TRUE(waitFor([&] { return stack() == QStringList{u"/Page"_s}; }));
    const auto sent = requestsTo(serverPath("vipUserWriter/emailLogin"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(param(sent[0], u"email"_s), u"writer@example.cn"_s);
    EXPECT_EQ(param(sent[0], u"pwd"_s), StrUtil::md5Crypto(kPassword));
    EXPECT_FALSE(QString::fromUtf8(sent[0].body).contains(u"s3cret"_s)) << "the typed password never leaves";
    EXPECT_EQ(AccountUtils::getUserId(), u"u-7"_s);
    // The way of signing in is stored as a number: 0 for e-mail here, 5 for the QR code in the QR
    // test.
    EXPECT_EQ(AccountUtils::getLoginStyle(), 0);
    EXPECT_EQ(AccountUtils::getLastLoginEmail(), u"writer@example.cn"_s);
    EXPECT_EQ(AccountUtils::getUsername(), u"写手"_s);
    EXPECT_EQ(AccountUtils::getTarroLevel(), 3);
    // The level is kept in two places, the account preferences and the live settings object. A
    // login has to update both, or readers of the settings go on showing the old level.
    EXPECT_EQ(context.settings.tarroLevel(), 3) << "the pet page reads the signed-in level at once";
    EXPECT_EQ(followerCalls, 1);
    EXPECT_TRUE(shownToast().isEmpty()) << "a login shows no toast";
}

// The counterpart of the notice test: with a backup user name and password stored, the login
// request goes out at once. The server then refuses it, which also checks what a failed login
// leaves behind.
TEST_F(LoginFlowTest, WithACloudBackupAccountNoNoticeComesBeforeALogin)
{
    ASSERT_TRUE(AccountUtils::setWebdavUsername(u"dav"_s).ok());
    ASSERT_TRUE(credential_test::setWebdavPwdNow(u"dav-pw"_s).ok());
    ASSERT_TRUE(AccountUtils::isBackupAccountConfig());
    ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
    // The refusal is an HTTP 200 whose body has code "0", so the pipeline must judge the body and
    // not the status.
    fake.setFallback({200, R"({"code":"0","msg":"密码错误"})"});

    navigator->pushNamed(RouteMap::emailLogin);
    auto* page = topPage<EmailLoginPage>();
    ASSERT_NE(page, nullptr);
    page->controller()->emailController()->setText(u"writer@example.cn"_s);
    page->controller()->pwdController()->setText(kPassword);
    QTest::keyClick(page->pwdField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr);
    ASSERT_TRUE(fake.waitForRequests(1)) << "Enter in the password field logs in";
    // The request reaching the server is not the end of it; the toast and the login state may be
    // read only after the client has finished with the answer.
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    // This recorder holds the request pipeline's messages, marked "toast:". Toasts shown by the
    // pages themselves are read with shownToast() instead.
    EXPECT_EQ(feedback.toasts(), QStringList{u"toast:密码错误"_s}) << "the server's refusal is shown by the pipeline";
    EXPECT_FALSE(AccountUtils::isLogin());
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/EmailLoginPage"_s})) << "a refusal keeps the page and its input";
    EXPECT_EQ(page->controller()->pwdController()->text(), kPassword);

    // The QR way from the login choice starts at once as well.
    navigator->pop();
    // The consent stored at the start of the test still holds, so the choice page can be left
    // without touching its box again.
    RouteMap::goLoginPage();
    press(topPage<LoginPage>()->scanButton());
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr);
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/QrCodeLoginPage"_s}));
}

// Covers the prefilled e-mail page and its two ways out: the reset page is pushed on top, while
// registration takes the page's place.
TEST_F(LoginFlowTest, TheEmailPageOffersTheLastEmailWithThePasswordFocused)
{
    ASSERT_TRUE(AccountUtils::setLastLoginEmail(u"last@example.cn"_s).ok());
    // A widget gets keyboard focus only in the active window, so without this the wait for
    // hasFocus() below could run out.
    host->activateWindow();
    navigator->pushNamed(RouteMap::emailLogin);
    auto* page = topPage<EmailLoginPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->emailField()->lineEdit()->text(), u"last@example.cn"_s);
    EXPECT_EQ(page->emailField()->lineEdit()->cursorPosition(), 15);
    ASSERT_TRUE(waitFor([&] { return page->pwdField()->lineEdit()->hasFocus(); }));
    EXPECT_EQ(page->pwdField()->lineEdit()->echoMode(), QLineEdit::Password);

    press(page->forgetButton());
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/EmailLoginPage"_s, u"/ResetPwdPage"_s}));
    auto* reset = topPage<ResetPwdPage>();
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(waitFor([&] { return reset->emailField()->lineEdit()->text() == u"last@example.cn"_s; }));
    host->grab().save(u"/tmp/account_reset_pwd.png"_s);
    // The reset page lay on top of the e-mail page, so this pop uncovers the same page object and
    // the page pointer can still be used.
    navigator->pop();

    press(page->registerButton()->inkWell());
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/EmailRegisterPage"_s})) << "registration replaces the login";
}

// Goes through registration in three parts: a refused address on the code button, the two separate
// password eyes, and a complete form that ends signed in.
TEST_F(LoginFlowTest, RegistrationSendsAMaskedNicknameAndTheDigestThenSignsIn)
{
    ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
    navigator->pushNamed(RouteMap::emailRegister);
    auto* page = topPage<EmailRegisterPage>();
    ASSERT_NE(page, nullptr);
    auto* c = page->controller();

    // The code button starts counting before its checks, so it counts after a refused address too.
    c->emailController()->setText(u"writer@example"_s);
    // "writer@example" has no top-level domain and is refused on the client, so a toast appears
    // and no request is sent, yet the count-down has begun.
    press(page->codeButton()->button());
    EXPECT_EQ(shownToast(), u"邮箱格式不正确"_s);
    EXPECT_TRUE(noRequestRunning());
    ASSERT_TRUE(waitFor([&] { return page->codeButton()->isCounting(); })) << "the count-down runs on";
    EXPECT_EQ(page->codeButton()->text(), u"29"_s);

    // The flag in the state changes with the click, while the field's echo mode follows later and
    // has to be waited for.
    press(page->pwdEye());
    EXPECT_TRUE(c->state.showPwd);
    ASSERT_TRUE(waitFor([&] { return page->pwdField()->lineEdit()->echoMode() == QLineEdit::Normal; }));
    EXPECT_EQ(page->confirmField()->lineEdit()->echoMode(), QLineEdit::Password) << "each eye has its own flag";

    // Mixed case shows that the address is not normalised: it is sent with its capitals, and the
    // nickname is its first two characters plus three stars, "Wr***".
    c->emailController()->setText(u"Writer@Example.cn"_s);
    c->pwdController()->setText(kPassword);
    c->confirmController()->setText(kPassword);
    c->codeController()->setText(u"123456"_s);
    host->grab().save(u"/tmp/account_register.png"_s);
    fake.on("POST", serverPath("vipUserWriter/registerUser"), profileAnswer(u"注册成功"_s));
    press(page->registerButton());
    ASSERT_TRUE(waitFor([&] { return stack() == QStringList{u"/Page"_s}; }));

    const auto sent = requestsTo(serverPath("vipUserWriter/registerUser"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(param(sent[0], u"nickName"_s), u"Wr***"_s) << "public rankings show nicknames: never the address";
    EXPECT_EQ(param(sent[0], u"email"_s), u"Writer@Example.cn"_s);
    EXPECT_EQ(param(sent[0], u"pwd"_s), StrUtil::md5Crypto(kPassword));
    EXPECT_EQ(param(sent[0], u"verifyCode"_s), u"123456"_s);
    EXPECT_TRUE(AccountUtils::isLogin());

    // The user info rows show the registered address as the login e-mail.
    QStringList emailRows;
    // Collecting the values of all matching rows and comparing the whole list also proves that
    // there is exactly one such row.
    for (const auto& row : UserInfoController::rows())
        if (row.kind == UserInfoRow::Kind::loginEmail)
            emailRows << row.value;
    EXPECT_EQ(emailRows, QStringList{u"Writer@Example.cn"_s});
}

// A page that is closed while its login is still running must neither sign the user in nor close
// whatever page is now on top.
TEST_F(LoginFlowTest, AnAnswerThatArrivesAfterItsPageClosedChangesNothing)
{
    ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
    // The 400 ms delay keeps the answer on its way long enough for the page to be popped first.
    fake.on("POST", serverPath("vipUserWriter/emailLogin"), profileAnswer().withDelay(400));
    navigator->pushNamed(RouteMap::emailLogin);
    auto* page = topPage<EmailLoginPage>();
    ASSERT_NE(page, nullptr);
    page->controller()->emailController()->setText(u"writer@example.cn"_s);
    page->controller()->pwdController()->setText(kPassword);
    press(page->loginButton());
    confirmTopDialog();
    // The pop has to come after the request has reached the server; popping earlier would test a
    // login that was never sent.
    ASSERT_TRUE(fake.waitForRequests(1));
    navigator->pop();
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    // Delivers what is still queued once the client is idle. The checks below expect that nothing
    // happened, so they mean something only after late events had their chance.
    QCoreApplication::processEvents();
    EXPECT_FALSE(AccountUtils::isLogin());
    EXPECT_EQ(followerCalls, 0);
    EXPECT_EQ(stack(), QStringList{u"/Page"_s}) << "nothing else was closed";
}

// Uses the controllers without pages. They live on the stack and outlast dispose(), so their
// fields can still be read afterwards; all six must be empty, the address and the code as well as
// the passwords.
TEST_F(LoginFlowTest, ClosingAnAccountPageEmptiesItsFields)
{
    EmailLoginController login(context.settings);
    login.start();
    login.emailController()->setText(u"writer@example.cn"_s);
    login.pwdController()->setText(kPassword);
    EmailRegisterController registration(context.settings);
    registration.start();
    for (auto* field : {registration.emailController(), registration.pwdController(), registration.confirmController(),
                        registration.codeController()})
        field->setText(kPassword);
    login.dispose();
    registration.dispose();
    for (auto* field : {login.emailController(), login.pwdController(), registration.emailController(),
                        registration.pwdController(), registration.confirmController(), registration.codeController()})
        EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(LoginFlowTest, ThePrivacyLinkOpensThePolicyWebPage)
{
    RouteMap::goLoginPage();
    auto* choice = topPage<LoginPage>();
    ASSERT_NE(choice, nullptr);
    RvUnderlineButton* link = nullptr;
    // The link is found by its label, since the page may hold other underlined buttons. If the
    // text is on none of them, link stays null and the test stops before the press.
    for (auto* button : choice->findChildren<RvUnderlineButton*>())
        if (button->label()->text() == AccountWidgets::kPrivacyLink)
            link = button;
    ASSERT_NE(link, nullptr);
    press(link);
    // The opener set by the fixture records the address instead of starting a browser.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(u"https://"_s));
    EXPECT_TRUE(opened[0].contains(u"/Orvex/PennovaPrivacy?darkmode="_s)) << opened[0].toStdString();
}

} // namespace
