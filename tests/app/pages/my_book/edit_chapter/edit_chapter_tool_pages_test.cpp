// The editor's ways into the chapter history and the long picture: the toolbar's "历史" opens the
// versions of the open chapter and a restore chosen there comes back into the editor; "导出" →
// "长图(.png)" opens the long picture of the texts in the fields.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_controller.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_page.h"
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_controller.h"
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_page.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"

#include <QLabel>

namespace {

using EditChapterToolPagesTest = EditChapterPageTest;

// Gives the page on top of the navigator as the asked type. It is null both when no route is open
// and when the top page is of another type, so a test can poll it inside waitUntil or compare it
// with a known page.
template <class Page>
Page* topPageOf(platform::state::Navigator* navigator)
{
    return navigator->current() ? qobject_cast<Page*>(navigator->current()->page) : nullptr;
}

TEST_F(EditChapterToolPagesTest, AVersionRestoredOnTheHistoryPageComesBackIntoTheEditor)
{
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"现在的稿子"_s);
    // The version's text differs from the stored one, so the checks below can tell which of the
    // two the editor shows.
    must(WriteChapterHistoryDao::addHistory(bookId, id, u"第1章"_s, u"从前的稿子"_s, 0, 2));
    EditChapterPage* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);

    editor->controller()->runToolbarAction(u"history"_s);
    auto* history = topPageOf<ChapterHistoryPage>(navigator);
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitUntil([&] { return history->isVisible(); }));
    // The history page holds the editor's current text, which here is also the text in the store.
    EXPECT_EQ(history->controller()->state.curText, u"现在的稿子"_s);
    // The list holds no texts: each version's is read as stored.
    const ChapterHistoryVersion* older = nullptr;
    for (const ChapterHistoryVersion& version : history->controller()->state.versions)
        if (must(WriteChapterHistoryDao::getHistoryById(version.box.id))->content == u"从前的稿子"_s)
            older = &version;
    ASSERT_NE(older, nullptr);
    // The pointer leads into the controller's own list of versions, so the id is copied out before
    // the restore can change that list. The last check needs it once the row is gone.
    const qint64 olderId = older->box.id;

    history->controller()->restore(*older);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    // Comparing with the editor's own pointer shows that the history page has closed and that the
    // same page is on top again, not a new one for the same chapter.
    ASSERT_TRUE(waitUntil([&] { return topPageOf<EditChapterPage>(navigator) == editor; }));
    ASSERT_TRUE(waitUntil([&] { return content(editor)->toPlainText() == u"从前的稿子"_s; }));
    EXPECT_EQ(lastToastText(), u"恢复成功！"_s);
    const auto versions = must(WriteChapterHistoryDao::getAll(id));
    ASSERT_FALSE(versions.isEmpty());
    EXPECT_EQ(versions.last().content, u"现在的稿子"_s) << "the replaced text is the newest version";
    EXPECT_FALSE(must(WriteChapterHistoryDao::getHistoryById(olderId)).has_value()) << "the restored one is gone";
}

TEST_F(EditChapterToolPagesTest, TheLongPictureEntryOfTheExportSheetOpensThePictureOfTheFields)
{
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"　　夜色很深。"_s);
    EditChapterPage* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    editor->controller()->runToolbarAction(u"export"_s);
    RvModalRoute* route = overlay->topRoute();
    ASSERT_NE(route, nullptr);
    auto* sheet = qobject_cast<RvActionListBottomSheet*>(route->content());
    ASSERT_NE(sheet, nullptr);
    // The row is found by the text of its first label, not by its position, so entries can be
    // added or reordered. Each row needs at least one label, because the pointer is used
    // unchecked.
    RvInkWell* longPicture = nullptr;
    for (RvInkWell* row : sheet->rows())
        if (row->findChild<QLabel*>()->text() == u"长图(.png)"_s)
            longPicture = row;
    ASSERT_NE(longPicture, nullptr);
    QTest::mouseClick(longPicture, Qt::LeftButton, {}, longPicture->rect().center());
    ASSERT_TRUE(waitUntil([&] { return topPageOf<ExportLongPicPage>(navigator) != nullptr; }));
    const ExportLongPicState& state = topPageOf<ExportLongPicPage>(navigator)->controller()->state;
    // Title and content must arrive exactly as the fields hold them, including the two ideographic
    // spaces that indent the paragraph.
    EXPECT_EQ(state.title, u"第1章"_s);
    EXPECT_EQ(state.content, u"　　夜色很深。"_s);
}

} // namespace
