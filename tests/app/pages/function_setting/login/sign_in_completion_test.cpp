/*
 * Checks what SignInCompletion::store() leaves in the preferences and in the live settings after a
 * sign-in by e-mail or QR code, with a full, an empty or an absent profile. One table of cases
 * runs through one loop: each round first puts back the traces of an earlier sign-in, then stores,
 * then compares every value. The preferences are global state, so the fixture opens them in a
 * temporary directory and closes them again after the test.
 */
#include "app/pages/function_setting/login/sign_in_completion.h"

#include "app/config/app_settings.h"

#include "app/utils/account_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SignInCompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    // What an earlier sign-in by another way left behind.
    static void signedInBefore()
    {
        ASSERT_TRUE(AccountUtils::setOpenId(QStringLiteral("open-1")).ok());
        ASSERT_TRUE(AccountUtils::setUnionId(QStringLiteral("union-1")).ok());
        ASSERT_TRUE(AccountUtils::setLastLoginEmail(QStringLiteral("old@example.cn")).ok());
    }
    // The follower holds references to local variables of the test body, which are gone by now, so
    // it is removed before anything else could call it.
    void TearDown() override
    {
        AccountUtils::setUserIdFollower({});
        RvGlobal::reset();
    }
    // Outlives TearDown() as a member, so the directory is deleted only after the preferences have
    // been reset.
    QTemporaryDir prefs;
};

// The last two rows return success and still leave nobody signed in, because the stored user id is
// empty.
TEST_F(SignInCompletionTest, StoresTheProfileOfEachWayIn)
{
    WxAuthLoginEntity full;
    full.userId = QStringLiteral("u-1");
    full.avatar = QStringLiteral("https://127.0.0.1/a.png");
    full.userNo = QStringLiteral("No.9");
    full.nickname = QStringLiteral("写手");
    full.tarroAge = 4;
    full.registerDate = 1700000000000LL;
    // An absent record and a record without fields must give the same result. The typed address
    // starts with a space to show that it is stored untrimmed.
    const struct {
        const char* what;
        std::optional<WxAuthLoginEntity> profile;
        qint64 style;
        std::optional<QString> email;
    } rows[] = {
        {"e-mail, full profile", full, SignInCompletion::kEmailStyle, QStringLiteral(" Typed@Example.cn")},
        {"QR, full profile", full, SignInCompletion::kQrStyle, std::nullopt},
        {"e-mail, answer without a record", std::nullopt, SignInCompletion::kEmailStyle, QStringLiteral("a@example.cn")},
        {"QR, record without fields", WxAuthLoginEntity{}, SignInCompletion::kQrStyle, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Needed in every round: an e-mail row overwrites the address and clears both ids, which
        // the QR row after it expects to find unchanged.
        signedInBefore();
        int followed = 0;
        QString idSeen;
        // The id is read inside the callback, which proves that it was stored before the follower
        // was told.
        AccountUtils::setUserIdFollower([&] {
            ++followed;
            idSeen = AccountUtils::getUserId();
        });
        AppSettings settings;
        ASSERT_TRUE(settings.setTarroLevel(9).ok()) << "the level of the account signed in before";
        // Created after the level was set to 9, so that change is not counted. As 9 differs from
        // both results, 4 and 1, every row must emit the signal exactly once.
        QSignalSpy levelChanges(&settings, &AppSettings::tarroLevelChanged);
        ASSERT_TRUE(SignInCompletion::store(settings, row.profile, row.style, row.email).ok());
        // Missing fields fall back to defaults: empty texts, level 1 and register date 0.
        const WxAuthLoginEntity p = row.profile.value_or(WxAuthLoginEntity{});
        EXPECT_EQ(AccountUtils::getLoginStyle(), row.style);
        EXPECT_EQ(AccountUtils::getUserId(), p.userId.value_or(QString()));
        EXPECT_EQ(AccountUtils::getUserNo(), p.userNo.value_or(QString()));
        EXPECT_EQ(AccountUtils::getUsername(), p.nickname.value_or(QString()));
        EXPECT_EQ(AccountUtils::getAvatar(), p.avatar.value_or(QString()));
        EXPECT_EQ(AccountUtils::getTarroLevel(), p.tarroAge.value_or(1));
        // The level once reached its readers only at the next start: they read the settings.
        EXPECT_EQ(settings.tarroLevel(), p.tarroAge.value_or(1));
        ASSERT_EQ(levelChanges.size(), 1);
        EXPECT_EQ(levelChanges[0][0].toLongLong(), p.tarroAge.value_or(1));
        EXPECT_EQ(AccountUtils::getRegisterDate(), p.registerDate.value_or(0));
        EXPECT_EQ(followed, 1) << "the writing-room connection follows the new id";
        EXPECT_EQ(idSeen, p.userId.value_or(QString()));
        if (row.email) {
            EXPECT_EQ(AccountUtils::getLastLoginEmail(), *row.email) << "kept as typed";
            // The two ids are cleared in different ways: the open id stays as a key with an empty
            // text, while the union id's key is removed.
            EXPECT_TRUE(RvSpUtil::contains(AccountUtils::kOpenId));
            EXPECT_EQ(RvSpUtil::getString(AccountUtils::kOpenId), QString());
            EXPECT_FALSE(RvSpUtil::contains(AccountUtils::kUnionId));
        } else {
            // A QR sign-in brings no address and leaves the address and both ids as they were.
            EXPECT_EQ(AccountUtils::getLastLoginEmail(), QStringLiteral("old@example.cn"));
            EXPECT_EQ(RvSpUtil::getString(AccountUtils::kOpenId), QStringLiteral("open-1"));
            EXPECT_EQ(RvSpUtil::getString(AccountUtils::kUnionId), QStringLiteral("union-1"));
        }
        // An empty stored id is no sign-in.
        EXPECT_EQ(AccountUtils::isLogin(), p.userId.has_value());
    }
}

} // namespace
