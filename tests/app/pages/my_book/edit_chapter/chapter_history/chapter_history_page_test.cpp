/*
 * Drives the page that lists the saved versions of one chapter, from the stored rows to the text
 * on screen. A test stores versions, opens the page through RouteMap with the chapter's current
 * text, and works the list, the row menu and the head buttons. Rows run from newest to oldest
 * while the ids from addVersions() run the other way, so with n versions row r belongs to ids.at(n
 * - 1 - r). Restoring a version closes the page and hands its id to the callback, which fills
 * returned.
 */
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_page.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_controller.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_list.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/select_text.h"
#include "app/widgets/vn_diff_text.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_icon_text_button.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "../../shelf_store_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// No chapter is stored under this id; the versions just refer to it.
constexpr qint64 kChapter = 42;

class ChapterHistoryPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }

    // Versions "稿1" … "稿n", a minute apart, oldest first; their ids in that order.
    QList<qint64> addVersions(int n)
    {
        for (int i = 1; i <= n; ++i) {
            // Moves the test clock between two versions, so that no two are saved at the same time
            // and newest first has a clear meaning.
            ctx.advanceMillis(60'000);
            must(WriteChapterHistoryDao::addHistory(1, kChapter, u"标题"_s + QString::number(i),
                                                    u"稿"_s + QString::number(i), 0, i));
        }
        QList<qint64> ids;
        for (const WriteChapterHistoryBox& row : must(WriteChapterHistoryDao::getAll(kChapter)))
            ids.append(row.id);
        return ids;
    }

    // The default text equals the fifth version of addVersions(5). Every call of the page's
    // callback is kept in returned. Callers need to check the result for null, the sign that the
    // page is not on top.
    ChapterHistoryPage* open(const QString& curText = u"稿5"_s)
    {
        RouteMap::goChapterHistoryPage(kChapter, curText, [this](std::optional<qint64> id) { returned.append(id); });
        auto* page = topPage<ChapterHistoryPage>();
        if (page)
            waitUntil([&] { return page->isVisible() && !page->list()->isHidden(); });
        return page;
    }

    static QStringList labels(const ChapterHistoryPage* page)
    {
        QStringList out;
        for (const ChapterHistoryRow& row : page->list()->rowModel()->rows())
            out.append(row.label);
        return out;
    }

    // Does what a user does with a row's menu: right click, check both entries, tap the one with
    // the given text and wait for the confirmation. It leaves that dialog open, and the caller has
    // to fetch it and check that it is there, because the wait's result is dropped here.
    void chooseFromRowMenu(ChapterHistoryPage* page, int row, const QString& entry)
    {
        QTest::mouseClick(page->list()->viewport(), Qt::RightButton, {}, page->list()->rowRect(row).center());
        auto* card = top<RvPopupMenuCard>();
        ASSERT_NE(card, nullptr);
        // The menu opens with an animation, and tapping starts once its progress has reached the
        // end.
        ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->progress() >= 1.0; }));
        QStringList shown;
        for (RvPopupMenuItem* item : card->entries())
            shown.append(item->value().value<RvDropMenuData>().text);
        EXPECT_EQ(shown, (QStringList{u"恢复"_s, u"删除"_s}));
        for (RvPopupMenuItem* item : card->entries()) {
            if (item->value().value<RvDropMenuData>().text == entry) {
                tap(item);
                waitUntil([&] { return top<RvConfirmDialog>() != nullptr; });
                return;
            }
        }
        FAIL() << "no entry " << entry.toStdString();
    }

    // The cast is unchecked, so pass nothing but the page's VnHeadButton buttons.
    void tapHead(QWidget* button) { tap(static_cast<VnHeadButton*>(button)->button()->inkWell()); }

    // One entry for each callback. An empty list means that it never ran, which is different from
    // one nullopt entry.
    QList<std::optional<qint64>> returned;
};

