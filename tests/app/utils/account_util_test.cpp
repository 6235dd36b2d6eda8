/*
 * Checks the account settings kept in a preferences file and the WebDAV password kept in a
 * credential store. Each test has its own temporary directory for the file and an in-memory
 * credential store that an override puts in place. openPreferences() closes and reopens the file
 * and so stands for a new run of the program; the cached device id is separate and has to be reset
 * by its own call. Password work is answered later: the helpers ending in Now give back the
 * finished result, while the effects of loadSecretsAtStartup() have to be waited for.
 */
#include "app/utils/account_util.h"

#include "app/utils/aliyun_disk_util.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "memory_credential_store.h"
#include "platform/webdav/client.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AccountUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        openPreferences();
        AccountUtils::resetDeviceIdCache();
    }
    void TearDown() override
    {
        // The follower is global and may hold references to locals of the finished test, so it is
        // removed here and cannot be called by the next one.
        AccountUtils::setUserIdFollower({});
        AccountUtils::resetDeviceIdCache();
        RvGlobal::reset();
    }

    // Also called in the middle of a test, after writeStoreFile(), so that the new file is read. A
    // failed assertion in here leaves only this helper; the calling test goes on.
    void openPreferences()
    {
        RvGlobal::reset();
        ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    }
    QString storePath() const { return dir.filePath(RvGlobal::storeFileName()); }
    QString backupPath() const { return dir.filePath(RvGlobal::backupFileName()); }
    // Gives an empty array when the file cannot be opened, so a check that some text is absent
    // also passes for a missing file.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file instead of merging into it. Call openPreferences() afterwards to
    // have the content loaded.
    void writeStoreFile(const QByteArray& json)
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    QTemporaryDir dir;
    MemoryCredentialStore credentials;
    // Declared after the store it refers to, so the override ends before that store is destroyed.
    CredentialStore::Override useMemoryCredentials{credentials};
};

TEST_F(AccountUtilsTest, IsLoginOnlyWithNonEmptyUserId)
{
    EXPECT_FALSE(AccountUtils::isLogin()) << "no user id stored";
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("")).ok());
    EXPECT_FALSE(AccountUtils::isLogin()) << "empty user id: a login that carried no id";
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("u-42")).ok());
    EXPECT_TRUE(AccountUtils::isLogin());
    EXPECT_EQ(AccountUtils::getUserId(), QStringLiteral("u-42"));
}

TEST_F(AccountUtilsTest, SetUserIdLetsTheFollowerSeeTheStoredId)
{
    QString seen;
    // The follower gets no argument and reads the id itself, so seeing the new id proves that the
    // write comes before the call.
    AccountUtils::setUserIdFollower([&] { seen = AccountUtils::getUserId(); });
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("new-user")).ok());
    EXPECT_EQ(seen, QStringLiteral("new-user"));
}

TEST_F(AccountUtilsTest, SignOutLetsTheFollowerSeeThatNoUserIsLeft)
{
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("leaving")).ok());
    int calls = 0;
    // Starts with a non-empty text, so an empty value afterwards can only come from a follower
    // that ran.
    QString seen = QStringLiteral("unset");
    AccountUtils::setUserIdFollower([&] {
        ++calls;
        seen = AccountUtils::getUserId();
    });
    ASSERT_TRUE(AccountUtils::exitLogin().ok());
    EXPECT_EQ(calls, 1) << "the writing-room connection must leave under the old id";
    EXPECT_TRUE(seen.isEmpty()) << "the follower runs after the id is gone";
}

