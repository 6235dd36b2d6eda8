/*
 * Checks how chapter versions are saved, trimmed, previewed, moved to another book and deleted,
 * and how search words are ordered, by calling the DAOs against the fixture's SQLite file and
 * reading the rows back. The fixture's ctx is the shared state: tests step its clock between
 * saves, lower its historyMax and read its editStamps counter. A save goes through addHistory,
 * which compares it with the chapter's newest version before a row is added; getAll then returns
 * the versions oldest first.
 */
#include "app/database/db_manager/search_word_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "dao_test_fixture.h"

#include <QDir>
#include <sqlite3.h>

namespace {

using HistoryTest = DaoTest;

// Keeps order and repeats, so one comparison with a list checks which versions exist, how many and
// in what order.
QStringList contentsOf(const QList<WriteChapterHistoryBox>& versions)
{
    QStringList out;
    for (const WriteChapterHistoryBox& v : versions)
        out << v.content;
    return out;
}

TEST_F(HistoryTest, KeepsAVersionOnlyWhenTitleOrTextChanged)
{
    const int stamps = ctx.editStamps;
    // The second A equals the newest version and is skipped, while the A after B is stored again,
    // since only the newest version is compared and not older ones. The empty text adds no
    // version.
    for (const QString& text : {u"A"_s, u"A"_s, u"B"_s, u"A"_s, QString()}) {
        ctx.advanceMillis(1);
        must(WriteChapterHistoryDao::addHistory(1, 5, u"第1章"_s, text, 3, 4));
    }
    ctx.advanceMillis(1);
    // Same text as the newest version but another title, which is enough for a fourth version.
    must(WriteChapterHistoryDao::addHistory(1, 5, u"新标题"_s, u"A"_s, 3, 4));
    const QList<WriteChapterHistoryBox> versions = must(WriteChapterHistoryDao::getAll(5));
    EXPECT_EQ(contentsOf(versions), (QStringList{u"A"_s, u"B"_s, u"A"_s, u"A"_s}));
    EXPECT_EQ(versions.first().charCount, 1);
    EXPECT_EQ(versions.first().lastSelection, 4);
    EXPECT_EQ(ctx.editStamps, stamps);
}

// A snapshot is compared with its chapter's newest version, which holds the whole chapter, as
// stored bytes: that version is never decoded, so making it undecodable here changes nothing but
// that it equals no text.
TEST_F(HistoryTest, ASnapshotIsComparedWithTheNewestVersionWithoutDecodingIt)
{
    const struct {
        const char* name;
        QString snapshot;
    } cases[] = {{"longer", u"旧的文字多了"_s}, {"shorter", u"旧"_s}, {"same size", u"新的文字"_s}};
    qint64 chapterId = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh chapter for each case, so the UPDATE below hits exactly one row and the final
        // count starts from nothing.
        ++chapterId;
        ctx.advanceMillis(1);
        must(WriteChapterHistoryDao::addHistory(1, chapterId, u"第1章"_s, u"旧的文字"_s, 0, 0));
        {
            // As many bytes as "旧的文字" (12), the last three not UTF-8.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(u"data.db"_s).toUtf8().constData(), &db), SQLITE_OK);
            const QByteArray sql = "UPDATE WriteChapterHistoryBox SET content = CAST(x'E697A7E79A84E69687C32828' AS TEXT)"
                                   " WHERE chapterId = "
                                   + QByteArray::number(chapterId);
            EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            // Had no row changed, the stored text would still be valid and the case would prove
            // nothing.
            EXPECT_EQ(sqlite3_changes(db), 1);
            sqlite3_close(db);
        }
        ctx.advanceMillis(1);
        must(WriteChapterHistoryDao::addHistory(1, chapterId, u"第1章"_s, c.snapshot, 0, 0));
        // Two rows mean the snapshot was stored beside the damaged version, whether its bytes are
        // more (18), fewer (3) or as many (12).
        EXPECT_EQ(must(dao::box<WriteChapterHistoryBox>().query(WriteChapterHistoryBox_::chapterId.equals(chapterId)).count()),
                  2);
    }
}

