/*
 * Checks the reading view of a book's outline: the list with its folders, path and search, and the
 * page that shows one item. gang() writes the rows straight to the store, and the pages are then
 * opened by their routes and read them from there. A parent folder has to be added before its
 * children, whose rows carry its id. Where a page changes after a click, a search or a return, the
 * tests wait for the expected rows or widgets before they go on.
 */
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_page.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_controller.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/grid_line_box.h"
#include "app/widgets/select_text.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_icon_text_button.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "../../shelf_store_fixture.h"

#include <QLabel>

namespace {

class SeeGangPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
        // Type 0 makes a row show its textCount; the detail test switches to type 1, which shows
        // charCount.
        ASSERT_TRUE(WriteSpUtil::setTextCountShowType(0).ok());
        bookId = book(u"长夜"_s);
    }

    // An outline row of the book; folders have no text.
    qint64 gang(const QString& name, qint64 pid, bool folder, const QString& content = QString())
    {
        // The id also links the tree: a folder's id is the pid its children are given, and pid 0
        // is the top level.
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, 0, id, pid, true, folder, name, content));
        if (!folder) {
            WriteChapterBox row = *must(WriteChapterDao::getChapterById(id));
            // The two counts lie 2 apart, so a label tells which of them it shows: nine characters
            // give 9 as textCount and 11 as charCount.
            row.charCount = content.size() + 2;
            row.textCount = content.size();
            must(WriteChapterDao::update(&row));
        }
        return id;
    }

    // Gives null when the page on top is of another kind, which the callers assert on before they
    // use it.
    SeeGangPage* open(qint64 book)
    {
        navigator->pushNamed(RouteMap::seeGang, {{RouteMap::argBookId, book}});
        return topPage<SeeGangPage>();
    }

    static QStringList names(const SeeGangPage* page)
    {
        QStringList out;
        for (const FolderRow& row : page->list()->rowModel()->rows())
            out.append(row.name);
        return out;
    }

    static QStringList crumbNames(const SeeGangPage* page)
    {
        QStringList out;
        for (const RvCrumb& crumb : page->crumbs()->items())
            out.append(crumb.name);
        return out;
    }

    // Sends the click to the viewport, whose coordinates rowRect() uses. The index means the row
    // as listed at that moment, so a test waits for the new rows before it clicks again.
    void clickRow(SeeGangPage* page, int row)
    {
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(row).center());
    }

    qint64 bookId = 0;
};

TEST_F(SeeGangPageTest, TwoFoldersDownAndBackToTheTopThroughTheFirstCrumb)
{
    const qint64 outer = gang(u"人物"_s, 0, true);
    gang(u"开篇"_s, 0, false, u"故事从一场雨开始。"_s);
    const qint64 inner = gang(u"主角"_s, outer, true);
    gang(u"配角"_s, outer, false, u"小二"_s);
    gang(u"林远"_s, inner, false, u"少年，沉默寡言。"_s);

    SeeGangPage* page = open(bookId);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible(); }));
    auto* title = qobject_cast<RvAppBarTitle*>(page->headBar()->titleWidget());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), u"长夜的大纲"_s);
    EXPECT_EQ(crumbNames(page), QStringList{u"大纲分类"_s});
    EXPECT_EQ(names(page), (QStringList{u"人物"_s, u"开篇"_s}));
    const QList<FolderRow> rows = page->list()->rowModel()->rows();
    // Only direct children count: 主角 and 配角 make 2, while 林远 lies one level deeper and is left
    // out.
    EXPECT_EQ(rows.at(0).trailing, u"2个"_s) << "a folder counts its rows";
    EXPECT_FALSE(rows.at(0).leaf);
    EXPECT_TRUE(rows.at(1).leaf);
    EXPECT_EQ(rows.at(1).trailing, u"9字"_s);
    host->grab().save(u"/tmp/see_gang_page.png"_s);

    // Row 0 is clicked twice, as 人物 the first time and as 主角 the second. Without the wait in
    // between, the second click could land on the old rows.
    clickRow(page, 0);
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{u"主角"_s, u"配角"_s}; }));
    clickRow(page, 0);
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{u"林远"_s}; }));
    EXPECT_EQ(crumbNames(page), (QStringList{u"大纲分类"_s, u"人物"_s, u"主角"_s}));
    EXPECT_EQ(page->controller()->state.folderId, inner);

    // The last crumb stays where it is; the first goes back to the top.
    page->crumbs()->tap(2);
    EXPECT_EQ(page->controller()->state.folderId, inner);
    page->crumbs()->tap(0);
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{u"人物"_s, u"开篇"_s}; }));
    EXPECT_EQ(crumbNames(page), QStringList{u"大纲分类"_s});
    EXPECT_EQ(page->controller()->state.folderId, 0);
}

