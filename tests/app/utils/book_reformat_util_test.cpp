/*
 * Checks that typesetting a whole book rewrites just the chapters whose text changes, as one
 * all-or-nothing edit. The fixture stores a book and a juan, the tests add chapters through the
 * DAOs, and reformatBook answers with the ids it changed or an error. Results are then read back
 * from the database, while the ctx shared with the DAO fixture supplies the clock, the edit stamp
 * counter and the open editor. Snapshots and counters have to be taken after the rows are added
 * and before the run, or the setup's own writes would blur the comparison.
 */
#include "app/utils/book_reformat_util.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"

using namespace Qt::StringLiterals;

namespace {

class BookReformatUtilTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        bookId = must(WriteBookDao::importBook(u"书"_s, 0));
        juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    }

    // Stores a chapter as raw text and returns its id. An outline item (isGang) gets -1 in place
    // of a juan id. The id is a clock reading, so rows stay distinct only while successive
    // readings differ.
    qint64 addRow(const QString& name, const QString& content, bool isGang = false)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, isGang ? -1 : juanId, id, 0, isGang, false, name, content));
        return id;
    }

    // A missing row comes back as a default box instead of failing, so a vanished chapter shows up
    // as a mismatch in the fields compared.
    WriteChapterBox row(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }

    static WriteFormatUtil::Options options(int emptyLines = 0)
    {
        WriteFormatUtil::Options o;
        o.emptyLines = emptyLines;
        return o;
    }

    qint64 bookId = 0;
    qint64 juanId = 0;
};