TEST_F(AccountUtilsTest, DeviceIdIsALowerCaseV4UuidMadeOnceAndKeptAcrossRuns)
{
    EXPECT_EQ(AccountUtils::cachedDeviceId(), QString()) << "nothing cached before the first call";
    const QString id = AccountUtils::getDeviceId();
    // The 4 that opens the third group is the version of a random UUID, and the 8, 9, a or b that
    // opens the fourth is its variant. Capital letters do not match.
    static const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(v4.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(AccountUtils::cachedDeviceId(), id);
    EXPECT_EQ(AccountUtils::getDeviceId(), id);

    // A later run: cache empty, preferences read from the file again.
    AccountUtils::resetDeviceIdCache();
    // Reopening alone would not be enough: a filled cache could answer without the file, and
    // nothing would be proved about what was stored.
    openPreferences();
    EXPECT_EQ(AccountUtils::getDeviceId(), id);
}

TEST_F(AccountUtilsTest, StoredDeviceIdIsUsedAsItIs)
{
    // The text is not a UUID, which shows that a stored id is neither checked nor replaced. It is
    // written before the first getDeviceId() call, while the cache is still empty.
    ASSERT_TRUE(RvSpUtil::setString(AccountUtils::kDeviceId, QStringLiteral("kept-id")).ok());
    EXPECT_EQ(AccountUtils::getDeviceId(), QStringLiteral("kept-id"));
}

TEST_F(AccountUtilsTest, GettersGiveTheirDefaultsOnAFreshStore)
{
    // Only the key is passed, so the default for these two lists belongs to the key and not to the
    // caller.
    EXPECT_EQ(AccountUtils::getString(QStringLiteral("sp_opened_tab_ids")), QStringLiteral("0,1,2,3,4"));
    EXPECT_EQ(AccountUtils::getString(QStringLiteral("sp_all_tab_ids")), QStringLiteral("0,1,2,3,4"));
    EXPECT_EQ(AccountUtils::getWebdavUrl(), AccountUtils::kDefaultWebdavUrl);
    EXPECT_TRUE(AccountUtils::getWebdavUrl().endsWith(QStringLiteral("/dav/")));
    EXPECT_EQ(AccountUtils::getThemeId(), QStringLiteral("RV_THEME_CONFIG_ID"));
    EXPECT_EQ(AccountUtils::getLoginStyle(), 1);
    EXPECT_EQ(AccountUtils::getTarroLevel(), 1);
    EXPECT_EQ(AccountUtils::getNightMode(), 0);
    EXPECT_EQ(AccountUtils::getRegisterDate(), 0);
    EXPECT_EQ(AccountUtils::getBackupCloudPanType(), 0);
    EXPECT_FALSE(AccountUtils::isAgreePrivacy());
    // isNull() is stricter than isEmpty(): it tells a text that was never stored from one stored
    // as empty.
    EXPECT_TRUE(AccountUtils::getUserId().isNull());
    EXPECT_TRUE(AccountUtils::getCustomFontName().isNull());
}

TEST_F(AccountUtilsTest, StoredEmptyWebdavUrlStaysEmpty)
{
    // An empty address counts as a stored value. Only a missing key leads to the default address,
    // as in the test above.
    ASSERT_TRUE(AccountUtils::setDavWebdavUrl(QStringLiteral("")).ok());
    EXPECT_TRUE(AccountUtils::getWebdavUrl().isEmpty());
    EXPECT_FALSE(AccountUtils::getWebdavUrl().isNull());
}

TEST_F(AccountUtilsTest, NullRemovesTheOptionalTexts)
{
    ASSERT_TRUE(AccountUtils::setCustomFontName(QStringLiteral("霞鹜文楷")).ok());
    EXPECT_EQ(AccountUtils::getCustomFontName(), QStringLiteral("霞鹜文楷"));
    ASSERT_TRUE(AccountUtils::setCustomFontName(QString()).ok());
    EXPECT_TRUE(AccountUtils::getCustomFontName().isNull());
    // Looks for the key itself: null has to remove the entry, not store an empty text in its
    // place.
    EXPECT_FALSE(RvGlobal::preferences()->contains(AccountUtils::kCustomFontName));

    ASSERT_TRUE(AccountUtils::setUnionId(QStringLiteral("x")).ok());
    ASSERT_TRUE(AccountUtils::setUnionId(QString()).ok());
    EXPECT_FALSE(RvGlobal::preferences()->contains(AccountUtils::kUnionId));
}

TEST_F(AccountUtilsTest, ExitLoginRemovesTheProfileAndKeepsEverythingElse)
{
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("u1")).ok());
    ASSERT_TRUE(AccountUtils::setUsername(QStringLiteral("作者")).ok());
    ASSERT_TRUE(AccountUtils::setAvatar(QStringLiteral("https://example.invalid/a.png")).ok());
    ASSERT_TRUE(AccountUtils::setUserNo(QStringLiteral("1001")).ok());
    // Stored as an empty text on purpose: the key then exists, and signing out has to remove it
    // like those with a value.
    ASSERT_TRUE(AccountUtils::setOpenId(QStringLiteral("")).ok());
    ASSERT_TRUE(AccountUtils::setUnionId(QStringLiteral("un")).ok());
    ASSERT_TRUE(AccountUtils::setLastLoginEmail(QStringLiteral("a@b.c")).ok());
    ASSERT_TRUE(AccountUtils::setLoginStyle(0).ok());
    ASSERT_TRUE(AccountUtils::setRegisterDate(1700000000000).ok());
    ASSERT_TRUE(AccountUtils::setTarroLevel(7).ok());
    ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
    // Made before signing out, so the comparison at the end shows that the id is neither dropped
    // nor renewed.
    const QString deviceId = AccountUtils::getDeviceId();

    EXPECT_TRUE(AccountUtils::exitLogin().ok());

    // Checked by key and not through the getters, because a value merely blanked would look signed
    // out while its entry remained.
    for (const QString& key : {AccountUtils::kUserId, AccountUtils::kNickName, AccountUtils::kAvatar,
                               AccountUtils::kUserNo, AccountUtils::kOpenId, AccountUtils::kUnionId})
        EXPECT_FALSE(RvGlobal::preferences()->contains(key)) << key.toStdString();
    EXPECT_FALSE(AccountUtils::isLogin());
    EXPECT_EQ(AccountUtils::getLastLoginEmail(), QStringLiteral("a@b.c")) << "the e-mail login still pre-fills";
    EXPECT_EQ(AccountUtils::getLoginStyle(), 0);
    EXPECT_EQ(AccountUtils::getRegisterDate(), 1700000000000);
    EXPECT_EQ(AccountUtils::getTarroLevel(), 7);
    EXPECT_TRUE(AccountUtils::isAgreePrivacy());
    EXPECT_EQ(AccountUtils::getDeviceId(), deviceId);
}