TEST_F(SeeGangPageTest, TheSearchListsMatchingItemsOfEveryFolderWithTheLetterCaseAsTyped)
{
    // One match lies in the name of an item inside a folder, the other in the text of a top-level
    // item, and the words differ only in the case of the M. Each search below can therefore find
    // one of them at most, and MAGIC finds neither.
    const qint64 folder = gang(u"设定"_s, 0, true);
    gang(u"Magic 体系"_s, folder, false, u"魔法分三等。"_s);
    gang(u"地图"_s, 0, false, u"北方是 magic 森林。"_s);
    gang(u"杂项"_s, 0, false, u"无关"_s);
    SeeGangPage* page = open(bookId);
    ASSERT_NE(page, nullptr);

    tap(static_cast<VnHeadButton*>(page->searchButton())->button()->inkWell());
    ASSERT_TRUE(waitUntil([&] { return page->headBar()->searchBar() != nullptr; }));
    page->controller()->search(u"magic"_s);
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{u"地图"_s}; })) << "the name Magic differs in case";
    EXPECT_FALSE(page->crumbs()->isVisible()) << "the path hides while searching";
    page->controller()->search(u"Magic"_s);
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{u"Magic 体系"_s}; }));
    page->controller()->search(u"MAGIC"_s);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));

    page->controller()->cancelSearch();
    ASSERT_TRUE(waitUntil([&] { return page->headBar()->searchBar() == nullptr; }));
    // The list is back at the top level, where Magic 体系 is hidden inside its folder again.
    EXPECT_EQ(names(page), (QStringList{u"设定"_s, u"地图"_s, u"杂项"_s}));
    EXPECT_TRUE(page->crumbs()->isVisible());
}