TEST_F(ChapterHistoryPageTest, VersionsListNewestFirstAndADeletionNumbersTheRestAgain)
{
    const QList<qint64> ids = addVersions(5);
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    // Labels count from the oldest version, so the newest of five is 版本5 and stands first.
    EXPECT_EQ(labels(page), (QStringList{u"版本5"_s, u"版本4"_s, u"版本3"_s, u"版本2"_s, u"版本1"_s}));
    EXPECT_EQ(page->controller()->state.selectedId, ids.last()) << "the newest is selected";
    EXPECT_TRUE(page->list()->rowModel()->rows().first().selected);
    EXPECT_EQ(page->list()->rowModel()->rows().first().count, u"2字"_s);
    EXPECT_FALSE(page->showsEmptyPane());
    EXPECT_EQ(page->versionTitle()->text(), u"标题5"_s);
    EXPECT_EQ(page->versionText()->toPlainText(), u"稿5"_s);
    EXPECT_TRUE(page->restoreButton()->isVisible());
    saveScreenshot(host.get(), u"chapter_history_page"_s);
    host->grab().save(u"/tmp/chapter_history_page.png"_s);

    // A left click shows another version.
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return page->versionText()->toPlainText() == u"稿3"_s; }));
    EXPECT_TRUE(page->list()->rowModel()->rows().at(2).selected);
    EXPECT_FALSE(page->list()->rowModel()->rows().at(0).selected);

    // 版本2 deleted through its menu and the confirmation.
    chooseFromRowMenu(page, 3, u"删除"_s);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(ChapterHistoryController::deleteMessage(u"版本2"_s), u"确定删除【版本2】吗? "_s);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return page->list()->rowModel()->rowCount() == 4; }));
    // The remaining texts 稿5, 稿4, 稿3 and 稿1 are now labelled 4 to 1, so a label follows from the
    // position in the list. To follow one version across a deletion, use its id.
    EXPECT_EQ(labels(page), (QStringList{u"版本4"_s, u"版本3"_s, u"版本2"_s, u"版本1"_s}));
    EXPECT_FALSE(must(WriteChapterHistoryDao::getHistoryById(ids.at(1))).has_value());
    // Before the deletion 稿3 was selected, so the selection has moved although that version still
    // exists.
    EXPECT_EQ(page->controller()->state.selectedId, ids.last()) << "the newest is selected again";
    EXPECT_TRUE(returned.isEmpty());
}

// A long chapter keeps up to a hundred versions of megabytes each. The list holds none of their
// texts: only the version shown is read whole, when it is chosen.
TEST_F(ChapterHistoryPageTest, TheListHoldsNoVersionsTextAndReadsOnlyTheOneShown)
{
    const QList<qint64> ids = addVersions(3);
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    const ChapterHistoryState& state = page->controller()->state;
    ASSERT_EQ(state.versions.size(), 3);
    for (const ChapterHistoryVersion& version : state.versions) {
        EXPECT_TRUE(version.box.content.isEmpty()) << version.label.toStdString();
        EXPECT_TRUE(version.box.previewContent.isEmpty()) << version.label.toStdString();
    }
    EXPECT_EQ(state.selectedText, u"稿3"_s);
    EXPECT_EQ(page->versionText()->toPlainText(), u"稿3"_s);

    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return page->versionText()->toPlainText() == u"稿1"_s; }));
    EXPECT_EQ(state.selectedId, ids.first());
    // The last entry is 稿1, the version just chosen. Its text is on screen, yet was not put into
    // the list.
    EXPECT_TRUE(state.versions.last().box.content.isEmpty()) << "the chosen version's row stays without its text";

    tap(page->compareSwitch());
    ASSERT_TRUE(waitUntil([&] { return page->diffText()->isVisibleTo(page); }));
    // The new side of the comparison is the chapter's current text, here the default 稿5 of open(),
    // which none of the three versions holds.
    EXPECT_EQ(platform::text::Differ::newText(page->diffText()->diffs()), u"稿5"_s);
}

TEST_F(ChapterHistoryPageTest, AChapterWithoutVersionsShowsTheEmptyViewAndNoRestoreButton)
{
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->showsEmptyList());
    EXPECT_FALSE(page->restoreButton()->isVisible());
    EXPECT_FALSE(page->controller()->state.selected());
}

TEST_F(ChapterHistoryPageTest, RestoringClosesThePageWithTheVersionsIdAndGoingBackReturnsNothing)
{
    const QList<qint64> ids = addVersions(3);
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(1).center());
    tapHead(page->restoreButton());
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // Cancelling keeps the page.
    tap(confirm->leftWell());
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() == nullptr; }));
    // Lets queued events run, so that a page closing late would be caught by the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(topPage<ChapterHistoryPage>(), page);
    EXPECT_TRUE(returned.isEmpty());

    tapHead(page->restoreButton());
    confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !returned.isEmpty(); }));
    EXPECT_EQ(returned, (QList<std::optional<qint64>>{ids.at(1)}));
    EXPECT_EQ(topPage<ChapterHistoryPage>(), nullptr);

    // The row menu's "恢复" does the same for its row; the back button returns no result.
    returned.clear();
    page = open();
    ASSERT_NE(page, nullptr);
    // Restoring just reports an id here and removes nothing, so all three versions are listed
    // again and row 2 is the oldest, ids.at(0).
    chooseFromRowMenu(page, 2, u"恢复"_s);
    confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !returned.isEmpty(); }));
    EXPECT_EQ(returned, (QList<std::optional<qint64>>{ids.at(0)}));

    returned.clear();
    page = open();
    ASSERT_NE(page, nullptr);
    tap(page->findChild<RvHeadBar*>()->backButton()->inkWell());
    ASSERT_TRUE(waitUntil([&] { return topPage<ChapterHistoryPage>() == nullptr; }));
    EXPECT_TRUE(returned.isEmpty()) << "the editor's callback runs only with an id";
}

