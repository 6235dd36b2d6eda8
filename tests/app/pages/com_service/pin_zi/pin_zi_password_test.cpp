// The last created room's password: kept in the credential store only, and a copy that an earlier
// version left in the preferences or their backup moved out at start-up.
#include "app/pages/com_service/pin_zi/pin_zi_password.h"

#include "../../../utils/memory_credential_store.h"
#include "lumenkit/config/rv_global.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PinZiPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { RvGlobal::reset(); }

    // A start with this preferences file: start-up copies it to the backup.
    void startWith(const QByteArray& json)
    {
        QFile f(dir.filePath(RvGlobal::storeFileName()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
        f.close();
        RvGlobal::reset();
        ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray store() const { return bytesOf(RvGlobal::storeFileName()); }
    QByteArray backup() const { return bytesOf(RvGlobal::backupFileName()); }

    QTemporaryDir dir;
    MemoryCredentialStore credentials;
    CredentialStore::Override useMemoryCredentials{credentials};
};

} // namespace

TEST_F(PinZiPasswordTest, KeptInTheCredentialStoreOnly)
{
    startWith(R"({"pin_zi_mode":1})");
    PinZiPassword::write(u"654321"_s);
    ASSERT_TRUE(waitUntil([&] { return PinZiPassword::read() == u"654321"_s; }));
    EXPECT_EQ(credentials.secrets.value(u"pin_zi_pwd"_s), u"654321"_s);
    EXPECT_FALSE(store().contains("654321"));

    PinZiPassword::write({});
    ASSERT_TRUE(waitUntil([&] { return PinZiPassword::read().isEmpty(); }));
    EXPECT_FALSE(credentials.secrets.contains(u"pin_zi_pwd"_s));

    credentials.setAvailable(false);
    PinZiPassword::write(u"111111"_s);
    ASSERT_TRUE(waitUntil([&] { return credentials.asked.count(u"write"_s) == 2; }));
    EXPECT_TRUE(PinZiPassword::read().isEmpty());
    EXPECT_FALSE(store().contains("111111"));
}

TEST_F(PinZiPasswordTest, APlainCopyMovesOutOfThePreferencesAndTheirBackupAtStart)
{
    const struct {
        const char* name;
        bool storeAvailable;
        std::optional<QString> alreadyKept;
        QString keptAfter; // empty: nothing kept
    } rows[] = {
        {"nominal: moved into the credential store", true, std::nullopt, u"123456"_s},
        {"nominal: a kept password wins over a restored plain copy", true, u"999999"_s, u"999999"_s},
        {"robustness: no credential store: the copy is dropped all the same", false, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        credentials.reset();
        credentials.setAvailable(row.storeAvailable);
        if (row.alreadyKept)
            credentials.secrets.insert(u"pin_zi_pwd"_s, *row.alreadyKept);
        startWith(R"({"pin_zi_pwd":"123456","pin_zi_mode":1})");
        ASSERT_TRUE(backup().contains("123456")) << "start-up copied the old file";

        PinZiPassword::moveOutOfPreferences();

        EXPECT_FALSE(store().contains("pin_zi_pwd"));
        EXPECT_FALSE(backup().contains("pin_zi_pwd"));
        EXPECT_TRUE(store().contains("pin_zi_mode")) << "the other preferences stay";
        EXPECT_TRUE(backup().contains("pin_zi_mode"));
        // The store answers later; the copy in the clear is gone at once all the same.
        ASSERT_TRUE(waitUntil([&] { return credentials.asked.contains(u"read"_s); }));
        EXPECT_TRUE(waitUntilEquals([] { return PinZiPassword::read(); }, row.keptAfter));
        credentials.setAvailable(true);
    }
}

TEST_F(PinZiPasswordTest, ACopyLeftOnlyInTheBackupMovesToo)
{
    startWith(R"({"pin_zi_pwd":"222222"})");
    // The preferences lost the key since (a later version's write), the backup still has it.
    QFile f(dir.filePath(RvGlobal::storeFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{}");
    f.close();
    RvGlobal::reset();
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    // The start copied the new file over the backup: put the old backup back as a crash could leave it.
    QFile b(dir.filePath(RvGlobal::backupFileName()));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly | QIODevice::Truncate));
    b.write(R"({"pin_zi_pwd":"222222","x":1})");
    b.close();

    PinZiPassword::moveOutOfPreferences();
    EXPECT_FALSE(backup().contains("222222"));
    EXPECT_TRUE(backup().contains("\"x\""));
    EXPECT_TRUE(waitUntilEquals([] { return PinZiPassword::read(); }, u"222222"_s));
}

TEST_F(PinZiPasswordTest, NothingToMoveChangesNothing)
{
    startWith(R"({"pin_zi_mode":2})");
    const QByteArray before = store();
    PinZiPassword::moveOutOfPreferences();
    EXPECT_EQ(store(), before);
    EXPECT_TRUE(credentials.secrets.isEmpty());
}
