// The in-chapter search on the editor page: the bar opened from the toolbar searches as its field
// changes, boxes the matches, steps, replaces all and closes; the route's search text opens the
// bar on its first match. A grab of the page with the bar open and the matches boxed is saved as
// edit_chapter_search.png in the temporary folder.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_search_bar.h"
#include "app/widgets/writer_document_layout.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class EditChapterSearchPageTest : public EditChapterPageTest {
protected:
    qint64 chapterWith(const QString& content)
    {
        const qint64 id = addBookWithFirstChapter();
        WriteChapterBox row = stored(id);
        row.content = content;
        must(WriteChapterDao::update(&row, false));
        return id;
    }
    static inline const QString kText = u"　　夜色深沉，城外的风吹过旧城墙。\n　　他抬头看了一眼天边的月亮，风停了。\n　　风又起。"_s;
};

TEST_F(EditChapterSearchPageTest, TheBarSearchesBoxesStepsReplacesAllAndCloses)
{
    EditChapterPage* page = openEditor(chapterWith(kText));
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    c.runToolbarAction(u"findAndReplace"_s);
    EditChapterSearchBar* bar = page->writingColumn()->searchBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));

    bar->searchField()->setText(u"风"_s);
    ASSERT_TRUE(waitUntilEquals([&] { return bar->counter()->text(); }, u"1/3"_s));
    EXPECT_EQ(c.state.wordRects.size(), 3);
    // Each box lies on its match: from the caret before it, on its line.
    ChapterContentEdit* edit = content(page);
    settle();
    ASSERT_EQ(edit->backdrop().matches.size(), 3);
    const double origin = edit->contentOriginY() - edit->documentLayout()->lineSpacing() / 2;
    for (int i = 0; i < 3; ++i) {
        QTextCursor at(edit->document());
        at.setPosition(c.state.searchMatches[i].first);
        const QRect caret = edit->cursorRect(at);
        const QRectF box = edit->backdrop().matches[i].first.rect.translated(0, origin);
        EXPECT_NEAR(box.left(), caret.left(), 2) << i;
        EXPECT_NEAR(box.top(), caret.top(), 2) << i;
    }
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilEquals([&] { return bar->counter()->text(); }, u"2/3"_s));
    settle();
    const QImage shot = page->grab().toImage();
    EXPECT_TRUE(shot.save(QDir::temp().filePath(u"edit_chapter_search.png"_s)));

    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    // Back past the first is the last.
    ASSERT_TRUE(waitUntilEquals([&] { return bar->counter()->text(); }, u"3/3"_s));

    ASSERT_TRUE(bar->replaceAllButton()->isVisible());
    bar->replaceField()->setText(u"雨"_s);
    QTest::mouseClick(bar->replaceAllButton(), Qt::LeftButton);
    EXPECT_EQ(content(page)->toPlainText(), QString(kText).replace(u"风"_s, u"雨"_s));
    ASSERT_TRUE(waitUntilEquals([&] { return bar->counter()->text(); }, u"0/0"_s));
    EXPECT_TRUE(c.state.isDirty());

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_TRUE(bar->replaceField()->text().isEmpty());
    EXPECT_TRUE(c.state.wordRects.isEmpty());
}

// A replace within the search field's delay acts on what the field shows.
TEST_F(EditChapterSearchPageTest, AReplaceWithinTheDelaySearchesWhatTheFieldShowsFirst)
{
    EditChapterPage* page = openEditor(chapterWith(kText));
    ASSERT_NE(page, nullptr);
    page->controller()->runToolbarAction(u"findAndReplace"_s);
    EditChapterSearchBar* bar = page->writingColumn()->searchBar();
    ASSERT_TRUE(waitUntil([&] { return bar->replaceCurrentButton()->isVisible(); }));
    bar->searchField()->setText(u"月亮"_s);
    bar->replaceField()->setText(u"星星"_s);
    QTest::mouseClick(bar->replaceCurrentButton(), Qt::LeftButton);
    EXPECT_TRUE(content(page)->toPlainText().contains(u"天边的星星"_s));
}

TEST_F(EditChapterSearchPageTest, TheRoutesSearchTextOpensTheBarOnItsFirstMatch)
{
    const qint64 id = chapterWith(kText);
    RouteMap::goEditChapterPage(id, {}, std::nullopt, u"风"_s);
    auto* page = qobject_cast<EditChapterPage*>(navigator->current()->page);
    ASSERT_NE(page, nullptr);
    settle();
    EditChapterSearchBar* bar = page->writingColumn()->searchBar();
    ASSERT_TRUE(waitUntilEquals([&] { return bar->counter()->text(); }, u"1/3"_s));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->searchField()->text(), u"风"_s);
    EXPECT_EQ(page->controller()->state.wordRects.size(), 3);
}

} // namespace
