/*
 * Runs the recent-edit controller and its page against a database with one book, and checks which
 * rows are listed, in what order and how their text is shown. SetUp opens the preferences, adds
 * the book and notes the ids of a chapter row and an outline row. The tests then write text
 * through edit(), which moves the fixture's clock on, so a later edit sorts above an earlier one.
 * After a write, the tests call onRefresh() or search() before they read the list again.
 */
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "support/wait_until.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/recent_edit/recent_edit_page.h"
#include "app/utils/text_lines.h"
#include "app/widgets/text_highlight.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "support/overlay_fixture.h"

namespace {

class RecentEditTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        ASSERT_TRUE(must(WriteBookDao::addBook(u"长夜"_s, {}, {}, {}, {}, 0)));
        // Adding the book already creates rows, so nothing is inserted here. Outline rows are
        // picked by name and others are passed over; an id stays 0 if no row matches.
        for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapterAndGang())) {
            if (!row.isGang)
                chapterId = row.id;
            else if (row.name == u"作品大纲"_s)
                outlineId = row.id;
        }
    }
    void TearDown() override
    {
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Loads the whole row and changes only its content, so the other columns are written back as
    // they were. The id must belong to an existing row, because value() is taken without a check.
    void edit(qint64 id, const QString& content)
    {
        WriteChapterBox row = must(WriteChapterDao::getChapterById(id)).value();
        row.content = content;
        // One second in microseconds. Without this step two edits in a row could carry the same
        // time, and the newest-first order would be undecided.
        ctx.micros += 1'000'000;
        must(WriteChapterDao::update(&row));
    }

    QStringList names(const RecentEditController& c) const { return texts(c.state.recentList, &WriteChapterBox::name); }

    QTemporaryDir prefs;
    qint64 chapterId = 0;
    qint64 outlineId = 0;
};

TEST_F(RecentEditTest, ListsEditedRowsNewestFirstAndSearchesIgnoringCase)
{
    RecentEditController controller;
    controller.search(QString());
    EXPECT_TRUE(controller.state.recentList.isEmpty()) << "rows never edited do not appear";

    // The chapter is edited first and the outline one second later, so the outline is expected on
    // top.
    edit(chapterId, u"　　abc 开头"_s);
    edit(outlineId, u"大纲内容"_s);
    controller.onRefresh();
    EXPECT_EQ(names(controller), (QStringList{u"作品大纲"_s, u"第1章"_s}));

    controller.search(u"Abc"_s);
    EXPECT_EQ(names(controller), QStringList{u"第1章"_s});
    EXPECT_EQ(controller.state.searchText, u"Abc"_s);

    must(WriteChapterDao::moveToTrash(chapterId));
    // The refresh searches again with the kept text. Its one match is now in the trash, so the
    // list is empty although the outline is still a recently edited row.
    controller.onRefresh();
    EXPECT_TRUE(controller.state.recentList.isEmpty()) << "the stored text is kept; the trashed row goes";

    controller.startSearch();
    EXPECT_EQ(controller.state.showMode, TitleBarShowMode::search);
    controller.cancelSearch();
    EXPECT_EQ(controller.state.showMode, TitleBarShowMode::normal);
    // Leaving the search drops the filter and reloads the list, so the outline is back without a
    // call to onRefresh().
    EXPECT_EQ(names(controller), QStringList{u"作品大纲"_s});
}

TEST_F(RecentEditTest, PathLinesOfChaptersAndOutlineEntries)
{
    WriteChapterBox chapter;
    chapter.name = u"第1章"_s;
    chapter.bookName = u"长夜"_s;
    chapter.juanName = u"默认分卷"_s;
    EXPECT_EQ(RecentEditController::pathText(chapter), u"《长夜》/ 默认分卷 / 第1章"_s);
    WriteChapterBox outline = chapter;
    outline.isGang = true;
    outline.name = u"作品大纲"_s;
    // The copy still carries the volume name 默认分卷, but an outline path leaves it out and has two
    // spaces after the slash instead.
    EXPECT_EQ(RecentEditController::pathText(outline), u"《长夜》/  作品大纲"_s);
}

TEST_F(RecentEditTest, PageShowsOneCardPerRowOrTheEmptyView)
{
    AppContext context;
    auto* page = new RecentEditPage(context);
    navigator->pushPage(page, u"/Recent"_s);
    ASSERT_TRUE(waitUntil([&] { return page->findChild<RvEmptyView*>() != nullptr; })) << "page->findChild<RvEmptyView*>() != nullptr";

    edit(outlineId, u"　　夜色很深，风从山口吹下来，吹得檐下的灯笼摇摇晃晃。\n"_s.repeated(12));
    // Edited second, so this chapter becomes the first card and the long outline text the second.
    edit(chapterId, u"　　<b>正文</b>"_s);
    page->controller()->onRefresh();
    // The refresh builds a new view; the layout shows it on the next event-loop turn, and a grab
    // before that showed nothing at all.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 2 && page->cards().first()->isVisible(); }));
    const QList<TextHighlight*> lines = page->cards().first()->findChildren<TextHighlight*>();
    ASSERT_EQ(lines.size(), 2);
    // fullText() gives the content as stored, while text() is what the label is given, with the
    // angle brackets escaped.
    EXPECT_EQ(lines.at(1)->fullText(), u"　　<b>正文</b>"_s);
    EXPECT_TRUE(lines.at(1)->text().contains(u"&lt;b&gt;"_s)) << "a chapter's text is never read as markup";
    EXPECT_FALSE(lines.at(1)->text().contains(TextLines::kEllipsis)) << "a short preview shows whole";
    const QList<TextHighlight*> longLines = page->cards().at(1)->findChildren<TextHighlight*>();
    ASSERT_EQ(longLines.size(), 2);
    // The cut depends on the layout, which may settle on a later event-loop turn, so it is waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return longLines.at(1)->text().contains(TextLines::kEllipsis); }))
        << "a preview longer than three lines ends in an ellipsis";
    host->grab().save(u"/tmp/recent_edits.png"_s);
    navigator->pop();
}

} // namespace
