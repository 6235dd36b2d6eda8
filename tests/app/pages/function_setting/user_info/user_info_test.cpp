// The user info page: its rows per login style, the nickname change, copying the id, signing out
// and deleting the account.
#include "../login/account_screen_fixture.h"

#include "app/pages/function_setting/user_info/user_info_controller.h"
#include "app/pages/function_setting/user_info/user_info_page.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/str_util.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Every test begins signed in with the email style, which shows the most rows; a test that needs
// another style calls signIn again over the same profile.
class UserInfoTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        signIn(0);
    }
    // Writes a fixed profile. Without a style the stored key is removed, not merely left alone,
    // because an earlier call may have set it. A failing ASSERT leaves only this helper, and the
    // calling test goes on.
    static void signIn(std::optional<qint64> style)
    {
        ASSERT_TRUE(AccountUtils::setUserId(u"u-7"_s).ok());
        ASSERT_TRUE(AccountUtils::setUsername(u"写手"_s).ok());
        ASSERT_TRUE(AccountUtils::setUserNo(u"No.1001"_s).ok());
        ASSERT_TRUE(AccountUtils::setRegisterDate(1700000000000LL).ok());
        ASSERT_TRUE(AccountUtils::setLastLoginEmail(u"writer@example.cn"_s).ok());
        ASSERT_TRUE(AccountUtils::setOpenId(u"open"_s).ok());
        ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
        if (style)
            ASSERT_TRUE(AccountUtils::setLoginStyle(*style).ok());
        else
            ASSERT_TRUE(RvSpUtil::remove(AccountUtils::kLoginStyle).ok());
    }
    // Opens the page by its route, as the program does. Callers check the result for null before
    // using it.
    UserInfoPage* openPage()
    {
        RouteMap::goUserInfoPage();
        return topPage<UserInfoPage>();
    }
    // After a sign-out or deletion: the profile is gone, the rest stays.
    void expectSignedOut()
    {
        EXPECT_FALSE(AccountUtils::isLogin());
        // Looks for the keys themselves, since a getter may answer with a default and hide whether
        // the value was removed.
        for (const QString& key : {AccountUtils::kNickName, AccountUtils::kAvatar, AccountUtils::kUserId,
                                   AccountUtils::kUserNo, AccountUtils::kOpenId, AccountUtils::kUnionId})
            EXPECT_FALSE(RvSpUtil::contains(key)) << key.toStdString();
        EXPECT_EQ(AccountUtils::getLastLoginEmail(), u"writer@example.cn"_s) << "offered again at the next login";
        // A missing style reads as 1, so 0 proves that the stored value survived the sign-out.
        EXPECT_EQ(AccountUtils::getLoginStyle(), 0);
        EXPECT_EQ(AccountUtils::getRegisterDate(), 1700000000000LL);
        EXPECT_TRUE(AccountUtils::isAgreePrivacy());
        EXPECT_GE(followerCalls, 1) << "the writing-room connection follows the sign-out";
    }
};

