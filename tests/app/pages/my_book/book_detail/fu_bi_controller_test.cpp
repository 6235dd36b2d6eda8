/*
 * Exercises the controller behind the mark tab, and the dialogs that create and edit a mark,
 * against a real store. Marks are written through the fixture, the controller reloads them into
 * its state, and the tests compare that state and the stored rows. The controller looks its
 * chapter editor up through the test context, so a test can run first without an editor and then
 * with a recording fake. Dialogs close and save through the event loop, which is why several steps
 * wait for a condition before reading the result.
 */
#include "app/pages/my_book/book_detail/fu_bi_controller.h"

#include "app/pages/my_book/book_detail/biao_ji_opt.h"
#include "app/pages/my_book/book_detail/fu_bi_list_delegate.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "planning_tab_fixture.h"

namespace {

class FuBiControllerTest : public PlanningTabTest {
protected:
    void SetUp() override
    {
        PlanningTabTest::SetUp();
        bookId = book(u"书"_s);
        controller = new FuBiController(editorLookup(), host.get());
        controller->bookId = bookId;
        // Stands in for opening the editor page: the ids are recorded as chapter, then mark, and
        // the return callback is kept instead of run, as if the page stayed open.
        controller->openEditor = [this](qint64 chapterId, qint64 markId, std::function<void()> returned) {
            opened.append({chapterId, markId});
            back = std::move(returned);
        };
    }
    QStringList titles() const
    {
        QStringList out;
        for (const FuBiBox& m : controller->state.marks)
            out << m.title;
        return out;
    }