TEST_F(AccountUtilsTest, LastBackupTimeIsKeptPerBackupKind)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupWebDav).ok());
    // The key is a fixed text followed by the backup kind, 0 for WebDAV and 1 for the drive.
    // Changing the kind therefore changes which entry the getter and setter use.
    EXPECT_EQ(AccountUtils::spKeyOfLastBackupTimeCloud(), QStringLiteral("sp_key_of_last_backup_time_cloud0"));
    ASSERT_TRUE(AccountUtils::setLastBackupTimeCloud(111).ok());

    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
    EXPECT_EQ(AccountUtils::spKeyOfLastBackupTimeCloud(), QStringLiteral("sp_key_of_last_backup_time_cloud1"));
    // Nothing is stored under the drive's key yet, so the answer is 0 and not the 111 kept for
    // WebDAV.
    EXPECT_EQ(AccountUtils::getLastBackupTimeCloud(), 0) << "the drive never uploaded";
    ASSERT_TRUE(AccountUtils::setLastBackupTimeCloud(222).ok());

    // Back on kind 0 the value is 111 again, so writing 222 under the other key did not touch it.
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupWebDav).ok());
    EXPECT_EQ(AccountUtils::getLastBackupTimeCloud(), 111);
}

// ---- WebDAV password in the credential store ------------------------------------------------