TEST_F(UserInfoTest, RowsFollowTheLoginStyle)
{
    // The expected date comes from the same formatting in local time, so the test does not depend
    // on the time zone of the machine.
    const QString date = StrUtil::formatDatetimeYMD(QDateTime::fromMSecsSinceEpoch(1700000000000LL));
    // 2 and 5 share one text, and so do 1 and a missing style. Only style 0 adds the two email
    // rows.
    const struct {
        std::optional<qint64> style;
        const char* text;
        bool emailRows;
    } rows[] = {
        {0, "邮箱", true}, {1, "QQ", false}, {3, "苹果", false}, {4, "华为", false},
        {5, "扫码", false}, {2, "扫码", false}, {std::nullopt, "QQ", false}, // nothing stored reads as 1
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The last case relies on signIn removing the key: the 2 stored by the case before it
        // would otherwise show "扫码" instead of "QQ".
        signIn(row.style);
        // The list keeps the order of the rows and the map finds a value by its title, so position
        // and content are checked apart.
        QStringList titles;
        QMap<QString, QString> values;
        for (const auto& r : UserInfoController::rows()) {
            titles << r.title;
            values.insert(r.title, r.value);
        }
        // The email style gives eight rows and the others six, as the password and email rows
        // stand between the user ID and the login style.
        QStringList expected{u"昵称"_s, u"用户ID"_s};
        if (row.emailRows)
            expected << u"修改密码"_s << u"登录邮箱"_s;
        expected << u"登录方式"_s << u"用户编号"_s << u"注册日期"_s << u"注销账号"_s;
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(values.value(u"登录方式"_s), QString::fromUtf8(row.text));
        EXPECT_EQ(values.value(u"昵称"_s), u"写手"_s);
        EXPECT_EQ(values.value(u"用户ID"_s), u"u-7"_s);
        EXPECT_EQ(values.value(u"用户编号"_s), u"No.1001"_s);
        EXPECT_EQ(values.value(u"注册日期"_s), date);
        EXPECT_EQ(values.value(u"注销账号"_s), u"注销后无法恢复，谨慎操作"_s);
        if (row.emailRows)
            EXPECT_EQ(values.value(u"登录邮箱"_s), u"writer@example.cn"_s);
    }
    ASSERT_TRUE(AccountUtils::setRegisterDate(0).ok());
    // The last sign-in had no stored style, so the six-row layout applies and index 4 is the
    // registration date: 昵称 0, 用户ID 1, 登录方式 2, 用户编号 3, 注册日期 4. West of Greenwich the expected date
    // is the last day of 1969.
    EXPECT_EQ(UserInfoController::rows().at(4).value,
              StrUtil::formatDatetimeYMD(QDateTime::fromMSecsSinceEpoch(0))) << "0 shows the local date of the epoch";
}

TEST_F(UserInfoTest, ThePageShowsTheRowsOfAQrLoginAndOfAnEmailLogin)
{
    signIn(5);
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->row(UserInfoRow::Kind::changePassword), nullptr);
    EXPECT_EQ(page->row(UserInfoRow::Kind::loginEmail), nullptr);
    host->grab().save(u"/tmp/account_user_info_qr.png"_s);
    // The page is closed so that the email login is shown by a newly opened one.
    navigator->pop();

    signIn(0);
    page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->row(UserInfoRow::Kind::changePassword), nullptr);
    ASSERT_NE(page->row(UserInfoRow::Kind::loginEmail), nullptr);
    QCoreApplication::processEvents();
    host->grab().save(u"/tmp/account_user_info.png"_s);
    press(page->row(UserInfoRow::Kind::changePassword));
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/UserInfo"_s, u"/ResetPwdPage"_s}));
    // Leaves the password page, so that the user info page is on top again for the next press.
    navigator->pop();

    press(page->whyButton()->inkWell());
    auto* why = top<RvMsgDialog>();
    ASSERT_NE(why, nullptr);
    host->grab().save(u"/tmp/account_user_info_why.png"_s);
}

TEST_F(UserInfoTest, CopyingTheUserIdPutsItOnTheClipboard)
{
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    // Cleared first, so that text left from before cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    press(page->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"u-7"_s);
    EXPECT_EQ(shownToast(), u"已复制到剪贴板～"_s);
}

