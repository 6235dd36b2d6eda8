// The editor's book tabs and chapter tags.
#include "edit_chapter_fixture.h"

namespace {

class EditChapterBooksTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        bookA = addBook(u"甲书"_s);
        a1 = addChapter(bookA, u"甲1"_s, u"甲一"_s);
        a2 = addChapter(bookA, u"甲2"_s, u"甲二"_s);
        bookB = addBook(u"乙书"_s);
        b1 = addChapter(bookB, u"乙1"_s, u"乙一"_s);
        WriteBookBox b = *must(WriteBookDao::getBookById(bookB));
        b.lastOpenChapterId = b1;
        b.lastFloatingId = 0;
        must(WriteBookDao::update(&b));
        openChapter(a1);
        settle();
    }
    QList<qint64> tagIds() const
    {
        QList<qint64> ids;
        for (const auto& tag : controller->state.chapterTags)
            ids.append(tag->id);
        return ids;
    }
    qint64 bookA = 0, bookB = 0, a1 = 0, a2 = 0, b1 = 0;
};

TEST_F(EditChapterBooksTest, OpeningAChapterWithATagSelectsItAndAddsNone)
{
    controller->changeChapter(a2);
    controller->changeChapter(a1);
    EXPECT_EQ(tagIds(), (QList<qint64>{a1, a2}));
    EXPECT_EQ(controller->tagSelector().selectedId(), a1);
}

TEST_F(EditChapterBooksTest, ClosingTags)
{
    controller->changeChapter(a2);
    // Not the open chapter: only the tag goes.
    controller->removeTag(a1);
    EXPECT_EQ(tagIds(), (QList<qint64>{a2}));
    EXPECT_EQ(controller->state.chapter->id, a2);

    // The open one, after typing: saved, then the first remaining tag opens.
    controller->changeChapter(a1);
    field.setSelection(0, 0);
    field.type(u"改"_s);
    controller->removeTag(a1);
    EXPECT_EQ(stored(a1).content, u"改甲一"_s);
    EXPECT_EQ(controller->state.chapter->id, a2);

    // The only tag: the editor empties.
    controller->removeTag(a2);
    EXPECT_FALSE(controller->state.chapter.has_value());
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(tagIds().isEmpty());
}

TEST_F(EditChapterBooksTest, RenamingTheOpenChapterRenamesItsTagAndMarksItDirty)
{
    controller->onTitleChanged(u"新名"_s);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(controller->state.chapterTags.first()->title, u"新名"_s);
    fire(controller->titleSaveTimer());
    EXPECT_EQ(stored(a1).name, u"新名"_s);
}

TEST_F(EditChapterBooksTest, BookTabs)
{
    ASSERT_EQ(controller->state.bookTabs.size(), 1);
    // The current book's tab changes nothing.
    controller->changeToBook(bookA);
    EXPECT_EQ(controller->state.chapter->id, a1);

    // Another book: saved, the previous book's panes forgotten, its last chapter opened.
    field.setSelection(0, 0);
    field.type(u"存"_s);
    controller->state.fixLeftId = a2;
    controller->changeToBook(bookB);
    EXPECT_EQ(stored(a1).content, u"存甲一"_s);
    EXPECT_EQ(controller->state.chapter->id, b1);
    EXPECT_FALSE(controller->state.fixLeftId.has_value());
    EXPECT_EQ(tagIds(), (QList<qint64>{b1}));
    EXPECT_EQ(controller->state.book->id, bookB);
    ASSERT_EQ(controller->state.bookTabs.size(), 2);

    // Closing the current book's tab with two open switches to the other.
    controller->closeBook(bookB);
    EXPECT_EQ(controller->state.chapter->id, a1) << "book A's last opened chapter";
    EXPECT_EQ(routeCloses, 0);
    // Closing the last tab saves and leaves.
    field.type(u"末"_s);
    controller->closeBook(bookA);
    EXPECT_EQ(routeCloses, 1);
    EXPECT_TRUE(stored(a1).content.startsWith(u"末"_s) || stored(a1).content.contains(u"末"_s));
}

// Reading a chapter stores nothing, so the book's stored last chapter is not what the author left.
TEST_F(EditChapterBooksTest, SwitchingBackToABookTabReopensTheChapterLastShownThereNotTheStoredOne)
{
    WriteBookBox a = *must(WriteBookDao::getBookById(bookA));
    a.lastOpenChapterId = a1;
    must(WriteBookDao::update(&a));
    controller->changeChapter(a2);
    ASSERT_EQ(must(WriteBookDao::getBookById(bookA))->lastOpenChapterId, a1) << "viewing without edits stores nothing";
    controller->changeToBook(bookB);
    ASSERT_EQ(controller->state.chapter->id, b1);
    controller->changeToBook(bookA);
    ASSERT_TRUE(controller->state.chapter.has_value());
    EXPECT_EQ(controller->state.chapter->id, a2);
    EXPECT_EQ(field.text(), u"甲二"_s);
    EXPECT_EQ(tagIds(), (QList<qint64>{a2}));
    EXPECT_EQ(must(WriteBookDao::getBookById(bookA))->lastOpenChapterId, a1) << "nothing new is stored";

    // A book whose editor was left empty comes back empty, not at its stored chapter.
    controller->changeToBook(bookB);
    controller->removeTag(b1);
    ASSERT_FALSE(controller->state.chapter.has_value());
    controller->changeToBook(bookA);
    controller->changeToBook(bookB);
    EXPECT_FALSE(controller->state.chapter.has_value());
    EXPECT_TRUE(field.text().isEmpty());

    // A closed tab forgets its chapter: reopened, the book starts at its stored chapter again.
    controller->closeBook(bookA);
    controller->changeToBook(bookA);
    ASSERT_TRUE(controller->state.chapter.has_value());
    EXPECT_EQ(controller->state.chapter->id, a1);
}

TEST_F(EditChapterBooksTest, ABookWithoutALastChapterOpensEmpty)
{
    const qint64 bookC = addBook(u"丙书"_s);
    WriteBookBox c = *must(WriteBookDao::getBookById(bookC));
    c.lastOpenChapterId = 0;
    must(WriteBookDao::update(&c));
    controller->changeToBook(bookC);
    EXPECT_FALSE(controller->state.chapter.has_value());
    EXPECT_TRUE(field.text().isEmpty()) << "the other book's text does not stay in the field";
}

} // namespace

namespace {

// A book deleted (on another device, by sync) while its tab stays open: its chapters cannot be
// read, so switching to it leaves the editor empty rather than showing a deleted chapter.
TEST_F(EditChapterBooksTest, SwitchingToTheTabOfABookDeletedMeanwhileEmptiesTheEditor)
{
    controller->changeToBook(bookB);
    ASSERT_EQ(controller->state.chapter->id, b1);
    controller->changeToBook(bookA);
    ASSERT_EQ(controller->state.chapter->id, a1);
    must(WriteBookDao::deleteBook(bookB));

    controller->changeToBook(bookB);
    EXPECT_FALSE(controller->state.chapter.has_value());
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(tagIds().isEmpty());
    EXPECT_FALSE(must(WriteChapterDao::exist(b1))) << "nothing of the deleted book is written back";
}

} // namespace
