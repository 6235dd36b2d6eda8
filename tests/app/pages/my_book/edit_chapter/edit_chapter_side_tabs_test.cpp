// The editor page's two side bars: the program's panels, the chapter tree as "目录" on the
// editor's book, the bars following the editor's pins and the customisation stamp, and the one
// way to the customisation from the toolbar and from a strip's right click.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"
#include "app/widgets/split_view.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/tab/tab_controller.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>

namespace {

TEST_F(EditChapterPageTest, TheProgramsSideTabPanels)
{
    // A panel joins this list when its part registers it.
    EXPECT_EQ(SideTabPanels::ofProgram(app).registeredIds(),
              (QStringList{u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s, u"mindmap"_s, u"relation"_s, u"mark"_s, u"previewLeft"_s, u"previewRight"_s, u"theme"_s,
                           u"format"_s, u"other"_s, u"notes"_s, u"pinzi"_s, u"read"_s}));
}

TEST_F(EditChapterPageTest, TheSideBarsHostTheChapterTreeAndFollowTheEditor)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    SideTabContent* left = page->leftTabs();
    SideTabContent* right = page->rightTabs();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->inputs().side, u"left"_s);
    EXPECT_EQ(right->inputs().side, u"right"_s);
    EXPECT_EQ(left->tabIds(), (QStringList{u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s, u"mindmap"_s, u"mark"_s}));
    EXPECT_EQ(right->tabIds(), (QStringList{u"relation"_s, u"theme"_s, u"format"_s, u"other"_s, u"notes"_s, u"pinzi"_s, u"read"_s}))
        << "the right bar's default tabs with a panel, in the system order";
    // Pictures of the editor with each panel in front of the right bar; the panel that goes behind
    // is kept, not built again.
    EXPECT_EQ(right->currentTabId(), u"relation"_s);
    ASSERT_NE(right->panel(u"relation"_s), nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_relation_tab.png"_s)));
    ASSERT_TRUE(right->jumpToFirstOf({u"theme"_s}));
    QWidget* theme = right->panel(u"theme"_s);
    ASSERT_NE(theme, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_theme_tab.png"_s)));
    ASSERT_TRUE(right->jumpToFirstOf({u"format"_s}));
    QWidget* format = right->panel(u"format"_s);
    ASSERT_NE(format, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_format_tab.png"_s)));
    ASSERT_TRUE(right->jumpToFirstOf({u"other"_s}));
    QTest::qWait(50);
    EXPECT_EQ(right->currentTabId(), u"other"_s);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_other_tab.png"_s)));
    ASSERT_TRUE(right->jumpToFirstOf({u"format"_s}));
    EXPECT_EQ(right->panel(u"format"_s), format);
    ASSERT_TRUE(right->jumpToFirstOf({u"theme"_s}));
    EXPECT_EQ(right->panel(u"theme"_s), theme);
    EXPECT_EQ(controller->sideTabs.host(), left) << "the editor's handle is on the left bar";
    EXPECT_TRUE(controller->sideTabs.jumpToChapter());

    auto* tree = qobject_cast<BookMenuPage*>(left->panel(u"menu"_s));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isSideTab());
    EXPECT_EQ(tree->host().bookId, bookId);
    EXPECT_EQ(tree->host().editChapterId, id);

    // The customisation stored a list: the new stamp rebuilds both bars from it.
    ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kRightKey,
                                    uR"([{"id":"theme","order":0,"side":"right"},{"id":"menu","order":1,"side":"right"}])"_s)
                    .ok());
    controller->updateCustomSideTab();
    EXPECT_GT(controller->state.sideTabStamp, 0);
    rebuilt(page);
    EXPECT_EQ(right->inputs().stamp, controller->state.sideTabStamp);
    EXPECT_EQ(right->tabIds(), (QStringList{u"theme"_s, u"menu"_s}));
    EXPECT_EQ(page->rightTabs(), right) << "the bars are kept; only their lists are made again";
}

