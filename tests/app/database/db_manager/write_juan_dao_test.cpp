/*
 * Adds, renames, folds, deletes, searches and imports volumes through WriteJuanDao, then reads
 * them back and checks their side effects: counts stored on the book, the day record, delete
 * records and the edit stamp counter. The tests move the fixture's clock by hand, so a time can be
 * compared exactly. The must helper wraps the DAO calls, and several tests take a stamp count
 * after the setup to show that a later call leaves it alone. Chapters go in with ids taken from
 * that clock.
 */
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "dao_test_fixture.h"

#include <QDir>
#include <QFile>

namespace {

class WriteJuanDaoTest : public DaoTest {
protected:
    // Moves the clock one millisecond before taking the id, so that chapters added in a row do not
    // share one. The id is returned for calls such as moveToTrash.
    qint64 addChapter(qint64 bookId, qint64 juanId, const QString& name, const QString& content)
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, name, content));
        return id;
    }
};

TEST_F(WriteJuanDaoTest, LoadingABookRecountsItsVolumesAndTheBook)
{
    const qint64 book = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 a = must(WriteJuanDao::addJuan(book, u"A"_s));
    ctx.advanceMillis(1);
    const qint64 b = must(WriteJuanDao::addJuan(book, u"B"_s));
    addChapter(book, a, u"第1章"_s, QString(10, u'字'));
    addChapter(book, a, u"第2章"_s, QString(20, u'字'));
    // The trashed chapter has 40 characters and must stay out of the totals: 10 + 20 = 30
    // characters in 2 chapters, not 70 in 3.
    must(WriteChapterDao::moveToTrash(addChapter(book, a, u"第3章"_s, QString(40, u'字'))));
    // Taken after the setup, so that only the load is measured: recounting must not pass for an
    // edit by the user.
    const int stamps = ctx.editStamps;

    const QList<WriteJuanBox> juans = must(WriteJuanDao::getAllByBookId(book, false));
    EXPECT_EQ(ctx.editStamps, stamps);
    ASSERT_EQ(juans.size(), 2);
    EXPECT_EQ(juans[0].id, a);
    EXPECT_EQ(juans[0].chapterCount, 2);
    EXPECT_EQ(juans[0].charCount, 30);
    ASSERT_TRUE(juans[0].chapters.has_value());
    EXPECT_EQ(juans[0].chapters->size(), 2);
    EXPECT_EQ(juans[1].id, b);
    EXPECT_EQ(juans[1].chapterCount, 0);

    // The recount has to reach the stored book, not only the returned list, while its updateTime
    // stays 0.
    const WriteBookBox stored = must(WriteBookDao::getBookById(book)).value();
    EXPECT_EQ(stored.juanCount, 2);
    EXPECT_EQ(stored.chapterCount, 2);
    EXPECT_EQ(stored.charCount, 30);
    EXPECT_EQ(stored.updateTime, 0);
    EXPECT_EQ(must(WriteJuanDao::getOnlyJuan(book))[0].charCount, 30);

    // The flag turns round both levels: B comes before A, and inside A chapter 2 comes first
    // because chapter 3 is in the trash.
    const QList<WriteJuanBox> reversed = must(WriteJuanDao::getAllByBookId(book, true));
    EXPECT_EQ(reversed[0].id, b);
    EXPECT_EQ(reversed[1].chapters->first().name, u"第2章"_s);
}

TEST_F(WriteJuanDaoTest, NewVolumeGoesAfterTheOthersAndIsCounted)
{
    for (int i = 0; i < 3; ++i)
        must(WriteJuanDao::addJuan(1, QString::number(i)));
    // The three earlier volumes hold positions 0 to 2, so this one gets 3. The day record counts
    // the four together.
    const qint64 id = must(WriteJuanDao::addJuan(1, u"新"_s));
    const QList<WriteJuanBox> juans = must(WriteJuanDao::getOnlyJuan(1));
    EXPECT_EQ(juans.last().id, id);
    EXPECT_EQ(juans.last().sortIndex, 3);
    EXPECT_TRUE(juans.last().expand);
    EXPECT_EQ(juans.last().updateTime, juans.last().createTime);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).createJuanCount, 4);
}