TEST_F(ChapterHistoryPageTest, TheMaximumIsStoredOnlyFromTwoToAThousand)
{
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        QString typed;
        qint64 stored;
        QString toast;
    };
    // The limits are part of the range: 2 and 1000 are stored, while 1, 1001 and an empty text
    // bring the range message and leave the 100 set before each case.
    const Case cases[] = {
        {"robustness: below the range", u"1"_s, 100, ChapterHistoryController::kQtyRange},
        {"robustness: above the range", u"1001"_s, 100, ChapterHistoryController::kQtyRange},
        {"robustness: nothing typed", QString(), 100, ChapterHistoryController::kQtyRange},
        {"nominal: the least", u"2"_s, 2, u"最大保留版本数已修改为：2"_s},
        {"nominal: the most", u"1000"_s, 1000, u"最大保留版本数已修改为：1000"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 100; without this the value stored by the one before would also
        // appear in the pre-filled field.
        ASSERT_TRUE(WriteSpUtil::setHistoryMaxQty(100).ok());
        tapHead(page->settingButton());
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->controller()->text(), u"100"_s) << "pre-filled with the maximum";
        dialog->field()->controller()->setText(c.typed);
        tap(dialog->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return top<RvInputDialog>() == nullptr; })) << "an empty text closes it too";
        EXPECT_EQ(lastToastText(), c.toast);
        EXPECT_EQ(WriteSpUtil::getHistoryMaxQty(), c.stored);
    }
}

TEST_F(ChapterHistoryPageTest, TheHelpNamesTheMaximum)
{
    ASSERT_TRUE(WriteSpUtil::setHistoryMaxQty(30).ok());
    ChapterHistoryPage* page = open();
    ASSERT_NE(page, nullptr);
    tapHead(page->helpButton());
    auto* dialog = top<RvMsgDialog>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"历史版本功能说明"_s));
    EXPECT_TRUE(texts.contains(ChapterHistoryController::whyText(30)));
    EXPECT_TRUE(ChapterHistoryController::whyText(30).contains(u"【最多】生成【30条】记录，超过的只保留最近 30 条。"_s));
}

TEST_F(ChapterHistoryPageTest, CompareShowsTheDifferenceAndANewSelectionGoesToItsEnd)
{
    // A long version, so the pane scrolls; the chapter has gained a last line since.
    QString old;
    // Eighty lines make the text taller than the pane; a text that fits would leave nothing to
    // scroll.
    for (int i = 0; i < 80; ++i)
        old += u"第"_s + QString::number(i) + u"行，风吹过山岗。\n"_s;
    must(WriteChapterHistoryDao::addHistory(1, kChapter, u"旧"_s, old, 0, 0));
    ctx.advanceMillis(60'000);
    must(WriteChapterHistoryDao::addHistory(1, kChapter, u"新"_s, old + u"新的一行"_s, 0, 0));
    // Three texts that grow at the end: the older version, the newer one with 新的一行 added, and the
    // chapter's current text with 。结尾 after that.
    ChapterHistoryPage* page = open(old + u"新的一行。结尾"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->controller()->state.compare);
    EXPECT_TRUE(page->versionText()->isVisibleTo(page));
    EXPECT_FALSE(page->diffText()->isVisibleTo(page));

    tap(page->compareSwitch());
    ASSERT_TRUE(waitUntil([&] { return page->diffText()->isVisibleTo(page); }));
    EXPECT_TRUE(page->controller()->state.compare);
    EXPECT_EQ(platform::text::Differ::newText(page->diffText()->diffs()), old + u"新的一行。结尾"_s);

    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(1).center());
    QScrollBar* bar = page->versionScroll()->verticalScrollBar();
    // The maximum must be above 0, since a pane that cannot scroll has value and maximum both at 0
    // and would pass at once.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }))
        << "the end of the older version, where the added text is";
    EXPECT_TRUE(page->controller()->state.compare) << "compare stays on";
    const auto& diffs = page->diffText()->diffs();
    ASSERT_FALSE(diffs.isEmpty());
    // Up to its last line break the older version equals the current text, so what follows,
    // 新的一行。结尾, is one insertion at the very end.
    EXPECT_EQ(diffs.last().operation, platform::text::DiffOperation::Insert);
    EXPECT_EQ(diffs.last().text, u"新的一行。结尾"_s);

    // The wheel over the text scrolls the pane: the text itself never scrolls.
    const int before = bar->value();
    QWidget* text = page->diffText()->viewport();
    // The text widget is taller than the pane and partly scrolled out, so the height of 100 is
    // mapped from the pane into the text's own coordinates; the wheel then lands on a visible
    // place.
    const QPoint at(20, text->mapFrom(page->versionScroll()->viewport(), QPoint(0, 100)).y());
    // An angle of 120 is one notch of a common wheel, and a positive value turns it upwards, so
    // the bar's value has to fall from the end reached above.
    QWheelEvent wheel(at, text->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(text, &wheel);
    EXPECT_LT(bar->value(), before);
    host->grab().save(u"/tmp/chapter_history_compare.png"_s);
}

} // namespace