TEST_F(EditChapterPageTest, TheToolbarAndTheStripsRightClickOpenTheSameCustomisation)
{
    ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kRightKey, uR"([{"id":"menu","order":0,"side":"right"}])"_s).ok());
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    ASSERT_TRUE(controller->toolbarScreens.customSide) << "the page gives the dialog";
    // The stand-in for the dialog counts the openings.
    int opened = 0;
    controller->toolbarScreens.customSide = [&] { ++opened; };

    controller->runToolbarAction(u"customSideTab"_s);
    EXPECT_EQ(opened, 1);
    for (SideTabContent* bar : {page->leftTabs(), page->rightTabs()}) {
        ASSERT_NE(bar->pageView(), nullptr);
        QWidget* strip = bar->pageView()->tabBar();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), strip->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(strip, &event);
        ASSERT_NE(bar->menu(), nullptr);
        bar->menu()->actions().first()->trigger();
        bar->menu()->close();
    }
    EXPECT_EQ(opened, 3);
}

// Both side bars open beside the chapter: 目录 on the left, and on the right a list the author
// customised to hold it too. Looked at for the titles, the underline and the tree's rows.
TEST_F(EditChapterPageTest, ScreenshotOfTheEditorWithBothSideBars)
{
    ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kRightKey,
                                    uR"([{"id":"theme","order":0,"side":"right"},{"id":"menu","order":1,"side":"right"}])"_s)
                    .ok());
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"　　夜色很深，城门外的风一阵紧似一阵。\n　　他把灯笼举高了些。"_s);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        auto* tree = qobject_cast<BookMenuPage*>(page->leftTabs()->panel(u"menu"_s));
        return tree && tree->model()->rowCount() > 0;
    }));
    settle();
    const QRect left(page->leftTabs()->mapTo(host.get(), QPoint()), page->leftTabs()->size());
    const QRect right(page->rightTabs()->mapTo(host.get(), QPoint()), page->rightTabs()->size());
    EXPECT_GT(left.width(), 100);
    EXPECT_GT(right.width(), 100);
    EXPECT_LE(right.right(), host->width());
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_side_bars.png"_s)));
}

} // namespace

namespace {

// The left bar's 大纲: the outline of the editor's book in its side form, the item open in the
// editor highlighted, a tap opening an item in the editor.
TEST_F(EditChapterPageTest, TheOutlineSideTabShowsTheEditorsBookAndOpensItsItems)
{
    const qint64 id = addBookWithFirstChapter();
    const qint64 folder = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, folder, 0, true, true, u"人物设定"_s, QString()));
    ctx.advanceMillis(1);
    const qint64 item = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, item, 0, true, false, u"开篇大纲"_s, u"　　少年离乡。"_s));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->leftTabs()->jumpToFirstOf({u"gang"_s}));
    BookGangPage* outline = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        outline = dynamic_cast<BookGangPage*>(page->leftTabs()->panel(u"gang"_s));
        return outline && outline->model()->indexOfId(item).isValid();
    }));
    EXPECT_TRUE(outline->isSideTab());
    EXPECT_EQ(outline->host().bookId, bookId);
    EXPECT_EQ(outline->host().editChapterId, id);
    EXPECT_EQ(page->leftTabs()->currentTabId(), u"gang"_s);
    // The strip's page slides in before the picture.
    QTest::qWait(400);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_gang_tab.png"_s)));

    outline->tap(*outline->model()->rowAt(outline->model()->indexOfId(item)));
    ASSERT_TRUE(waitUntil([&] { return page->controller()->state.chapter && page->controller()->state.chapter->id == item; }));
    ASSERT_TRUE(waitUntil([&] { return outline->host().editChapterId == item; }));
    EXPECT_TRUE(outline->delegate()->highlighted().contains(item));
}

} // namespace