TEST_F(AccountUtilsTest, WebdavPasswordGoesToTheCredentialStoreOnly)
{
    ASSERT_TRUE(credential_test::setWebdavPwdNow(QStringLiteral("s3cret-pw")).ok());
    EXPECT_EQ(credentials.secrets.value(AccountUtils::kWebdavPwd), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(AccountUtils::getWebdavPwd(), QStringLiteral("s3cret-pw"));
    // Saves another setting after the password, so that the file checked next has been written
    // since the password was set.
    ASSERT_TRUE(AccountUtils::setWebdavUsername(QStringLiteral("me")).ok());
    EXPECT_FALSE(bytesOf(storePath()).contains("s3cret-pw"));
    EXPECT_FALSE(RvGlobal::preferences()->contains(AccountUtils::kWebdavPwd));
}

TEST_F(AccountUtilsTest, EmptyWebdavPasswordForgetsIt)
{
    ASSERT_TRUE(credential_test::setWebdavPwdNow(QStringLiteral("pw")).ok());
    // A null password removes the entry from the credential store instead of keeping an empty
    // secret.
    ASSERT_TRUE(credential_test::setWebdavPwdNow(QString()).ok());
    EXPECT_FALSE(credentials.secrets.contains(AccountUtils::kWebdavPwd));
    EXPECT_TRUE(AccountUtils::getWebdavPwd().isEmpty());
}

TEST_F(AccountUtilsTest, APlainPasswordMovesIntoTheCredentialStoreAtStartUp)
{
    // The user name is there as a marker: it shows later that the password was cut out of the
    // backup and the backup not simply emptied.
    writeStoreFile(R"({"sp_key_of_webdav_pwd":"old-plain-pw","sp_key_of_webdav_username":"me"})");
    openPreferences(); // start-up copies the store to the backup, password included
    ASSERT_TRUE(bytesOf(backupPath()).contains("old-plain-pw"));

    AccountUtils::loadSecretsAtStartup();
    ASSERT_TRUE(waitUntil([&] { return credentials.secrets.contains(AccountUtils::kWebdavPwd); }))
        << "moved without anything asking for the password";
    EXPECT_EQ(credentials.secrets.value(AccountUtils::kWebdavPwd), QStringLiteral("old-plain-pw"));
    // The removal may come later than the write to the credential store, so it has a wait of its
    // own. The backup is checked without one: it must be done by the time this file no longer
    // holds the text.
    ASSERT_TRUE(waitUntil([&] { return !bytesOf(storePath()).contains("old-plain-pw"); }));
    EXPECT_FALSE(bytesOf(backupPath()).contains("old-plain-pw"));
    EXPECT_TRUE(bytesOf(backupPath()).contains("sp_key_of_webdav_username")) << "the rest of the backup stays";
    EXPECT_EQ(AccountUtils::getWebdavPwd(), QStringLiteral("old-plain-pw"));
    EXPECT_TRUE(AccountUtils::isWebDavConfigured());
}

TEST_F(AccountUtilsTest, PlainCopyBesideAKeptPasswordIsDropped)
{
    // The two passwords differ so that the result shows which source wins: the kept one stays, and
    // the plain copy is dropped without overwriting it.
    credentials.secrets.insert(AccountUtils::kWebdavPwd, QStringLiteral("kept-pw"));
    writeStoreFile(R"({"sp_key_of_webdav_pwd":"restored-plain"})");
    openPreferences();

    // A read is enough to remove the plain copy; loadSecretsAtStartup() is not called in this
    // test.
    const auto read = credential_test::readWebdavPwdNow();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QStringLiteral("kept-pw"));
    EXPECT_EQ(AccountUtils::getWebdavPwd(), QStringLiteral("kept-pw"));
    EXPECT_FALSE(bytesOf(storePath()).contains("restored-plain"));
    EXPECT_FALSE(bytesOf(backupPath()).contains("restored-plain"));
}

TEST_F(AccountUtilsTest, AStoreThatCannotKeepThePasswordSaysWhyAndNothingIsWrittenInTheClear)
{
    using B = MemoryCredentialStore::Behaviour;
    // Four behaviours lead to three failures, since a missing store and a missing secret service
    // both count as Unavailable.
    const struct {
        const char* name;
        B behaviour;
        CredentialStore::Failure failure;
    } rows[] = {
        {"no credential store installed", B::Unreachable, CredentialStore::Failure::Unavailable},
        {"no secret service on the session bus", B::NoSecretService, CredentialStore::Failure::Unavailable},
        {"the store refuses access", B::Refuses, CredentialStore::Failure::Refused},
        {"the store never answers", B::NeverAnswers, CredentialStore::Failure::NoAnswer},
    };
    // Keeps the row whose store never answers short; that row can only end by running into this
    // limit.
    credentials.setAnswerTimeoutMs(100);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Comes before the behaviour is set, so that the row starts from a fresh store and then
        // gets its own behaviour.
        credentials.reset();
        credentials.behaviour = row.behaviour;
        const auto status = credential_test::setWebdavPwdNow(QStringLiteral("never-plain"));
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), CredentialStore::failureText(row.failure, CredentialStore::Operation::Save));
        EXPECT_FALSE(bytesOf(storePath()).contains("never-plain"));
        // A password that could not be saved is not held in memory as if it had been.
        EXPECT_TRUE(AccountUtils::getWebdavPwd().isEmpty());

        // The text depends on the operation as well as the failure, so the read is checked
        // separately from the save.
        const auto read = credential_test::readWebdavPwdNow();
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), CredentialStore::failureText(row.failure, CredentialStore::Operation::Read));
    }
}

