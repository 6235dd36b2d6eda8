// The read-only view of a trashed chapter or outline item: a missing record, the count as the list
// shows it, copying, restoring (the view gives way to the book's detail page) and purging (the view
// closes), each closing reloading the list through the route's callback.
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/pages/com_service/recycle_bin/trash_chapter_controller.h"
#include "app/pages/com_service/recycle_bin/trash_chapter_page.h"
#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/select_text.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "recycle_bin_test_support.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Puts the real view into the base's route table and counts how often the route's callback runs.
class TrashChapterPageTest : public RecycleBinStoreTest {
protected:
    void SetUp() override
    {
        // The base setup fills the route table and hands it to the navigator; the view's route is
        // then added to that same table.
        RecycleBinStoreTest::SetUp();
        routes.add(RouteMap::trashChapter, [] { return new TrashChapterPage; });
    }

    // Opens the view through the route helper, so the closing callback is wired as well. ASSERT
    // cannot be used in a function that returns a value, so a wrong page gives failed expectations
    // and a null pointer.
    TrashChapterPage* open(qint64 id)
    {
        RouteMap::goTrashChapterPage(id, [this] { ++closings; });
        auto* page = qobject_cast<TrashChapterPage*>(navigator->currentWidget());
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(waitUntil([&] { return page && page->isVisible(); }));
        return page;
    }
    int closings = 0;
};

TEST_F(TrashChapterPageTest, AnUnknownIdShowsTheNoticeAndAnEmptyPageWithoutMenu)
{
    // No chapter has been stored in this test, so any id is unknown.
    TrashChapterPage* page = open(424242);
    EXPECT_EQ(toastText(), u"章节不存在或已被删除"_s);
    EXPECT_EQ(page->moreButton(), nullptr);
    EXPECT_TRUE(page->countLabel()->text().isEmpty());
    EXPECT_TRUE(page->titleLabel()->text().isEmpty());
    EXPECT_TRUE(page->content()->textView()->toPlainText().isEmpty());
    // There is no menu button to tap, so the choice is made directly; 1 is the restore, which must
    // not open the book chooser.
    page->chooseMore(u"1"_s);
    EXPECT_EQ(topRoute(), RouteMap::trashChapter) << "nothing to restore";
}

TEST_F(TrashChapterPageTest, ShowsTheRecordWithTheListsCountInEitherCountDisplay)
{
    const qint64 id = trashedChapter(u"第七章 渡口"_s, u"　　船到了，人却没来。"_s);
    for (qint64 type : {1, 2}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(WriteSpUtil::setTextCountShowType(type).ok());
        // The expected count comes from the list's own controller instead of a fixed text, so the
        // view and the list cannot drift apart unnoticed. The store holds one trashed chapter,
        // which makes the first row the right one.
        ChapterTrashController list(false, false);
        list.load(QString());
        TrashChapterPage* page = open(id);
        EXPECT_EQ(page->countLabel()->text(), list.rows().first().count);
        EXPECT_EQ(page->titleLabel()->text(), u"第七章 渡口"_s);
        EXPECT_EQ(page->content()->textView()->toPlainText(), u"　　船到了，人却没来。"_s);
        ASSERT_NE(page->moreButton(), nullptr);
        navigator->pop();
    }
    EXPECT_EQ(closings, 2) << "back closes the view through the callback";
}

TEST_F(TrashChapterPageTest, CopiesTheWholeText)
{
    // The full-width indents and the line break have to reach the clipboard unchanged.
    const QString content = u"　　第一段。\n　　第二段。"_s;
    TrashChapterPage* page = open(trashedChapter(u"复制"_s, content));
    page->chooseMore(u"0"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), content);
    EXPECT_EQ(toastText(), u"正文已复制到剪切板"_s);
}

TEST_F(TrashChapterPageTest, ARestoreGivesWayToTheBooksDetailPage)
{
    struct Row {
        const char* name;
        bool isGang;
    };
    for (const Row& row : {Row{"chapter", false}, Row{"outline item", true}}) {
        SCOPED_TRACE(row.name);
        // Both rows share one fixture, so the count starts over for each.
        closings = 0;
        const qint64 id = trashedChapter(u"恢复我"_s, u"正文"_s, row.isGang);
        open(id);
        qobject_cast<TrashChapterPage*>(navigator->currentWidget())->chooseMore(u"1"_s);
        // The record was trashed in bookA and goes to bookB, which shows that the chosen book is
        // used and not the old one.
        chooseBook(bookB);
        // An outline item belongs to no volume, so the book is its only question.
        if (!row.isGang)
            chooseJuan(juanB);
        ASSERT_TRUE(waitUntil([&] { return topRoute() == RouteMap::bookDetail; }));
        EXPECT_FALSE(navigator->containsRoute(RouteMap::trashChapter));
        EXPECT_EQ(topArguments().value(RouteMap::argBookId).toLongLong(), bookB);
        EXPECT_EQ(topArguments().value(RouteMap::argIsGang).toBool(), row.isGang);
        EXPECT_EQ(closings, 1) << "the list reloads";
        EXPECT_FALSE(chapter(id)->isDelete);
        EXPECT_EQ(chapter(id)->bookId, bookB);
        // Leaves the detail page, so the next row does not find it on top.
        navigator->pop();
    }
}

TEST_F(TrashChapterPageTest, APurgeAsksThenClosesTheView)
{
    // An outline item is purged here, and the question still speaks of a chapter.
    const qint64 id = trashedChapter(u"删除我"_s, u"正文"_s, true);
    TrashChapterPage* page = open(id);
    page->chooseMore(u"2"_s);
    EXPECT_TRUE(dialogTexts().contains(u"永久删除"_s));
    EXPECT_TRUE(dialogTexts().contains(u"确定将本章节永久删除么？"_s));
    // Declining has to keep both the record and the view.
    answer(false);
    EXPECT_TRUE(chapter(id).has_value());
    EXPECT_EQ(topRoute(), RouteMap::trashChapter);

    page->chooseMore(u"2"_s);
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return topRoute() != RouteMap::trashChapter; }));
    EXPECT_FALSE(chapter(id).has_value());
    EXPECT_EQ(deleteRecordsFor(id), 1);
    EXPECT_EQ(toastText(), u"已永久删除～"_s);
    // The view was asked to purge twice, but only the confirmed purge closed it.
    EXPECT_EQ(closings, 1);
}

TEST_F(TrashChapterPageTest, ShowsTheTextInTheEditorsLookWithRuledLines)
{
    // Both settings are written before the view opens, so it is built with them.
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(true).ok());
    ASSERT_TRUE(WriteSpUtil::setTitleGravityCenter(true).ok());
    QString content;
    for (int i = 0; i < 6; ++i)
        content += u"　　雨停以后，渡口的石阶上还留着水痕。船夫把缆绳系好，抬头看了看天色，说今晚不会再下了。\n"_s;
    // trimmed() takes off the last line break and also the first paragraph's full-width indent;
    // the other five keep theirs.
    TrashChapterPage* page = open(trashedChapter(u"第八章 雨停"_s, content.trimmed()));
    EXPECT_TRUE(page->controller()->state.look.gridLines);
    // The mask leaves the vertical alignment flags out of the comparison.
    EXPECT_EQ(page->titleLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    saveScreenshot(host.get(), u"trash_chapter_page"_s);
}

} // namespace