TEST_F(HistoryTest, PushesOutTheOldestBeyondTheHistorySize)
{
    ctx.historyMax = 3;
    for (int i = 0; i < 5; ++i) {
        ctx.advanceMillis(1);
        must(WriteChapterHistoryDao::addHistory(1, 5, u"t"_s, QString::number(i), 0, 0));
    }
    EXPECT_EQ(contentsOf(must(WriteChapterHistoryDao::getAll(5))), (QStringList{u"2"_s, u"3"_s, u"4"_s}));

    // A lowered size removes one version per save, keeping the count from then on.
    ctx.historyMax = 1;
    ctx.advanceMillis(1);
    must(WriteChapterHistoryDao::addHistory(1, 5, u"t"_s, u"5"_s, 0, 0));
    // One version comes in and one goes out, so the count stays at 3 although the limit is now 1.
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(5)).size(), 3);
}

TEST_F(HistoryTest, PreviewIsTheFirst200Units)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype length;
    };
    const QString pair = u"😀"_s;   // two UTF-16 units
    // The text of the last case has 202 units, with the emoji at indexes 199 and 200. A cut after
    // 200 units would keep only its first half, so the preview stops one unit earlier.
    const Case cases[] = {
        {"exactly 200", QString(200, u'字'), 200},
        {"201", QString(201, u'字'), 200},
        {"short", u"短"_s, 1},
        {"a pair across the cut is not split", QString(199, u'字') + pair + u"尾"_s, 199},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const QString preview = WriteChapterHistoryDao::getPreviewContent(tc.text);
        EXPECT_EQ(preview.size(), tc.length);
        EXPECT_TRUE(tc.text.startsWith(preview));
    }
}

TEST_F(HistoryTest, MovesWithItsChapterAndLeavesWithItsBook)
{
    // Compared as a difference, so records already present for book 9 do not matter.
    const int recordsBefore = deleteRecordsFor(9);
    must(WriteChapterHistoryDao::moveToBookId(5, 2));   // no versions: nothing written
    EXPECT_TRUE(must(box<WriteChapterHistoryBox>().getAll()).isEmpty());

    must(WriteChapterHistoryDao::deleteOfBook(9));   // a book without versions is still recorded
    EXPECT_EQ(deleteRecordsFor(9), recordsBefore + 1);

    must(WriteChapterHistoryDao::addHistory(1, 5, u"t"_s, u"文"_s, 0, 0));
    must(WriteChapterHistoryDao::moveToBookId(5, 2));
    const QList<WriteChapterHistoryBox> versions = must(WriteChapterHistoryDao::getAll(5));
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions.first().bookId, 2);
    EXPECT_TRUE(must(WriteChapterHistoryDao::getHistoryById(versions.first().id)).has_value());
    must(WriteChapterHistoryDao::deleteHistory(versions.first().id));
    // The list was read before the deletion, so its id can still be used to look up the missing
    // row.
    EXPECT_FALSE(must(WriteChapterHistoryDao::getHistoryById(versions.first().id)).has_value());
}

TEST_F(HistoryTest, SearchWordsSearchedAgainMoveToTheFront)
{
    must(SearchWordDao::addSearchWord(u"第一"_s));
    ctx.advanceMillis(1);
    must(SearchWordDao::addSearchWord(u"第二"_s));
    must(SearchWordDao::addSearchWord(QString()));
    QList<SearchRecordBox> words = must(SearchWordDao::getAll());
    ASSERT_EQ(words.size(), 2);
    // A new word goes behind the existing one, and the empty word was ignored.
    EXPECT_EQ(words[0].searchWord, u"第一"_s);
    EXPECT_EQ(words[0].sortIndex, 0);
    EXPECT_EQ(words[1].sortIndex, 1);

    ctx.advanceMillis(1);
    // A repeated word adds no second row; it takes sortIndex 0 in front of the other.
    must(SearchWordDao::addSearchWord(u"第二"_s));
    words = must(SearchWordDao::getAll());
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].searchWord, u"第二"_s);
    EXPECT_EQ(words[0].sortIndex, 0);

    must(SearchWordDao::removeAll());
    EXPECT_TRUE(must(SearchWordDao::getAll()).isEmpty());
}

} // namespace