TEST_F(AccountUtilsTest, WithoutACredentialStoreAnOldPlainPasswordIsKeptNotLost)
{
    writeStoreFile(R"({"sp_key_of_webdav_pwd":"old-plain-pw"})");
    openPreferences();
    // Has to come before the start-up call, which would otherwise move the password away.
    credentials.setAvailable(false);
    AccountUtils::loadSecretsAtStartup();
    // Unlike in the test above, the read succeeds without a credential store, because there is a
    // plain copy to fall back on.
    const auto read = credential_test::readWebdavPwdNow();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QStringLiteral("old-plain-pw"));
    EXPECT_EQ(AccountUtils::getWebdavPwd(), QStringLiteral("old-plain-pw"));
    EXPECT_TRUE(RvGlobal::preferences()->contains(AccountUtils::kWebdavPwd));

    credentials.setAvailable(true); // the credential store is back: the next start moves it
    AccountUtils::loadSecretsAtStartup();
    ASSERT_TRUE(waitUntil([&] { return !RvGlobal::preferences()->contains(AccountUtils::kWebdavPwd); }));
    EXPECT_EQ(credentials.secrets.value(AccountUtils::kWebdavPwd), QStringLiteral("old-plain-pw"));
}

TEST_F(AccountUtilsTest, OverlappingReadsAskTheStoreOnceAndAnswerLater)
{
    credentials.secrets.insert(AccountUtils::kWebdavPwd, QStringLiteral("pw"));
    QObject context;
    QStringList answers;
    // All three requests are made before the event loop runs again, so they overlap. The single
    // "read" entry in asked shows that they shared one question to the store.
    for (int i = 0; i < 3; ++i)
        AccountUtils::readWebdavPwd(&context, [&](const platform::Result<QString>& read) { answers << read.valueOr({}); });
    EXPECT_TRUE(answers.isEmpty()) << "never inside the call";
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, QStringList({u"pw"_s, u"pw"_s, u"pw"_s}));
    EXPECT_EQ(credentials.asked, QStringList{u"read"_s});

    // A context that is gone hears nothing.
    bool heard = false;
    {
        QObject gone;
        AccountUtils::readWebdavPwd(&gone, [&](const platform::Result<QString>&) { heard = true; });
    }
    // A complete read afterwards gives the abandoned one its chance to be answered, so heard is
    // not false merely because nothing has run yet.
    ASSERT_TRUE(credential_test::readWebdavPwdNow().ok());
    EXPECT_FALSE(heard);
}