    qint64 bookId = 0;
    FuBiController* controller = nullptr;
    QList<QPair<qint64, qint64>> opened;
    std::function<void()> back;
};

TEST_F(FuBiControllerTest, OpenMarksComeFirstThenByChapterNumberInTheChosenDirection)
{
    // The chapters are made in the order 3, 1, 2, so creation order cannot pass for chapter order.
    // The names mix 第一章 with digits, so the number has to be read from both ways of writing it.
    const qint64 c3 = chapter(bookId, u"第3章 夜"_s);
    const qint64 c1 = chapter(bookId, u"第一章 晨"_s);
    const qint64 c2 = chapter(bookId, u"第2章 午"_s);
    mark(bookId, c3, u"三"_s, QString(), u"一段文字"_s);
    FuBiBox doneOne = mark(bookId, c1, u"一已完成"_s, QString(), u"一段文字"_s);
    mark(bookId, c1, u"一"_s, QString(), u"一段文字"_s);
    mark(bookId, c2, u"二"_s, QString(), u"一段文字"_s);
    FuBiBox doneTwo = mark(bookId, c3, u"三已完成"_s, QString(), u"一段文字"_s);
    ASSERT_TRUE(controller->doneFuBi(doneOne).ok());
    ASSERT_TRUE(controller->doneFuBi(doneTwo).ok());

    struct Case {
        bool desc;
        QStringList order;
    };
    // The direction turns the order round inside each group but never the groups themselves:
    // descending gives 三, 二, 一 and only then the done marks of chapters 3 and 1.
    const Case cases[] = {
        {false, {u"一"_s, u"二"_s, u"三"_s, u"一已完成"_s, u"三已完成"_s}},
        {true, {u"三"_s, u"二"_s, u"一"_s, u"三已完成"_s, u"一已完成"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The direction is read from the context when the list is loaded, so it has to be set
        // before the refresh.
        ctx.orderDesc = c.desc;
        controller->refreshData();
        EXPECT_EQ(titles(), c.order);
    }
}

TEST_F(FuBiControllerTest, SearchLooksInNotesAndPassagesButNotInTitles)
{
    const qint64 c = chapter(bookId, u"第1章"_s);
    // Each mark carries the word in a different field: title, note, passage. Only the last two may
    // be found.
    mark(bookId, c, u"标题里有钥匙"_s, u"无关"_s, u"无关的一段"_s);
    mark(bookId, c, u"甲"_s, u"备注里有钥匙"_s, u"无关的一段"_s);
    mark(bookId, c, u"乙"_s, QString(), u"他拿起钥匙开门"_s);
    controller->setSearchText(u"钥匙"_s);
    EXPECT_EQ(titles(), (QStringList{u"甲"_s, u"乙"_s}));
    controller->setSearchText(QString());
    EXPECT_EQ(titles().size(), 3);
}

TEST_F(FuBiControllerTest, AMarkWhoseChapterIsGoneListsWithADash)
{
    const qint64 gone = chapter(bookId, u"第9章 旧"_s);
    mark(bookId, gone, u"孤儿"_s, QString(), u"一段文字"_s);
    // Deleting the chapter leaves its mark in the store, so the list still has to show a row for
    // it, with chapter number 0.
    must(WriteChapterDao::deleteChapter(gone));
    controller->refreshData();
    ASSERT_EQ(controller->state.marks.size(), 1);
    EXPECT_EQ(FuBiTileDelegate::chapterText(controller->state.marks.first()), u"-"_s);
    EXPECT_EQ(controller->state.marks.first().chapterNum, 0);
}

TEST_F(FuBiControllerTest, ABookIdOfZeroQueriesNothing)
{
    // A mark is stored first, so a query that ignored the book would have something to return.
    mark(bookId, chapter(bookId, u"第1章"_s), u"甲"_s, QString(), u"一段文字"_s);
    controller->bookId = 0;
    controller->refreshData();
    EXPECT_TRUE(controller->state.marks.isEmpty());
}

TEST_F(FuBiControllerTest, DoneDeleteEditAndLocateWithAndWithoutAnOpenEditor)
{
    const qint64 c = chapter(bookId, u"第1章"_s);
    FuBiBox m = mark(bookId, c, u"甲"_s, QString(), u"一段文字"_s);
    controller->refreshData();

    // Without an editor: the tab's own dialog and the editor page.
    controller->editBiaoJi(m);
    ASSERT_NE(top<VnTwoEditDialog>(), nullptr);
    top<VnTwoEditDialog>()->close();
    // The dialog leaves the overlay through the event loop, so the next step waits until no route
    // is left.
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    controller->locationFuBi(m);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), qMakePair(c, m.id));

    // The lookup reads the context each time it is called, so the controller built in SetUp finds
    // this editor from here on.
    context.planningEditor = &editor;
    ASSERT_TRUE(controller->doneFuBi(m).ok());
    EXPECT_EQ(must(FuBiDao::getFuBiById(m.id))->isDone, 1);
    // Finishing a mark asks the editor for one update; editing and locating add none, and the
    // deletion below brings the count to 2.
    EXPECT_EQ(editor.markUpdates, QList<bool>{true});
    controller->editBiaoJi(m);
    controller->locationFuBi(m);
    EXPECT_EQ(editor.editedMarks, QList<qint64>{m.id});
    EXPECT_EQ(editor.located, QList<qint64>{m.id});
    EXPECT_EQ(opened.size(), 1) << "the open editor locates the mark itself";
    ASSERT_TRUE(controller->deleteFuBi(m).ok());
    EXPECT_FALSE(must(FuBiDao::getFuBiById(m.id)).has_value());
    // The row itself is gone, but the deletion leaves one record under its id.
    EXPECT_EQ(deleteRecordsFor(m.id), 1);
    EXPECT_TRUE(controller->state.marks.isEmpty());
    EXPECT_EQ(editor.markUpdates.size(), 2);
}

TEST_F(FuBiControllerTest, TheNewMarkDialogStartsFromTheLastColourOrNone)
{
    const qint64 c = chapter(bookId, u"第1章"_s);
    int added = 0;
    VnTwoEditDialog* dialog = BiaoJiOpt::addBiaoJiDialog(u" 他推开了门 "_s, bookId, c, [&] { ++added; });
    ASSERT_NE(dialog, nullptr);
    auto* colors = dialog->findChild<BiaoJiColorView*>();
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->color().has_value()) << "no stored colour: no swatch is checked";
    // Without a chosen colour the preview falls back to a grey, while the stored mark below keeps
    // no colour at all.
    EXPECT_EQ(colors->previewColor(), QColor::fromRgba(0xFF595959));
    dialog->firstController()->setText(u"门"_s);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
    FuBiBox stored = must(FuBiDao::getAllFuBis()).first();
    EXPECT_FALSE(stored.textColor.has_value());
    EXPECT_EQ(stored.relativeContent, u" 他推开了门 "_s) << "the passage is kept as selected";
    EXPECT_EQ(stored.title, u"门"_s);
    EXPECT_EQ(stored.content, u""_s);

