// The writing column's phrase bar and search bar: what they show for the editor state, their
// tooltips and counter, the search delay, and the actions they report.
#include "../export_flow_support.h"
#include "edit_chapter_page_fixture.h"

#include "app/database/tables/fast_edit_words_box.h"
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_phrase_bar.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_search_bar.h"
#include "app/utils/write_sp_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// Text as an input method delivers it (key clicks carry only ASCII).
void typeInto(QWidget* field, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

QStringList chipTitles(EditChapterPhraseBar* bar)
{
    QStringList titles;
    for (PhraseChip* chip : bar->chips())
        titles << chip->text();
    return titles;
}

TEST(EditChapterSearchBarTest, CounterShowsTheCurrentMatchFromOneOrZero)
{
    struct Row {
        const char* what;
        int index;
        int count;
        QString text;
    };
    const std::vector<Row> rows = {
        {"no match", -1, 0, u"0/0"_s},
        {"second of five", 1, 5, u"2/5"_s},
        {"matches but none current", -1, 5, u"0/5"_s},
        {"a stale index without matches", 3, 0, u"0/0"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(EditChapterSearchBar::counterText(row.index, row.count), row.text);
    }
}

TEST(EditChapterSearchBarTest, SearchesOnceAfterTheLastChangeAndClosingDropsTheFocus)
{
    QWidget window;
    auto* bar = new EditChapterSearchBar(&window);
    window.resize(600, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy searched(bar, &EditChapterSearchBar::searchRequested);
    QSignalSpy closed(bar, &EditChapterSearchBar::closeRequested);

    bar->searchField()->setFocus();
    typeInto(bar->searchField(), u"夜"_s);
    typeInto(bar->searchField(), u"色"_s);
    EXPECT_EQ(bar->searchDelay()->interval(), 500);
    EXPECT_TRUE(bar->searchDelay()->isActive());
    EXPECT_EQ(searched.count(), 0) << "nothing before the delay";
    QMetaObject::invokeMethod(bar->searchDelay(), "timeout");
    ASSERT_EQ(searched.count(), 1);
    EXPECT_EQ(searched.first().first().toString(), u"夜色"_s);

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(bar->searchField()->hasFocus());
}

TEST(EditChapterPhraseBarTest, TooltipsNameTheFirstNineShortcuts)
{
    EXPECT_EQ(EditChapterPhraseBar::tooltipFor(0), u"快捷键输入：Alt + 1"_s);
    EXPECT_EQ(EditChapterPhraseBar::tooltipFor(8), u"快捷键输入：Alt + 9"_s);
    EXPECT_EQ(EditChapterPhraseBar::tooltipFor(9), u"鼠标左键点击输入，右键点击编辑短语"_s);
}

// A right press that the phrase leaves to its parent sends the release elsewhere, and the edit
// dialog never opens outside a test that posts both events to the phrase itself.
TEST(EditChapterPhraseBarTest, APhraseKeepsTheRightPressSoItsReleaseEditsIt)
{
    EditChapterPhraseBar bar;
    bar.setPhrases({u"「」"_s});
    PhraseChip* chip = bar.chips().at(0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    press.setAccepted(false);
    QCoreApplication::sendEvent(chip, &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST(EditChapterPhraseBarTest, ALongPressDeletesAndIsNotAlsoATap)
{
    QWidget window;
    auto* bar = new EditChapterPhraseBar(&window);
    bar->setPhrases({u"甲"_s, u"乙"_s});
    window.resize(400, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy tapped(bar, &EditChapterPhraseBar::phraseTapped);
    QSignalSpy held(bar, &EditChapterPhraseBar::phraseLongPressed);
    PhraseChip* chip = bar->chips().at(1);
    QTest::mousePress(chip, Qt::LeftButton);
    auto* hold = chip->findChild<QTimer*>();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->interval(), PhraseChip::kLongPressMs);
    QMetaObject::invokeMethod(hold, "timeout");
    QTest::mouseRelease(chip, Qt::LeftButton);
    ASSERT_EQ(held.count(), 1);
    EXPECT_EQ(held.first().first().toInt(), 1);
    EXPECT_EQ(tapped.count(), 0);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(tapped.count(), 1) << "a short click after a long press still inserts";
}

class EditChapterBarsPageTest : public EditChapterPageTest {};

TEST_F(EditChapterBarsPageTest, FindAndReplaceOpensTheBarAndASecondCallOnlyMovesToTheReplaceField)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    EditChapterSearchBar* bar = page->writingColumn()->searchBar();
    bar->searchField()->setText(u"旧的"_s);
    bar->replaceField()->setText(u"旧替"_s);

    c.findAndReplace();
    EXPECT_TRUE(c.state.isSearching);
    EXPECT_TRUE(c.state.isReplaceShown);
    EXPECT_EQ(c.state.matchIndex, 0);
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_TRUE(bar->replaceField()->text().isEmpty());
    EXPECT_FALSE(bar->searchDelay()->isActive()) << "emptying the field is no search";
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_TRUE(bar->isReplaceShown());
    ASSERT_TRUE(waitUntil([&] { return bar->searchField()->hasFocus(); }));

    typeInto(bar->searchField(), u"夜"_s);
    c.findAndReplace();
    ASSERT_TRUE(waitUntil([&] { return bar->replaceField()->hasFocus(); }));
    EXPECT_EQ(bar->searchField()->text(), u"夜"_s) << "the second call keeps the search text";

    // Without a chapter the bar stays as it is and the author is told.
    c.state.isSearching = false;
    c.changeChapter(1);
    c.findAndReplace();
    EXPECT_FALSE(c.state.isSearching);
    EXPECT_EQ(export_flow_test::lastToast(), u"请先打开一个章节"_s);
}

TEST_F(EditChapterBarsPageTest, ShowOrHideToolsFlipsTheStoredSwitchAndTheBar)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    EditChapterWritingColumn* column = page->writingColumn();
    ASSERT_TRUE(WriteSpUtil::getToolsEnable());
    ASSERT_TRUE(waitUntil([&] { return column->phraseBar()->isVisible(); }));

    c.showOrHideTools();
    EXPECT_FALSE(WriteSpUtil::getToolsEnable());
    EXPECT_FALSE(c.state.toolsEnable);
    ASSERT_TRUE(waitUntil([&] { return !column->phraseBar()->isVisible(); }));
    EXPECT_EQ(c.state.toolbarHeight, 0);

    c.showOrHideTools();
    EXPECT_TRUE(WriteSpUtil::getToolsEnable());
    ASSERT_TRUE(waitUntil([&] { return column->phraseBar()->isVisible(); }));
}

TEST_F(EditChapterBarsPageTest, ThePhraseBarShowsTheBooksOwnPhrasesWhenItsSwitchIsOn)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    EditChapterWritingColumn* column = page->writingColumn();
    c.state.phrases.clear();
    for (const QString& title : {u"甲"_s, u"乙"_s, u"丙"_s}) {
        FastEditWordsBox phrase;
        phrase.title = title;
        c.state.phrases.append(phrase);
    }
    FastEditWordsBoxOfBook own;
    own.title = u"书中语"_s;
    c.state.bookPhrases = {own};
    c.state.isWordBookEnable = true;
    c.update();
    ASSERT_TRUE(waitUntilEquals([&] { return chipTitles(column->phraseBar()); }, QStringList{u"书中语"_s}));
    c.state.isWordBookEnable = false;
    c.update();
    ASSERT_TRUE(waitUntilEquals([&] { return chipTitles(column->phraseBar()); }, QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));

    QSignalSpy tapped(column, &EditChapterWritingColumn::phraseTapped);
    QSignalSpy edited(column, &EditChapterWritingColumn::phraseEditRequested);
    ASSERT_EQ(column->phraseBar()->chips().size(), 3);
    QTest::mouseClick(column->phraseBar()->chips().at(1), Qt::LeftButton);
    QTest::mouseClick(column->phraseBar()->chips().at(2), Qt::RightButton);
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.first().first().toInt(), 1);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().first().toInt(), 2);

    // Turning the tools off removes the bar and its height from the measurements.
    EXPECT_GT(c.state.toolbarHeight, 0);
    c.state.toolsEnable = false;
    c.update();
    ASSERT_TRUE(waitUntil([&] { return !column->phraseBar()->isVisible(); }));
    EXPECT_EQ(c.state.toolbarHeight, 0);
}

TEST_F(EditChapterBarsPageTest, TheSearchBarFollowsTheSearchStateAndTogglesTheReplaceRow)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    EditChapterSearchBar* bar = page->writingColumn()->searchBar();
    EXPECT_FALSE(bar->isVisible());
    c.state.isSearching = true;
    c.state.searchMatches = {{0, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}};
    c.state.matchIndex = 1;
    c.update();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->counter()->text(), u"2/5"_s);
    EXPECT_FALSE(bar->isReplaceShown());
    QTest::mouseClick(bar->replaceToggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar->isReplaceShown(); }));
    EXPECT_TRUE(c.state.isReplaceShown);
    EXPECT_GT(c.state.searchBarHeight, 0);
}

} // namespace

namespace {

TEST_F(EditChapterBarsPageTest, ScreenshotOfThePhraseBarAndTheSearchBarWithItsReplaceRow)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    c.state.phrases.clear();
    for (const QString& title : {u"「」"_s, u"“”"_s, u"……"_s, u"他说道"_s}) {
        FastEditWordsBox phrase;
        phrase.title = title;
        c.state.phrases.append(phrase);
    }
    c.state.isWordBookEnable = false;
    c.findAndReplace();
    c.state.searchMatches = {{0, 1}, {3, 4}};
    c.state.matchIndex = 1;
    c.update();
    ASSERT_TRUE(waitUntil([&] { return page->writingColumn()->searchBar()->isVisible(); }));
    EXPECT_EQ(page->writingColumn()->searchBar()->counter()->text(), u"2/2"_s);
    ASSERT_TRUE(waitUntilEquals([&] { return chipTitles(page->writingColumn()->phraseBar()).size(); }, 4));
    settle();
    const QImage shot = host->grab().toImage();
    EXPECT_TRUE(shot.save(QDir::temp().filePath(u"edit_chapter_bars.png"_s)));
}

} // namespace