TEST_F(AccountUtilsTest, WebDavConfiguredNeedsUserNameAndPassword)
{
    struct Case {
        const char* name;
        QString user;
        QString password;
        bool configured;
    };
    // An empty user name leaves a key behind and an absent one does not, so they are separate
    // cases; neither counts as configured.
    const Case cases[] = {
        {"both set", QStringLiteral("me"), QStringLiteral("pw"), true},
        {"password empty", QStringLiteral("me"), QString(), false},
        {"user name empty", QStringLiteral(""), QStringLiteral("pw"), false},
        {"user name absent", QString(), QStringLiteral("pw"), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(AccountUtils::setWebdavUsername(c.user).ok()); // null removes the key
        ASSERT_TRUE(credential_test::setWebdavPwdNow(c.password).ok());
        EXPECT_EQ(AccountUtils::isWebDavConfigured(), c.configured) << c.name;
    }
}

// ---- Backup account with the 89-day drive rule ----------------------------------------------

TEST_F(AccountUtilsTest, BackupAccountConfigFollowsKindAndDriveLoginAge)
{
    const qint64 now = 1'800'000'000'000;
    // The clock is read in microseconds while login times are in milliseconds, hence the factor of
    // 1000. A fixed time lets two rows lie one millisecond apart on either side of the limit.
    ToolsClock::Override clock([now] { return now * 1000; });
    constexpr qint64 day = 24LL * 3600 * 1000;

    struct Case {
        const char* name;
        qint64 kind;
        bool webdavConfigured;
        qint64 driveLoginTime; // 0: never logged in
        bool expected;
    };
    // The limit is inclusive: a login exactly kLoginValidMs old still counts, and one millisecond
    // more does not. Kind 0 looks only at the WebDAV account and kind 1 only at the drive, which
    // the rows show by giving the other account the opposite state. Kinds 2 and -1 fail even with
    // both accounts usable.
    const Case cases[] = {
        {"webdav configured", 0, true, 0, true},
        {"webdav not configured", 0, false, now - day, false},
        {"drive never logged in", 1, true, 0, false},
        {"drive logged in a day ago", 1, false, now - day, true},
        {"drive logged in exactly 89 days ago", 1, false, now - AliYunDiskUtil::kLoginValidMs, true},
        {"drive login older than 89 days", 1, false, now - AliYunDiskUtil::kLoginValidMs - 1, false},
        {"drive login 100 days old", 1, true, now - 100 * day, false},
        {"unknown kind 2", 2, true, now - day, false},
        {"unknown kind -1", -1, true, now - day, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(c.kind).ok());
        // The user name is the same for each row, so the WebDAV side depends on the password
        // alone.
        ASSERT_TRUE(AccountUtils::setWebdavUsername(QStringLiteral("me")).ok());
        ASSERT_TRUE(credential_test::setWebdavPwdNow(c.webdavConfigured ? QStringLiteral("pw") : QString()).ok());
        // A 0 in the table becomes nullopt, so the row tests a missing login time and not a stored
        // time of 0.
        ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime, c.driveLoginTime ? std::optional<qint64>(c.driveLoginTime) : std::nullopt).ok());
        EXPECT_EQ(AccountUtils::isBackupAccountConfig(), c.expected) << c.name;
    }
}

// ---- WebDAV client --------------------------------------------------------------------------

TEST_F(AccountUtilsTest, WebdavClientUsesTheStoredAccount)
{
    struct Case {
        const char* name;
        QString storedUrl; // null: nothing stored
        QString expectedAddress;
    };
    const Case cases[] = {
        {"default address", QString(), AccountUtils::kDefaultWebdavUrl},
        {"trailing slash added", QStringLiteral("https://dav.example.invalid/remote.php/dav"),
         QStringLiteral("https://dav.example.invalid/remote.php/dav/")},
        {"kept as it is", QStringLiteral("http://127.0.0.1:8080/dav/"), QStringLiteral("http://127.0.0.1:8080/dav/")},
    };
    ASSERT_TRUE(AccountUtils::setWebdavUsername(QStringLiteral("writer")).ok());
    ASSERT_TRUE(credential_test::setWebdavPwdNow(QStringLiteral("pw-1")).ok());
    for (const Case& c : cases) {
        // A null address means that nothing is stored, so the first row gets the default.
        ASSERT_TRUE(AccountUtils::setDavWebdavUrl(c.storedUrl).ok());
        const auto client = AccountUtils::createWebdavClient();
        ASSERT_TRUE(client) << c.name;
        EXPECT_EQ(client->options().address, QUrl(c.expectedAddress)) << c.name;
        EXPECT_EQ(client->options().user, QStringLiteral("writer")) << c.name;
        EXPECT_EQ(client->options().password, QStringLiteral("pw-1")) << c.name;
        // The time limits do not depend on the account: 10 seconds to connect and 50 to send or
        // receive, in each row.
        EXPECT_EQ(client->options().connectTimeoutMs, 10000);
        EXPECT_EQ(client->options().receiveTimeoutMs, 50000);
        EXPECT_EQ(client->options().sendTimeoutMs, 50000);
    }

    ASSERT_TRUE(AccountUtils::setWebdavUsername(QString()).ok());
    ASSERT_TRUE(credential_test::setWebdavPwdNow(QString()).ok());
    // A client is made even without an account, with both texts empty, so getting one does not
    // mean that WebDAV is configured; isWebDavConfigured() answers that.
    const auto anonymous = AccountUtils::createWebdavClient();
    EXPECT_TRUE(anonymous->options().user.isEmpty());
    EXPECT_TRUE(anonymous->options().password.isEmpty());
}

} // namespace
