// The word-list pages driven as the author drives them, offscreen: a row dragged by its handle, a
// click on a row (the edit dialog, or a pick in batch mode), a rule's switch turned in both modes,
// the dialog buttons clicked, and a picture of each page for a person to look at.
#include "word_list_fixture.h"
#include "support/cut_off_texts.h"

#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

namespace {

class WordListPageViewTest : public WordListPageFixture {
protected:
    RvDragListView* list() const { return shown->frame()->list(); }
    // Presses the row's handle, moves the pointer over the top of the first row in steps, releases.
    void dragToTop(int row)
    {
        const QPoint from = list()->handleRect(row).center();
        const int toY = list()->rowRect(0).top() + 2;
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(list()->viewport(), QPoint(from.x(), from.y() + (toY - from.y()) * step / 8));
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, QPoint(from.x(), toY));
        settle();
    }
    void clickInList(QPoint at)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    QPoint rowText(int row) const
    {
        const QRect r = list()->rowRect(row);
        return shown->frame()->delegate()->geometry(r).text.center();
    }
    QPoint rowSwitch(int row) const { return shown->frame()->delegate()->switchRect(list()->rowRect(row)).center(); }
    // Saves the page as a picture when PENNOVA_SCREENSHOT_DIR names a folder.
    // What the author sees of the page: every text whole; saved for a look when asked for.
    void picture(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(cutOffTexts(shown.get()), QStringList());
        saveScreenshot(shown.get(), u"word_list_"_s + name);
    }
};

TEST_F(WordListPageViewTest, ARowDraggedByItsHandleMovesToTheTopOfEveryList)
{
    for (const WordListKind& kind : wordListKinds()) {
        SCOPED_TRACE(kind.name);
        seed(kind, {u"一"_s, u"二"_s, u"三"_s});
        openPage(kind);
        ASSERT_TRUE(list()->isHandleShown(2));
        dragToTop(2);
        EXPECT_EQ(shownTexts(), (QStringList{u"三"_s, u"一"_s, u"二"_s}));
        EXPECT_EQ(storedOrder(kind), shownTexts());
        closePage();
    }
}

TEST_F(WordListPageViewTest, AClickOnARowEditsItInNormalModeAndPicksItInBatchMode)
{
    const WordListKind kind = wordListKinds()[1];
    seed(kind, {u"甲"_s, u"乙"_s});
    WordListPage& page = openPage(kind);
    clickInList(rowText(1));
    auto* dialog = top<VnTwoEditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->secondController()->text(), u"乙"_s);
    tap(dialog->cancelButton());
    settle();
    EXPECT_EQ(top<VnTwoEditDialog>(), nullptr);

    page.listController()->startBatchMode();
    settle();
    clickInList(rowText(1));
    EXPECT_TRUE(page.listController()->isSelected(1));
    EXPECT_EQ(top<VnTwoEditDialog>(), nullptr) << "batch mode picks, it does not edit";
    clickInList(rowText(1));
    EXPECT_FALSE(page.listController()->isSelected(1));
}

TEST_F(WordListPageViewTest, ARulesSwitchTurnsInBothModesAndIsStoredOnTheNextTurn)
{
    const WordListKind kind = wordListKinds()[0];
    seed(kind, {u"甲"_s, u"乙"_s});
    WordListPage& page = openPage(kind);
    auto& c = *static_cast<AutoReplaceController*>(page.listController());
    ctx.advanceMillis(500);
    const int stamps = ctx.editStamps;

    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowSwitch(1));
    EXPECT_FALSE(c.state.list[1].enable) << "shown at once";
    EXPECT_TRUE(must(AutoReplaceDao::getAllNoDelete())[1].enable) << "stored one turn later";
    settle();
    const AutoReplaceBox stored = must(AutoReplaceDao::getAllNoDelete())[1];
    EXPECT_FALSE(stored.enable);
    EXPECT_EQ(stored.updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    EXPECT_EQ(top<VnTwoEditDialog>(), nullptr) << "the switch is not the row's tap";
    EXPECT_TRUE(editor.log.isEmpty()) << "the editor learns of it when the page is left";

    c.startBatchMode();
    settle();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowSwitch(1));
    settle();
    EXPECT_TRUE(must(AutoReplaceDao::getAllNoDelete())[1].enable);
    EXPECT_FALSE(c.isSelected(1));
    closePage();
    EXPECT_EQ(editor.log, QStringList{u"rules"_s});
}

TEST_F(WordListPageViewTest, EveryPageShowsItsTextsWhole)
{
    const QList<WordListKind> kinds = wordListKinds();
    must(AutoReplaceDao::createDefDataIfNeeded());
    seed(kinds[0], {u"——"_s, u"一个很长很长的输入文字，会换到第二行去看看右对齐是否正确"_s});
    must(AutoReplaceDao::add(u"(("_s, u"（）"_s, 1, QString()));
    openPage(kinds[0]);
    picture(u"rules"_s);
    shown->listController()->startBatchMode();
    shown->listController()->onTap(1);
    settle();
    picture(u"rules_batch"_s);

    openPage(kinds[2]);
    picture(u"book_phrases_empty"_s);
    seed(kinds[2], {u"他说："_s, u"一段很长的快捷短语标题，长到要换行，再长一些，一直写到第三行之后还有字，看看是否在第三行末尾用省略号截断，截断了吗"_s});
    openPage(kinds[2]);
    picture(u"book_phrases"_s);

    seed(kinds[3], {u"敏感"_s, u" 前后有空格 "_s});
    openPage(kinds[3]);
    picture(u"words"_s);
    closePage();
}

} // namespace
