// The pinned chapter panes on the editor page as the author reaches them: the chapter tree's row
// menu in the "目录" tab pins a chapter in a side bar, which shows it as its "预览" tab (last and in
// front on the left, first on the right), the pane's close button takes the tab away, and the pins
// come back when the book is opened again.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_sides.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/utils/tools_util.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/button/rv_icon_button.h"

#include <QDir>
#include <QLabel>

namespace {

class EditChapterPinnedPageTest : public EditChapterPageTest {
protected:
    // The book's first chapter with a text, and two more chapters of its first volume.
    void addChapters()
    {
        first = addBookWithFirstChapter();
        storeText(first, u"　　夜色很深，城门外的风一阵紧似一阵。\n　　他把灯笼举高了些。"_s);
        const qint64 juan = stored(first).juanId;
        second = Tools::nanoTime();
        must(WriteChapterDao::addChapter(bookId, juan, second, 0, false, false, u"第2章 竹影"_s, QString()));
        storeText(second, u"　　竹影扫阶尘不动。\n　　月光照在院子里，像一层薄薄的霜。"_s);
        third = Tools::nanoTime();
        must(WriteChapterDao::addChapter(bookId, juan, third, 0, false, false, u"第3章 远山"_s, QString()));
        storeText(third, u"　　远山如黛，近水含烟。"_s);
    }
    // The "目录" tab's chapter row menu entry, run as the author picks it.
    void pickFromTree(EditChapterPage* page, qint64 chapterId, const QString& entry)
    {
        // The author brings the tree's tab back to the front.
        ASSERT_TRUE(page->controller()->sideTabs.jumpToChapter());
        BookMenuPage* tree = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            tree = qobject_cast<BookMenuPage*>(page->leftTabs()->panel(u"menu"_s));
            return tree && tree->model()->indexOfChapter(chapterId).isValid();
        }));
        const WriteChapterBox* row = tree->model()->chapterAt(tree->model()->indexOfChapter(chapterId));
        ASSERT_NE(row, nullptr);
        const QList<RightPopMenuData> menu = tree->chapterMenu(*row);
        const RightPopMenuData* item = RightPopMenuData::firstWithTitle(menu, entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        item->action();
    }
    template <class View>
    static View* previewOf(SideTabContent* bar, const QString& id)
    {
        return dynamic_cast<View*>(bar->panel(id));
    }

    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
};

TEST_F(EditChapterPinnedPageTest, TheTreesMenuPinsChaptersInBothSideBars)
{
    addChapters();
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();

    pickFromTree(page, second, u"在左边栏打开"_s);
    rebuilt(page);
    settle();
    SideTabContent* left = page->leftTabs();
    EXPECT_EQ(left->tabIds().last(), u"previewLeft"_s) << "appended to the left bar";
    EXPECT_EQ(left->titles().last(), u"预览"_s);
    EXPECT_EQ(left->currentTabId(), u"previewLeft"_s) << "and brought to the front";
    auto* leftView = previewOf<ChapterPreviewLeftView>(left, u"previewLeft"_s);
    ASSERT_NE(leftView, nullptr);
    ASSERT_TRUE(waitUntil([&] { return leftView->controller()->chapterId() == second; }));
    EXPECT_EQ(leftView->pane()->titleLabel()->text(), u"第2章 竹影"_s);
    EXPECT_TRUE(leftView->pane()->textEdit()->plainText().startsWith(u"　　竹影扫阶尘不动。"_s));
    EXPECT_EQ(controller->state.chapter->id, first) << "the main editor keeps its chapter";

    pickFromTree(page, third, u"在右边栏打开"_s);
    rebuilt(page);
    settle();
    SideTabContent* right = page->rightTabs();
    ASSERT_FALSE(right->tabIds().isEmpty());
    EXPECT_EQ(right->tabIds().first(), u"previewRight"_s) << "inserted first in the right bar";
    // The right bar has tabs of its own now; the pane's panel is built once its tab is in front.
    ASSERT_TRUE(right->jumpToFirstOf({u"previewRight"_s}));
    settle();
    auto* rightView = previewOf<ChapterPreviewRightView>(right, u"previewRight"_s);
    ASSERT_NE(rightView, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rightView->controller()->chapterId() == third; }));

    // The tree, in front again, highlights the pinned rows.
    auto* tree = qobject_cast<BookMenuPage*>(left->panel(u"menu"_s));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->host().fixLeftChapterId, second);
    EXPECT_EQ(tree->host().fixRightChapterId, third);
    EXPECT_NE(left->panel(u"previewLeft"_s), nullptr) << "the pane stays alive behind the tree";
    settle();
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_pinned_panes.png"_s)));

    // Typing in the left pane, then its close button: stored, and the tab leaves the bar.
    WriterTextEdit* edit = leftView->pane()->textEdit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    commit(edit, u"风停了。"_s);
    QWidget* well = leftView->pane()->closeButton()->inkWell();
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    EXPECT_TRUE(stored(second).content.endsWith(u"风停了。"_s));
    rebuilt(page);
    settle();
    EXPECT_FALSE(left->tabIds().contains(u"previewLeft"_s));
    EXPECT_FALSE(platform::state::Registry::instance().isRegistered<ChapterPreviewLeftController>())
        << "the pane's controller went with its tab";
    EXPECT_TRUE(platform::state::Registry::instance().isRegistered<ChapterPreviewRightController>());
    EXPECT_FALSE(must(WriteBookDao::getBookById(bookId))->lastFixLeftId.has_value());
}

TEST_F(EditChapterPinnedPageTest, PinsComeBackWhenTheBookIsOpenedAgain)
{
    addChapters();
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);
    page->controller()->onStickLeft(second);
    page->controller()->onStickRight(third);
    rebuilt(page);
    pressBack(page);
    EXPECT_FALSE(platform::state::Registry::instance().isRegistered<ChapterPreviewLeftController>());

    page = openEditor(first);
    ASSERT_NE(page, nullptr);
    rebuilt(page);
    EXPECT_EQ(page->controller()->state.fixLeftId, second);
    EXPECT_EQ(page->controller()->state.fixRightId, third);
    auto* leftView = previewOf<ChapterPreviewLeftView>(page->leftTabs(), u"previewLeft"_s);
    ASSERT_NE(leftView, nullptr);
    ASSERT_TRUE(waitUntil([&] { return leftView->controller()->chapterId() == second; }));
    EXPECT_NE(page->rightTabs()->panel(u"previewRight"_s), nullptr);
}

} // namespace
