// The editor's strip of open books in the caption row: no tab drawn for one book, the book picker
// on a secondary click, and closing the selected, an unselected and the last tab.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_book_tabs.h"
#include "app/widgets/close_button.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/realtime_date_time_text.h"
#include "app/utils/write_sp_util.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"
#include "app/widgets/custom_edit_titlte_bar/browser_tab_item.h"
#include "lumenkit/theme/default/rv_default_config_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>

namespace {

class EditChapterBookTabsTest : public EditChapterPageTest {
protected:
    // The strip lives in the window's caption row, which the theme gives the program's height.
    void SetUp() override
    {
        EditChapterPageTest::SetUp();
        previousTheme = RvThemeManager::themeConfigId();
        RvThemeConfig config = RvDefaultConfigUtils::defaultAllConfig();
        RvCommonThemeConfig common = config.commonConfig.value_or(RvCommonThemeConfig{});
        common.titleBarHeight = BrowserTabBar::kHeight;
        config.commonConfig = common;
        RvThemeManager::instance().registerConfig(config, u"book-tabs-test"_s);
        RvThemeManager::themeConfigId() = u"book-tabs-test"_s;
    }
    void TearDown() override
    {
        closePages();
        RvThemeManager::themeConfigId() = previousTheme;
        EditChapterPageTest::TearDown();
    }
    // Two books, each with its first chapter; the editor opened on the first.
    void openTwoBooks()
    {
        chapterA = addBookWithFirstChapter(u"长夜"_s);
        bookA = bookId;
        chapterB = addBookWithFirstChapter(u"远山"_s);
        bookB = bookId;
        // Each book reopens at its first chapter.
        for (auto [book, chapter] : {std::pair(bookA, chapterA), std::pair(bookB, chapterB)}) {
            WriteBookBox row = *must(WriteBookDao::getBookById(book));
            row.lastOpenChapterId = chapter;
            must(WriteBookDao::update(&row));
        }
        editor = openEditor(chapterA);
        ASSERT_NE(editor, nullptr);
        tabs = editor->bookTabs();
        ASSERT_NE(tabs, nullptr);
    }
    // The picker, opened by a secondary click on the strip, answers with a book.
    void pickBook(qint64 id)
    {
        QTest::mouseClick(tabs->surface(), Qt::RightButton, {}, QPoint(5, 5));
        ASSERT_EQ(navigator->current()->name, RouteMap::chooseBook) << "a secondary click opens the book picker";
        ASSERT_TRUE(navigator->pop(QVariant::fromValue(*must(WriteBookDao::getBookById(id)))));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    BrowserTabItem* itemOf(qint64 id) const
    {
        for (BrowserTabItem* item : tabs->items())
            if (item->tab().id == id)
                return item;
        return nullptr;
    }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (BrowserTabItem* item : tabs->items())
            ids.append(item->tab().id);
        return ids;
    }
    static void clickCross(BrowserTabItem* item)
    {
        ASSERT_NE(item, nullptr);
        CloseButton* cross = item->closeButton();
        QTest::mouseClick(cross, Qt::LeftButton, {}, cross->boxRect().center());
    }

    QString previousTheme;
    EditChapterPage* editor = nullptr;
    EditChapterBookTabs* tabs = nullptr;
    qint64 bookA = 0, bookB = 0, chapterA = 0, chapterB = 0;
};

TEST_F(EditChapterBookTabsTest, OneBookDrawsNoTabAndTheSecondaryClickStillOpensThePicker)
{
    openTwoBooks();
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_TRUE(tabs->items().isEmpty()) << "one open book draws no tab";
    EXPECT_EQ(tabs->surface()->toolTip(), u"右键点击可切换作品，当前作品《长夜》"_s);
    // The strip spans the caption row less the room of the window buttons.
    EXPECT_EQ(tabs->width(), editor->width() - BrowserTabBar::kButtonsRoom);

    pickBook(bookB);
    EditChapterController& c = *editor->controller();
    ASSERT_TRUE(c.state.chapter.has_value());
    EXPECT_EQ(c.state.chapter->id, chapterB) << "the picked book opens at its last chapter";
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds(); }, QList<qint64>{bookA, bookB}));
    EXPECT_TRUE(itemOf(bookB)->isSelected());
    EXPECT_FALSE(itemOf(bookA)->isSelected());
    EXPECT_EQ(tabs->surface()->toolTip(), u"右键点击可切换作品，当前作品《远山》"_s);

    // Clicking the selected tab changes nothing; clicking the other switches back.
    QTest::mouseClick(itemOf(bookB), Qt::LeftButton, {}, QPoint(BrowserTabItem::kPadding + 2, 8));
    EXPECT_EQ(c.state.chapter->id, chapterB);
    QTest::mouseClick(itemOf(bookA), Qt::LeftButton, {}, QPoint(BrowserTabItem::kPadding + 2, 8));
    ASSERT_TRUE(c.state.chapter.has_value());
    EXPECT_EQ(c.state.chapter->id, chapterA);
    ASSERT_TRUE(waitUntil([&] { return itemOf(bookA) && itemOf(bookA)->isSelected(); }));
}