TEST_F(SeeGangPageTest, AnItemOpensInTheEditorsLookWithTheSameCountAsItsRow)
{
    ASSERT_TRUE(WriteSpUtil::setTextCountShowType(1).ok());
    ASSERT_TRUE(WriteSpUtil::setTitleGravityCenter(true).ok());
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(true).ok());
    ASSERT_TRUE(WriteSpUtil::setFontSizeEdit(20).ok());
    ASSERT_TRUE(WriteSpUtil::setLineSpacing(10).ok());
    const qint64 item = gang(u"开篇"_s, 0, false, u"故事从一场雨开始。\n雨下了三天。"_s);
    SeeGangPage* page = open(bookId);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(names(page), QStringList{u"开篇"_s});
    // Kept from the list before the item opens, so the detail page's label can be compared with
    // what the row showed.
    const QString rowCount = page->list()->rowModel()->rows().first().trailing;

    int returns = 0;
    clickRow(page, 0);
    auto* detail = topPage<SeeGangDetailPage>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil([&] { return detail->content()->isVisible(); }));
    EXPECT_EQ(detail->controller()->state.item->id, item);
    EXPECT_EQ(detail->countLabel()->text(), rowCount);
    // The text has 9 + 1 + 6 = 16 characters with its newline, and gang() stored 16 as textCount
    // and 18 as charCount. So 18 shows that type 1 reads the stored charCount.
    EXPECT_EQ(detail->countLabel()->text(), u"18字"_s);
    EXPECT_EQ(detail->title()->text(), u"开篇"_s);
    EXPECT_TRUE(detail->title()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(detail->content()->textView()->toPlainText(), u"故事从一场雨开始。\n雨下了三天。"_s);
    EXPECT_TRUE(detail->content()->textView()->isReadOnly());
    EXPECT_TRUE(detail->content()->grid()->paints());
    // 1.2 × 20 + 10 = 34 for each ruled line, from the font size and spacing stored above.
    EXPECT_DOUBLE_EQ(detail->content()->grid()->options().lineHeight, 1.2 * 20 + 10);
    EXPECT_TRUE(detail->content()->grid()->options().atLeastWindowHigh);
    // Two lines of text need only about 68, so it is atLeastWindowHigh that carries the block down
    // to the window's last row.
    EXPECT_GE(detail->content()->mapTo(detail, QPoint()).y() + detail->content()->height(), detail->height() - 1)
        << "the ruled lines reach the bottom of the window";
    host->grab().save(u"/tmp/see_gang_detail_page.png"_s);

    // Back on the list, which reads its rows again.
    QObject::connect(page->controller(), &SeeGangController::updated, page, [&] { ++returns; });
    tap(detail->findChild<RvHeadBar*>()->backButton()->inkWell());
    ASSERT_TRUE(waitUntil([&] { return topPage<SeeGangPage>() == page; }));
    EXPECT_TRUE(waitUntil([&] { return returns > 0; })) << "the list is read again on return";
}

TEST_F(SeeGangPageTest, RuledLinesOffDrawNothingAndAMissingItemLeavesTheDetailEmpty)
{
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(false).ok());
    const qint64 item = gang(u"开篇"_s, 0, false, u"正文"_s);
    navigator->pushNamed(RouteMap::seeGangDetail, {{RouteMap::argChapterId, item}});
    auto* detail = topPage<SeeGangDetailPage>();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->content()->grid()->paints());
    EXPECT_FALSE(detail->title()->alignment() & Qt::AlignHCenter);

    // The first detail page has to be gone before the next one is pushed; otherwise topPage()
    // could hand back the old page, and the checks for a missing item would run on it.
    navigator->back();
    ASSERT_TRUE(waitUntil([&] { return topPage<SeeGangDetailPage>() == nullptr; }));
    // No row has this id. The page opens all the same, but without an item: it shows a toast and a
    // count of 0 and keeps its content hidden.
    navigator->pushNamed(RouteMap::seeGangDetail, {{RouteMap::argChapterId, qint64(12345)}});
    auto* missing = topPage<SeeGangDetailPage>();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(toastText(), u"章节不存在或已被删除"_s);
    EXPECT_FALSE(missing->controller()->state.item);
    EXPECT_EQ(missing->countLabel()->text(), u"0字"_s);
    EXPECT_FALSE(missing->content()->isVisibleTo(missing));
}

TEST_F(SeeGangPageTest, ABookIdWithoutABookStillListsItsOutline)
{
    gang(u"孤立的大纲"_s, 0, false, u"x"_s);
    // first() relies on the one row added above. Rewriting its bookId leaves an outline under 999,
    // an id for which the test made no book.
    WriteChapterBox row = must(WriteChapterDao::getAllGang(bookId, 0)).first();
    row.bookId = 999;
    must(WriteChapterDao::update(&row));
    SeeGangPage* page = open(999);
    ASSERT_NE(page, nullptr);
    // The title is the book's name followed by 的大纲, so without a book only the ending is left.
    EXPECT_EQ(qobject_cast<RvAppBarTitle*>(page->headBar()->titleWidget())->text(), u"的大纲"_s);
    EXPECT_EQ(names(page), QStringList{u"孤立的大纲"_s});
}

} // namespace