TEST_F(WriteJuanDaoTest, RenameAndFoldChangeOnlyStoredVolumes)
{
    const qint64 id = must(WriteJuanDao::addJuan(1, u"旧"_s));
    ctx.advanceMillis(5);
    must(WriteJuanDao::renameJuan(id, u"新"_s));
    WriteJuanBox juan = must(WriteJuanDao::getOnlyJuan(1)).first();
    EXPECT_EQ(juan.name, u"新"_s);
    EXPECT_EQ(juan.updateTime, ctx.currentTimeMillis());
    // Time passes between the rename and the fold, so an updateTime five milliseconds behind the
    // clock proves that folding keeps the time of the rename.
    ctx.advanceMillis(5);
    must(WriteJuanDao::updateJuanExpanded(id, false));
    juan = must(WriteJuanDao::getOnlyJuan(1)).first();
    EXPECT_FALSE(juan.expand);
    EXPECT_EQ(juan.updateTime, ctx.currentTimeMillis() - 5);

    // An id that is not stored is no error, but it must not leave an edit stamp either.
    const int stamps = ctx.editStamps;
    must(WriteJuanDao::renameJuan(999, u"无"_s));
    must(WriteJuanDao::updateJuanExpanded(999, true));
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WriteJuanDaoTest, DeletingAVolumeCountsItAndBlocksItsId)
{
    const qint64 id = must(WriteJuanDao::addJuan(1, u"卷"_s));
    must(WriteJuanDao::deleteJuan(id));
    EXPECT_TRUE(must(WriteJuanDao::getAll()).isEmpty());
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.deleteJuanCount, 1);
    // Deleting does not take back the creation: the day shows one of each.
    EXPECT_EQ(today.createJuanCount, 1);
    EXPECT_EQ(deleteRecordsFor(id), 1);
}

TEST_F(WriteJuanDaoTest, SearchFindsNamesInExactCaseAndLeavesOutVolumesOfMissingBooks)
{
    const qint64 book = must(WriteBookDao::importBook(u"书"_s, 0));
    must(WriteJuanDao::addJuan(book, u"Vol 一"_s));
    // Book id 0 means no book and is still found, under a placeholder name. An id such as 424242,
    // with no stored book behind it, is left out.
    must(WriteJuanDao::addJuan(0, u"Vol 无书"_s));
    const qint64 orphan = must(WriteJuanDao::addJuan(424242, u"Vol 孤"_s));
    EXPECT_TRUE(must(WriteJuanDao::search(QString())).isEmpty());
    EXPECT_TRUE(must(WriteJuanDao::search(u"vol"_s)).isEmpty());

    const QList<WriteJuanBox> found = must(WriteJuanDao::search(u"Vol"_s));
    QStringList bookNames;
    for (const WriteJuanBox& juan : found)
        bookNames << juan.bookName.value_or(QString());
    // Both lists are sorted, so the test does not depend on the order of the search results.
    bookNames.sort();
    QStringList expected{u"书"_s, u"未关联作品"_s};
    expected.sort();
    EXPECT_EQ(bookNames, expected);
    EXPECT_EQ(must(WriteJuanDao::getAll()).size(), 3);   // the orphan is still stored
    EXPECT_EQ(deleteRecordsFor(orphan), 0);

    EXPECT_EQ(must(WriteJuanDao::searchWithBookId(u"Vol"_s, book)).size(), 1);
}

TEST_F(WriteJuanDaoTest, ImportByNameAddsTheDefaultVolume)
{
    const qint64 id = must(WriteJuanDao::importJuanByName(3));
    const QList<WriteJuanBox> juans = must(WriteJuanDao::getOnlyJuan(3));
    ASSERT_EQ(juans.size(), 1);
    EXPECT_EQ(juans.first().id, id);
    EXPECT_EQ(juans.first().name, u"默认分卷"_s);
}

TEST_F(WriteJuanDaoTest, ImportMakesOneChapterPerTextFileOfTheFolder)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"第一卷"_s);
    ASSERT_TRUE(QDir().mkpath(folder + u"/sub"_s));
    // The QFile closes when the lambda returns, so the bytes are on disk before the import reads
    // them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + u"/"_s + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Counts as 2 + 3 = 5 characters: the two wide spaces and the line break are kept in the
    // content but not counted.
    write(u"01.txt"_s, u"　　开头\r\n第二行"_s.toUtf8());
    // Both endings are dropped, which leaves the name "a". The .md file and the upper-case .TXT
    // are not imported, and neither is the subfolder.
    write(u"a.txt.txt"_s, QByteArray("abc"));
    write(u"notes.md"_s, QByteArray("no"));
    write(u"upper.TXT"_s, QByteArray("no"));

    must(WriteJuanDao::importJuan(3, folder));
    const QList<WriteJuanBox> juans = must(WriteJuanDao::getOnlyJuan(3));
    ASSERT_EQ(juans.size(), 1);
    EXPECT_EQ(juans.first().name, u"第一卷"_s);
    ctx.sortType = 0;
    QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapterByJuanId(juans.first().id, false));
    ASSERT_EQ(chapters.size(), 2);
    std::sort(chapters.begin(), chapters.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
    EXPECT_EQ(chapters[0].name, u"01"_s);
    EXPECT_EQ(chapters[0].content, u"　　开头\r\n第二行"_s);
    EXPECT_EQ(chapters[0].charCount, 5);
    EXPECT_EQ(chapters[0].updateTime, 0);
    EXPECT_EQ(chapters[1].name, u"a"_s);
    // Holds whichever file was imported first: id and sortIndex move on by the same step.
    EXPECT_EQ(chapters[1].id - chapters[0].id, chapters[1].sortIndex - chapters[0].sortIndex);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).createChapterCount, 2);
}

} // namespace