TEST_F(EditChapterBookTabsTest, ClosingAnUnselectedTabKeepsTheBookAndChapter)
{
    openTwoBooks();
    pickBook(bookB);
    EditChapterController& c = *editor->controller();
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds().size(); }, 2));
    clickCross(itemOf(bookA));
    EXPECT_EQ(c.state.chapter->id, chapterB);
    EXPECT_EQ(c.state.currentBookId(), bookB);
    EXPECT_EQ(c.state.bookTabs, (QList<BrowserTab>{{bookB, u"远山"_s}}));
    ASSERT_TRUE(waitUntil([&] { return tabs->items().isEmpty(); }));
    EXPECT_EQ(navigator->current()->page, editor) << "the editor stays";
}

TEST_F(EditChapterBookTabsTest, ClosingTheSelectedTabSavesAndSwitchesToTheRemainingBook)
{
    openTwoBooks();
    pickBook(bookB);
    EditChapterController& c = *editor->controller();
    caretToEnd(content(editor));
    commit(content(editor), u"山雨"_s);
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds().size(); }, 2));
    clickCross(itemOf(bookB));
    EXPECT_TRUE(stored(chapterB).content.endsWith(u"山雨"_s)) << "the closed book's work is saved";
    ASSERT_TRUE(c.state.chapter.has_value());
    EXPECT_EQ(c.state.chapter->id, chapterA);
    EXPECT_EQ(c.state.bookTabs.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return tabs->items().isEmpty(); }));
}

TEST_F(EditChapterBookTabsTest, ClosingTheLastTabLeavesTheEditorThroughItsLeavingStep)
{
    openTwoBooks();
    caretToEnd(content(editor));
    commit(content(editor), u"夜雨"_s);
    compose(content(editor), u"ye"_s);
    // With one tab the strip draws none; the controller's close is what the last cross calls.
    editor->controller()->closeBook(bookA);
    ASSERT_TRUE(waitUntil([&] { return navigator->current()->name == u"/Page"_s; })) << "the editor is left";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stored(chapterA).content.endsWith(u"夜雨ye"_s)) << "the open composition is kept";
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(chapterA)).size(), 1) << "one history snapshot, not one per step";
}

} // namespace

namespace {

// Pictures of the caption row for a look by eye: two books, then one with a long name among four.
TEST_F(EditChapterBookTabsTest, ScreenshotsOfTheBookTabs)
{
    openTwoBooks();
    pickBook(bookB);
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds().size(); }, 2));
    settle();
    const QImage two = host->grab(QRect(0, 0, host->width(), 120)).toImage();
    EXPECT_TRUE(two.save(QDir::temp().filePath(u"edit_chapter_book_tabs.png"_s)));

    EditChapterController& c = *editor->controller();
    c.state.bookTabs.append({1, u"一部"_s + u"很长"_s.repeated(400) + u"的书"_s});
    c.state.bookTabs.append({2, u"短篇"_s});
    c.update();
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds().size(); }, 4));
    settle();
    BrowserTabItem* longOne = itemOf(1);
    ASSERT_NE(longOne, nullptr);
    EXPECT_LE(longOne->width(), tabs->width());
    EXPECT_TRUE(longOne->shownName().endsWith(u"…"_s)) << longOne->shownName().toStdString();
    const QImage many = host->grab(QRect(0, 0, host->width(), 120)).toImage();
    EXPECT_TRUE(many.save(QDir::temp().filePath(u"edit_chapter_book_tabs_many.png"_s)));
}

} // namespace

namespace {

// A narrow window with every title-bar item and labels on: the status items keep their whole
// width (the clock is not cut), and the toolbar scrolls within what is left, showing its end with
// the "more" button.
TEST_F(EditChapterBookTabsTest, ScreenshotOfANarrowWindowKeepsTheStatusItemsWhole)
{
    ASSERT_TRUE(WriteSpUtil::setShowProgress(true).ok());
    makeHost(900, 600);
    navigator->setRouteTable(&routes);
    openTwoBooks();
    pickBook(bookB);
    editor->controller()->setMenuShowText(true);
    ASSERT_TRUE(waitUntilEquals([&] { return shownIds().size(); }, 2));
    settle();
    EditChapterStatusItems* items = editor->statusItems();
    for (QWidget* item : {static_cast<QWidget*>(items->clock()), static_cast<QWidget*>(items->saveLabel())}) {
        EXPECT_GE(item->width(), item->sizeHint().width()) << item->metaObject()->className();
        EXPECT_LE(item->mapTo(host.get(), QPoint(item->width(), 0)).x(), host->width());
    }
    QScrollArea* toolbar = editor->headBar()->actionsArea();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_LE(toolbar->mapTo(host.get(), QPoint(toolbar->width(), 0)).x(), host->width());
    // Right-aligned, the row shows its end: the "more" button is whole in view.
    auto* more = editor->headBar()->findChild<VnHeadButton*>(u"action_more"_s);
    ASSERT_NE(more, nullptr);
    const QRect shown(more->mapTo(toolbar->viewport(), QPoint()), more->size());
    EXPECT_TRUE(toolbar->viewport()->rect().contains(shown)) << shown.x() << " in " << toolbar->viewport()->width();
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_page_narrow.png"_s)));
}

} // namespace