TEST_F(UserInfoTest, ANicknameIsSentAsTypedAndAnEmptyOneKeepsTheDialogOpen)
{
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    press(page->modifyButton());
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->controller()->text(), u"写手"_s) << "pre-filled with the stored nickname";
    host->grab().save(u"/tmp/account_user_info_nickname.png"_s);

    dialog->field()->controller()->setText(QString());
    press(dialog->confirmWell());
    EXPECT_EQ(shownToast(), u"昵称不能为空～"_s);
    // The same pointer as before: the dialog was not closed and opened again.
    ASSERT_EQ(top<RvInputDialog>(), dialog) << "the dialog stays open";
    EXPECT_TRUE(noRequestRunning());

    // The server answers with HTTP status 200 either way; the "code" in the body decides, "1" for
    // accepted and "0" for refused.
    fake.on("POST", serverPath("vipUserWriter/updateNickname"), FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    // Kept to be compared later: a different row object shows that the page has rebuilt its rows
    // after the change.
    auto* shownRow = page->row(UserInfoRow::Kind::nickname);
    dialog->field()->controller()->setText(u"  "_s);
    press(dialog->confirmWell());
    ASSERT_TRUE(waitFor([&] { return shownToast() == u"修改成功！"_s; }));
    const auto sent = requestsTo(serverPath("vipUserWriter/updateNickname"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(param(sent[0], u"nickName"_s), u"  "_s) << "spaces only are accepted as typed";
    EXPECT_EQ(param(sent[0], u"userId"_s), u"u-7"_s);
    // The stored name follows only after the server accepted it, and it is the two spaces, not
    // trimmed.
    EXPECT_EQ(AccountUtils::getUsername(), u"  "_s);
    ASSERT_TRUE(waitFor([&] { return page->row(UserInfoRow::Kind::nickname) != shownRow; })) << "the page shows it again";

    // A refused change keeps the stored nickname.
    fake.on("POST", serverPath("vipUserWriter/updateNickname"), FakeAnswer(200, R"({"code":"0","msg":"昵称含敏感词"})"));
    press(page->modifyButton());
    top<RvInputDialog>()->field()->controller()->setText(u"新名字"_s);
    press(top<RvInputDialog>()->confirmWell());
    // The accepted change is the first request to this path, so the refused one makes two.
    ASSERT_TRUE(waitFor([&] { return requestsTo(serverPath("vipUserWriter/updateNickname")).size() == 2; }));
    // A sent request says nothing about its answer. The nickname is checked only once nothing is
    // running, or it would look unchanged simply because the refusal had not arrived.
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    EXPECT_EQ(AccountUtils::getUsername(), u"  "_s);
    EXPECT_TRUE(feedback.toasts().contains(u"toast:昵称含敏感词"_s));
}

TEST_F(UserInfoTest, SigningOutRemovesTheProfileAndClosesThePage)
{
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    press(page->exitButton());
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // The left button cancels. The user must still be signed in, and the same page button must
    // open the dialog again.
    press(confirm->leftWell());
    EXPECT_TRUE(AccountUtils::isLogin()) << "取消 does nothing";
    press(page->exitButton());
    confirmTopDialog();
    // The page closes some time after the confirmation, so the profile is checked only when the
    // first page alone is left on the stack.
    ASSERT_TRUE(waitFor([&] { return stack() == QStringList{u"/Page"_s}; }));
    expectSignedOut();
    EXPECT_TRUE(fake.requests().isEmpty()) << "signing out tells the server nothing";
}

TEST_F(UserInfoTest, DeletingTheAccount)
{
    // A refusal leaves the user signed in and the page open.
    fake.on("POST", serverPath("vipUserWriter/unregisterAccount"), FakeAnswer(200, R"({"code":"0","msg":"稍后再试"})"));
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    press(page->row(UserInfoRow::Kind::unregister));
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    host->grab().save(u"/tmp/account_user_info_unregister.png"_s);
    confirmTopDialog();
    ASSERT_TRUE(fake.waitForRequests(1));
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    // Lets queued events run first, so that a page about to close would be gone before the stack
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(AccountUtils::isLogin());
    EXPECT_EQ(stack(), (QStringList{u"/Page"_s, u"/UserInfo"_s}));
    EXPECT_EQ(param(fake.requests()[0], u"userId"_s), u"u-7"_s);

    fake.on("POST", serverPath("vipUserWriter/unregisterAccount"), FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    // Pressing the same row again also shows that the page stayed usable after the refusal.
    press(page->row(UserInfoRow::Kind::unregister));
    confirmTopDialog();
    ASSERT_TRUE(waitFor([&] { return stack() == QStringList{u"/Page"_s}; }));
    EXPECT_EQ(shownToast(), u"注销成功！"_s);
    expectSignedOut();
}

} // namespace