    // The key has to be written before the dialog is built, because the swatch is already checked
    // when the dialog appears.
    must(RvSpUtil::setString(BiaoJiOpt::kLastColorKey, u"#2E8B57"_s));
    dialog = BiaoJiOpt::addBiaoJiDialog(u"第二段"_s, bookId, c, [&] { ++added; });
    colors = dialog->findChild<BiaoJiColorView*>();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->color(), u"#2E8B57"_s);
    EXPECT_EQ(colors->previewColor(), QColor(u"#2E8B57"_s));
    dialog->close();
}

TEST_F(FuBiControllerTest, TheEditDialogStoresOnlyOnConfirm)
{
    const qint64 c = chapter(bookId, u"第1章"_s);
    FuBiBox m = mark(bookId, c, u"甲"_s, u"旧备注"_s, u"一段文字"_s);
    // Reference copy read from the store, for telling cancelled edits from confirmed ones.
    const FuBiBox before = *must(FuBiDao::getFuBiById(m.id));
    int saved = 0;
    QList<qint64> deleted;
    const auto open = [&] {
        return BiaoJiOpt::editBiaoJiDialog(
            m, [&](const FuBiBox& gone) { deleted.append(gone.id); }, [&] { ++saved; });
    };

    VnTwoEditDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* colors = dialog->findChild<BiaoJiColorView*>();
    // Choosing a colour and ticking done change only the dialog's own view; closing without
    // confirming must leave the store as it was.
    colors->choose(3);
    colors->doneButton()->click();
    EXPECT_TRUE(colors->done());
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    const FuBiBox unchanged = *must(FuBiDao::getFuBiById(m.id));
    EXPECT_EQ(unchanged.isDone, before.isDone) << "cancelling keeps the stored mark";
    EXPECT_EQ(unchanged.textColor, before.textColor);

    dialog = open();
    colors = dialog->findChild<BiaoJiColorView*>();
    EXPECT_EQ(dialog->secondController()->text(), u"旧备注"_s);
    colors->choose(3);
    colors->doneButton()->click();
    // Gives the dialog time to paint before the picture is taken. No check depends on the picture.
    QTest::qWait(50);
    host->grab().save(u"/tmp/cards_mark_dialog.png"_s);
    dialog->firstController()->setText(u"新标题"_s);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return saved == 1; }));
    const FuBiBox after = *must(FuBiDao::getFuBiById(m.id));
    EXPECT_EQ(after.title, u"新标题"_s);
    // The swatch index passed to choose is an index into the palette, so choose(3) stores the
    // palette's entry 3.
    EXPECT_EQ(after.textColor, BiaoJiOpt::palette()[3]);
    EXPECT_EQ(after.isDone, 1);
    EXPECT_EQ(after.relativeRegular, before.relativeRegular) << "the pattern is never recomputed";

    dialog = open();
    colors = dialog->findChild<BiaoJiColorView*>();
    // Nothing is waited for after the tap: the callback has to run during it, without a confirm.
    tap(static_cast<RvIconButton*>(colors->deleteButton())->inkWell());
    EXPECT_EQ(deleted, QList<qint64>{m.id}) << "the delete icon hands the mark over at once";
}

} // namespace