TEST_F(BookReformatUtilTest, OnlyChangedChaptersGetTheNewTextAndANewVersion)
{
    const qint64 messy = addRow(u"第1章"_s, u"第一段abc\n\n  第二段"_s);
    const qint64 tidy = addRow(u"第2章"_s, u"　　已经排好。\n　　第二段。"_s);
    // Has the same flaws as the messy chapter, a blank line and no indent, so staying unchanged
    // can only come from its being an outline item.
    const qint64 outline = addRow(u"大纲"_s, u"大纲 abc\n\n没有缩进"_s, true);
    const qint64 trashed = addRow(u"第3章"_s, u"回收站里的abc"_s);
    must(WriteChapterDao::moveToTrash(trashed));
    // Taken after moveToTrash, so whatever trashing itself changes in the row is already part of
    // the snapshot.
    const WriteChapterBox tidyBefore = row(tidy);
    const WriteChapterBox outlineBefore = row(outline);
    const WriteChapterBox trashedBefore = row(trashed);
    ctx.lastBackupCloud = ctx.currentTimeMillis() - 5000;
    // With the clock a minute on, an updateTime equal to now must come from the run and not from
    // adding the row.
    ctx.advanceMillis(60'000);
    const int stampsBefore = ctx.editStamps;

    const auto changed = BookReformatUtil::reformatBook(bookId, options());
    ASSERT_TRUE(changed.ok()) << changed.error().toStdString();
    EXPECT_EQ(*changed, QList<qint64>{messy});

    const WriteChapterBox after = row(messy);
    EXPECT_EQ(after.content, u"　　第一段 abc\n　　第二段"_s);
    EXPECT_EQ(after.version, 1);
    EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(after.lastEditedBy, u"Windows"_s);
    // Indents, the inserted space and the line break do not count: 第一段, abc and 第二段 give 3 + 3 + 3
    // = 9.
    EXPECT_EQ(after.charCount, 9);
    EXPECT_EQ(after.textCount, 9);
    EXPECT_GT(ctx.editStamps, stampsBefore);

    EXPECT_TRUE(allRows<WriteChapterBox>().size() == 4);
    // Comparing the encoded rows covers version and times along with the text, so a rewrite with
    // identical content but a new version would still be caught.
    const auto same = [](const WriteChapterBox& a, const WriteChapterBox& b) {
        return platform::objectstore::Query<WriteChapterBox>::encode(a)
               == platform::objectstore::Query<WriteChapterBox>::encode(b);
    };
    EXPECT_TRUE(same(row(tidy), tidyBefore)) << "an already typeset chapter is not stored again";
    EXPECT_TRUE(same(row(outline), outlineBefore)) << "outline items keep their text";
    EXPECT_TRUE(same(row(trashed), trashedBefore)) << "chapters in the recycle bin are left alone";
}

TEST_F(BookReformatUtilTest, BlankLineChoicesShapeTheText)
{
    // The input 甲\n\n乙 has one blank paragraph. With -1 it is kept and even gets the indent; from
    // 0 up it is dropped and n empty lines become n + 1 line breaks, so 2 gives three.
    const struct {
        const char* what;
        int emptyLines;
        QString expected;
    } cases[] = {
        {"不处理空行: blank paragraphs stay, single breaks", -1, u"　　甲\n　　\n　　乙"_s},
        {"无空行: blank paragraphs go", 0, u"　　甲\n　　乙"_s},
        {"空 2 行: two empty lines between paragraphs", 2, u"　　甲\n\n\n　　乙"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addRow(u"章"_s, u"甲\n\n乙"_s);
        ASSERT_TRUE(BookReformatUtil::reformatBook(bookId, options(c.emptyLines)).ok());
        EXPECT_EQ(row(id).content, c.expected);
        // Each case starts with a single chapter; a leftover row would be typeset again with the
        // next options.
        must(WriteChapterDao::deleteChapter(id));
    }
}

TEST_F(BookReformatUtilTest, OpenChaptersAreShownWithTheStoredTextAfterwards)
{
    FakeOpenChapterEditor editor;
    editor.openIds = {};
    ctx.editor = &editor;
    const qint64 first = addRow(u"第1章"_s, u"甲"_s);
    const qint64 tidy = addRow(u"第2章"_s, u"　　乙"_s);
    const qint64 second = addRow(u"第3章"_s, u"丙"_s);
    // One open chapter needs typesetting and the other does not, while the third needs it but is
    // not listed as open.
    editor.openIds = {first, tidy};

    const auto changed = BookReformatUtil::reformatBook(bookId, options());
    ASSERT_TRUE(changed.ok());
    // The pushes follow the changed chapters, in the order they were added: tidy is open yet
    // absent, and second is pushed although openIds lacks it.
    ASSERT_EQ(editor.shown.size(), 2) << "only changed chapters are pushed";
    EXPECT_EQ(editor.shown[0].chapterId, first);
    EXPECT_EQ(editor.shown[0].text, u"　　甲"_s);
    EXPECT_TRUE(editor.shown[0].fromSync) << "already stored: the editor must not save it again";
    EXPECT_EQ(editor.shown[0].version, 1);
    EXPECT_EQ(editor.shown[0].version, row(first).version) << "the open copy gets the stored version";
    EXPECT_EQ(editor.shown[1].chapterId, second);
    ctx.editor = nullptr;
}

TEST_F(BookReformatUtilTest, FailurePartWayLeavesEveryChapterAsItWasAndTellsNoEditor)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    const qint64 first = addRow(u"第1章"_s, u"甲"_s);
    addRow(u"第2章"_s, u"乙"_s);
    addRow(u"第3章"_s, u"丙"_s);
    const auto before = allRows<WriteChapterBox>();

    // Failing on the middle chapter lets the run get past the first one, so the checks below prove
    // a rollback and not merely an early stop.
    failWritesWhere("WriteChapterBox", "$ROW.name = '第2章'");
    const int stamps = ctx.editStamps;
    const auto changed = BookReformatUtil::reformatBook(bookId, options());
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(ctx.editStamps, stamps) << "nothing was typeset, so no backup becomes due";
    EXPECT_FALSE(changed.error().isEmpty());
    EXPECT_TRUE(allRows<WriteChapterBox>() == before) << "the first chapter's new text was rolled back";
    EXPECT_EQ(row(first).version, 0);
    EXPECT_TRUE(editor.shown.isEmpty());
    ctx.editor = nullptr;
}

TEST_F(BookReformatUtilTest, aWholeBookIsOneEditForTheBackupStamp)
{
    for (int i = 1; i <= 5; ++i)
        addRow(u"第%1章"_s.arg(i), u"正文%1"_s.arg(i));
    // Read after the five rows are added, so the difference below belongs to the run alone.
    const int stamps = ctx.editStamps;
    const auto changed = BookReformatUtil::reformatBook(bookId, options());
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(changed->size(), 5);
    EXPECT_EQ(ctx.editStamps, stamps + 1) << "one stamp for the run, not one per chapter";
}

// A book with nothing to typeset is a success with an empty list, not an error.
TEST_F(BookReformatUtilTest, BookWithoutChaptersChangesNothing)
{
    const auto changed = BookReformatUtil::reformatBook(bookId, options());
    ASSERT_TRUE(changed.ok());
    EXPECT_TRUE(changed->isEmpty());
}

} // namespace
