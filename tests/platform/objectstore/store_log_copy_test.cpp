// The store's log is copied into its file by a thread of the store's own, not by the commit: a
// commit of megabytes is copied while the store stays open, and a store closed (or a program
// stopped) while the copy runs keeps every committed row.
#include "test_records.h"

#include <QFileInfo>
#include <QTest>

namespace objectstore_test {
namespace {

using StoreLogCopyTest = StoreFixture;

// A title of several megabytes: far more pages than a commit leaves in the log unasked.
QString longTitle(QChar c) { return QString(3'000'000, c); }

qint64 fileSize(const QString& folder) { return QFileInfo(folder + QStringLiteral("/data.db")).size(); }

TEST_F(StoreLogCopyTest, aCommitOfMegabytesIsCopiedIntoTheFileWhileTheStoreStaysOpen)
{
    Note note = makeNote(1, longTitle(u'夜'));
    ASSERT_TRUE(notes().put(note).ok());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileSize(folder()) >= 9'000'000; }, 30'000))
        << "the log was never copied into data.db";
    // The store writes and reads on while its log is copied.
    Note second = makeNote(2, longTitle(u'昼'));
    ASSERT_TRUE(notes().put(second).ok());
    EXPECT_TRUE((*notes().get(1))->title == note.title);
    EXPECT_TRUE((*notes().get(2))->title == second.title);
}

TEST_F(StoreLogCopyTest, aStoreClosedWhileItsLogIsCopiedKeepsEveryCommittedRow)
{
    struct Case {
        const char* what;
        int commits;
    };
    const Case cases[] = {
        {"robustness: closed right after one long commit", 1},
        {"robustness: closed after commits that each ask for a copy", 3},
    };
    qint64 id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<qint64> ids;
        for (int i = 0; i < c.commits; ++i) {
            ++id;
            Note note = makeNote(id, longTitle(QChar(u'甲' + int(id))), id);
            ASSERT_TRUE(notes().put(note).ok());
            ids << id;
        }
        reopen();
        for (qint64 stored : ids) {
            auto read = notes().get(stored);
            ASSERT_TRUE(read.ok() && read.value().has_value());
            EXPECT_TRUE(read.value()->title == longTitle(QChar(u'甲' + int(stored)))) << "row " << stored;
            EXPECT_EQ(read.value()->count, stored);
        }
    }
}

} // namespace
} // namespace objectstore_test
