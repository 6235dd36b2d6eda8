// The editor and the outline list: the next and previous outline item, a new item through the
// list, "no chapter" for the planning tabs, and an outline item moved while it is open.
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "edit_chapter_fixture.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "platform/state/registry.h"

using platform::state::Registry;

namespace {

class EditChapterOutlineTest : public EditChapterTest {
protected:
    void TearDown() override
    {
        Registry::instance().clear();
        EditChapterTest::TearDown();
    }
    qint64 gang(qint64 bookId, const QString& name, qint64 pid = 0, bool folder = false)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, -1, id, pid, true, folder, name, u"　　"_s + name));
        ctx.advanceMillis(1);
        return id;
    }
    BookGangController* outline(qint64 bookId)
    {
        auto* list = Registry::instance().put(new BookGangController);
        list->setBookId(bookId);
        list->onRefresh();
        return list;
    }
    qint64 openId() const { return controller->state.chapter ? controller->state.chapter->id : 0; }
};

TEST_F(EditChapterOutlineTest, NextAndPreviousFollowTheOutlineListOfTheOpenItem)
{
    // A book without the default outline of a new one.
    const qint64 bookId = must(WriteBookDao::importBook(u"长夜"_s, 0));
    const qint64 a = gang(bookId, u"甲"_s);
    gang(bookId, u"分类"_s, 0, true);
    const qint64 b = gang(bookId, u"乙"_s);
    EditChapterController& editor = openChapter(a);
    ASSERT_EQ(openId(), a);
    ASSERT_TRUE(editor.state.chapter->isGang);

    // Without the list the side bar would bring it forward: nothing opens.
    editor.openNextChapter();
    settle();
    EXPECT_EQ(openId(), a);

    BookGangController* list = outline(bookId);
    ASSERT_EQ(list->state.list.size(), 3);
    editor.openLastChapter();
    EXPECT_EQ(lastToastText(), u"已经是第一个大纲了"_s);
    editor.openNextChapter();
    EXPECT_EQ(openId(), b) << "the folder between is skipped";
    editor.openNextChapter();
    EXPECT_EQ(openId(), b);
    EXPECT_EQ(lastToastText(), u"已经是最后一个大纲了"_s);
    editor.openLastChapter();
    EXPECT_EQ(openId(), a);
}

TEST_F(EditChapterOutlineTest, ANewOutlineItemGoesIntoTheFolderTheListShowsAndOpens)
{
    const qint64 bookId = addBook();
    const qint64 first = addChapter(bookId, u"第1章"_s, u"　　正文"_s);
    const qint64 folder = gang(bookId, u"分类"_s, 0, true);
    EditChapterController& editor = openChapter(first);
    BookGangController* list = outline(bookId);
    list->addType(u"分类"_s, folder);
    editor.onAddGang();
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->controller()->setText(u"新大纲"_s);
    tap(dialog->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return openId() != first; }));
    EXPECT_EQ(stored(openId()).pid, folder);
    EXPECT_EQ(stored(openId()).name, u"新大纲"_s);
    EXPECT_EQ(list->state.list.size(), 1);
}

TEST_F(EditChapterOutlineTest, NoChapterStoresTheTypingAndLeavesTheEditorEmpty)
{
    const qint64 bookId = addBook();
    const qint64 item = gang(bookId, u"甲"_s);
    EditChapterController& editor = openChapter(item);
    EXPECT_EQ(app.planningEditor, static_cast<PlanningEditor*>(&editor)) << "installed while the editor runs";
    field.setSelection(int(field.value.size()), int(field.value.size()));
    field.type(u"还没存"_s);
    app.planningEditor->showNoChapter();
    EXPECT_FALSE(editor.state.chapter);
    EXPECT_TRUE(stored(item).content.endsWith(u"还没存"_s));
    app.planningEditor->showNoChapter();
    editor.dispose();
    EXPECT_EQ(app.planningEditor, nullptr);
}

// Regression: the editor's copy of an outline item kept its old folder, so its next save put the
// item back where it had been moved from.
TEST_F(EditChapterOutlineTest, AnOpenOutlineItemMovedToAnotherFolderStaysThereWhenTheEditorSaves)
{
    const qint64 bookId = addBook();
    const qint64 folder = gang(bookId, u"分类"_s, 0, true);
    const qint64 item = gang(bookId, u"甲"_s);
    EditChapterController& editor = openChapter(item);
    WriteChapterBox row = stored(item);
    must(WriteChapterDao::moveGangToType(row, bookId, folder));
    field.type(u"接着写"_s);
    editor.saveIfNeeded();
    EXPECT_TRUE(stored(item).content.contains(u"接着写"_s));
    EXPECT_EQ(stored(item).pid, folder);
}

} // namespace
