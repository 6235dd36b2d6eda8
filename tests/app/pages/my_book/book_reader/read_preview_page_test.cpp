// The side tab "阅读" in the editor page as the program opens it: the preview of the open chapter,
// typing in the real content field re-pages it after the delay, and a picture of the page with it.
#include "../edit_chapter/edit_chapter_page_fixture.h"
#include "reader_test_style.h"

#include "app/pages/my_book/book_reader/read_preview.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(EditChapterPageTest, TheReadTabPreviewsTheOpenChapterAndFollowsTyping)
{
    if (!kaiInstalled())
        GTEST_SKIP() << "fonts-arphic-ukai is not installed";
    const qint64 id = addLongChapter(40);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    SideTabContent* right = page->rightTabs();
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->jumpToFirstOf({u"read"_s}));
    auto* preview = qobject_cast<ReadPreview*>(right->panel(u"read"_s));
    ASSERT_NE(preview, nullptr);
    NovelReaderView* reader = preview->reader();
    ASSERT_TRUE(waitUntil([&] { return !reader->pages().isEmpty() && !reader->isTurning(); }));
    EXPECT_EQ(reader->inputs().title, stored(id).name);
    const PageInfos before = reader->pages();
    EXPECT_EQ(before.last().end, stored(id).content.size() + 1);

    ChapterContentEdit* edit = content(page);
    caretToEnd(edit);
    commit(edit, u"\n　　新的一段。"_s.repeated(60));
    EXPECT_TRUE(reader->repaginateTimer()->isActive());
    ASSERT_TRUE(waitUntil([&] { return reader->pages().size() > before.size() && !reader->isTurning(); }, 5000));
    EXPECT_EQ(reader->currentIndex(), reader->pages().size() - 1) << "the caret at the end is on the last page";
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(u"/tmp/edit_chapter_read_tab.png"_s));
}

} // namespace
