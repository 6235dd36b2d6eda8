// The look at a store's file before it is opened (whole, missing or damaged by overwritten pages
// or a cut-off end), and keeping a damaged file aside without losing or changing a byte.
#include "platform/objectstore/store_file_check.h"
#include "test_records.h"

#include "support/file_bytes.h"

#include <QFile>
#include <QRandomGenerator>
#include <functional>

namespace objectstore_test {
namespace {

using State = StoreFileHealth::State;

// A store with enough rows to fill many pages, closed cleanly (everything in data.db).
class StoreFileCheck : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The titles take 320 to 400 bytes each, about 115,000 in all, which is well above the 20
        // pages of 4,096 bytes (81,920) that the damage test asks for.
        for (qint64 id = 1; id <= 300; ++id) {
            Note n = makeNote(id, QStringLiteral("第%1章 ").arg(id).repeated(40));
            ASSERT_TRUE(notes().put(n).ok());
        }
        store->close();
    }
    QString dataFile() const { return folder() + QStringLiteral("/data.db"); }
};

struct DamageCase {
    const char* what;
    // A case gets the bytes by value and returns the changed ones, so the original stays as it was
    // for the next case.
    std::function<QByteArray(QByteArray)> change; // the file's bytes before -> after
    State expected;
};

TEST_F(StoreFileCheck, TellsWholeFromDamagedFiles)
{
    constexpr int kPage = 4096;
    const DamageCase cases[] = {
        {"nominal: a store closed cleanly", [](QByteArray b) { return b; }, State::Usable},
        {"robustness: an empty file (AZeroByteStoreIsDamaged)", [](QByteArray) { return QByteArray(); },
         State::Damaged},
        {"robustness: random bytes over a page in the middle",
         [](QByteArray b) {
             // The seed is fixed, so the same bytes are written on each run.
             QRandomGenerator random(7);
             // With more than 20 pages the middle one has index 10 or higher, so the header in
             // page 0 stays whole and the damage can be found only by looking further into the
             // file.
             const qsizetype page = b.size() / kPage / 2;
             for (qsizetype i = page * kPage; i < (page + 1) * kPage; ++i)
                 b[i] = char(random.bounded(256));
             return b;
         },
         State::Damaged},
        {"robustness: cut to half its length", [](QByteArray b) { return b.left(b.size() / 2 / kPage * kPage); },
         State::Damaged},
        {"robustness: cut inside the header", [](QByteArray b) { return b.left(60); }, State::Damaged},
        {"robustness: not a database at all", [](QByteArray b) { return QByteArray(b.size(), 'x'); }, State::Damaged},
    };
    const QByteArray whole = fileBytes(dataFile());
    ASSERT_GT(whole.size(), 20 * kPage);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage does not add up: each case starts from `whole` and replaces the file the case
        // before it left.
        const QByteArray changed = c.change(whole);
        ASSERT_TRUE(writeFileBytes(dataFile(), changed));
        const StoreFileHealth health = checkStoreFile(folder());
        EXPECT_EQ(health.state, c.expected) << health.detail.toStdString();
        // The detail is filled for a damaged file and empty for a usable one.
        EXPECT_EQ(health.detail.isEmpty(), c.expected != State::Damaged);
        EXPECT_EQ(fileBytes(dataFile()), changed) << "looking must not change the file";
    }
}

TEST_F(StoreFileCheck, AFolderWithoutAFileIsMissing)
{
    ASSERT_TRUE(QFile::remove(dataFile()));
    EXPECT_EQ(checkStoreFile(folder()).state, State::Missing);
    // A folder that does not exist counts as missing too, not as damaged.
    EXPECT_EQ(checkStoreFile(dir.path() + QStringLiteral("/nowhere")).state, State::Missing);
}

TEST_F(StoreFileCheck, MovingAsideTakesTheLogAlongAndLeavesRoomForANewFile)
{
    const QByteArray file = fileBytes(dataFile());
    ASSERT_TRUE(writeFileBytes(dataFile() + "-wal", "log"));
    ASSERT_TRUE(writeFileBytes(dataFile() + "-shm", "index"));

    auto kept = keepStoreFileAside(folder(), "20261214-101500", KeepAside::Move);
    ASSERT_TRUE(kept.ok()) << kept.error().toStdString();
    // The name is built from the stamp the caller gives. The log and the index keep their endings
    // behind the new name, because SQLite looks for a log under the name of its database file.
    EXPECT_EQ(*kept, folder() + "/data-damaged-20261214-101500.db");
    EXPECT_EQ(fileBytes(*kept), file);
    EXPECT_EQ(fileBytes(*kept + "-wal"), "log");
    EXPECT_EQ(fileBytes(*kept + "-shm"), "index");
    // The empty ending stands for data.db itself.
    for (const char* gone : {"", "-wal", "-shm"})
        EXPECT_FALSE(QFile::exists(dataFile() + gone)) << gone;

    // A new store opens in its place.
    reopen();
    // A count of 0 shows that a new file was made and that none of the 300 notes came back.
    EXPECT_EQ(*notes().count(), 0);
}

TEST_F(StoreFileCheck, CopyingAsideLeavesTheFileAndNeverOverwritesAnEarlierCopy)
{
    const QByteArray file = fileBytes(dataFile());
    ASSERT_TRUE(writeFileBytes(dataFile() + "-wal", "log"));
    // This file takes the name that the stamp would give, so the copy has to move on to the next
    // one, ending in -2.
    ASSERT_TRUE(writeFileBytes(folder() + "/data-damaged-20261214-101500.db", "earlier copy"));

    auto kept = keepStoreFileAside(folder(), "20261214-101500", KeepAside::Copy);
    ASSERT_TRUE(kept.ok()) << kept.error().toStdString();
    EXPECT_EQ(*kept, folder() + "/data-damaged-20261214-101500-2.db");
    EXPECT_EQ(fileBytes(*kept), file);
    EXPECT_EQ(fileBytes(*kept + "-wal"), "log");
    EXPECT_EQ(fileBytes(folder() + "/data-damaged-20261214-101500.db"), "earlier copy");
    // Copy differs from Move here: data.db and its log stay where they are, with the same bytes.
    EXPECT_EQ(fileBytes(dataFile()), file);
    EXPECT_EQ(fileBytes(dataFile() + "-wal"), "log");
}

} // namespace
} // namespace objectstore_test
