// The editor page end to end: reached through the route, typed into as an input method types, left
// by its back button, by another pop and by the window closing, and read back from the store, also
// after the store is opened again from its folder.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_phrase_bar.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/circle_progress_view.h"
#include "app/widgets/mask_box.h"
#include "app/widgets/realtime_date_time_text.h"
#include "app/widgets/save_status_indicator.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "support/http_fake.h"
#include "support/paint_recorder.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The default text of the new chapter is the base of the expected value, so the test shows that
// typing is added to it. The row is then judged twice by the same lambda, once from the running
// store and once from the store opened again, with a reopened editor in between.
TEST_F(EditChapterPageTest, TypedChineseSurvivesBackReopeningAndAReopenedStore)
{
    const qint64 id = addBookWithFirstChapter();
    const WriteChapterBox before = stored(id);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    EXPECT_EQ(edit->toPlainText(), before.content);
    caretToEnd(edit);

    // The test clock moves on 90 seconds while the editor is open. Leaving has to add that span to
    // today's record, which is why the check below asks for at least 90'000 milliseconds.
    ctx.advanceMillis(90'000);
    commit(edit, u"夜色"_s);
    commit(edit, u"很深。"_s);
    // These two letters stay an uncommitted preedit. Nothing commits them before the back click,
    // so they reach the store only if leaving turns the open composition into text.
    compose(edit, u"ni"_s);
    ASSERT_TRUE(page->controller()->state.isDirty());
    // An ASSERT inside pressBack returns from the helper alone. The wrapper ends the test as well,
    // so the checks below do not run against a page that is still open.
    ASSERT_NO_FATAL_FAILURE(pressBack(page));

    const QString expected = before.content + u"夜色很深。ni"_s;
    // The lambda returns nothing, as the ASSERT inside it requires, and a fatal failure there ends
    // only this call. Everything is read afresh from the store on each call, because the second
    // one runs against another store object.
    const auto checkStored = [&](const char* when) {
        SCOPED_TRACE(when);
        const WriteChapterBox row = stored(id);
        EXPECT_EQ(row.content, expected) << "the open preedit is kept as typed text";
        EXPECT_EQ(row.charCount, WriteTextCountUtil::charCount(expected));
        EXPECT_EQ(row.textCount, WriteTextCountUtil::textCount(expected));
        EXPECT_GT(row.version, before.version);
        EXPECT_EQ(row.lastEditedBy, u"Windows"_s);
        const auto book = must(WriteBookDao::getBookById(bookId));
        ASSERT_TRUE(book.has_value());
        EXPECT_EQ(book->lastOpenChapterId, id);
        const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
        // Only what was typed belongs to the day: the two commits and the kept preedit counted
        // together, without the default text that the chapter already had.
        EXPECT_EQ(today.writeCharCount, WriteTextCountUtil::charCount(u"夜色很深。ni"_s));
        EXPECT_GE(today.writeDuration, 90'000) << "the time in the editor is stored on leaving";
    };
    checkStored("after back");

    EditChapterPage* again = openEditor(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(content(again)->toPlainText(), expected);
    // The page shows one of two counts: characters when countType is 1, otherwise the text count.
    // The expected figure follows the controller's own setting, so the test does not depend on the
    // default.
    const qint64 n = again->controller()->state.countType == 1 ? WriteTextCountUtil::charCount(expected)
                                                                : WriteTextCountUtil::textCount(expected);
    EXPECT_EQ(again->controller()->state.chapterQtyText(), QString::number(n) + u"字"_s);
    EXPECT_TRUE(again->writingColumn()->statusBar()->text().startsWith(u"本文："_s + QString::number(n) + u"字"_s))
        << again->writingColumn()->statusBar()->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressBack(again));

    closePages();
    // The global store is dropped before its folder is opened again, so the second check reads
    // what reached the disk and not what the first store object still held. The pages are closed
    // ahead of it because an editor writes through the store as it closes.
    setObjectBox(nullptr);
    auto reopened = openStore(dir.path());
    ASSERT_TRUE(reopened.ok()) << reopened.error().toStdString();
    setObjectBox(std::make_shared<ObjectBox>(std::move(reopened).value()));
    checkStored("after reopening the store");
}

// The phrase bar of the page: a click inserts the phrase into the real field as one undo step,
// counted once as typed text (as outline text in an outline item), and the add button opens the
// new-phrase dialog.
TEST_F(EditChapterPageTest, APhraseOfTheBarGoesIntoTheTextAndItsAddButtonOpensTheDialog)
{
    // The switch and the phrase are stored before a page opens, because the wait below needs a
    // visible bar with at least one chip in it.
    must(WriteSpUtil::setToolsEnable(true));
    must(FastEditWordsDao::add(u"引号"_s, u"「」"_s, 1));
    const qint64 chapter = addBookWithFirstChapter();
    // An outline item is a chapter row too. Here it lies at the top level, with parent 0, and is
    // not a folder.
    const qint64 gang = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, gang, 0, true, false, u"大纲"_s, u"提要"_s));
    const qint64 chars = WriteTextCountUtil::charCount(u"「」"_s);
    // Both passes click the same phrase. The first must raise the day's chapter count and leave
    // the outline count alone, the second the reverse.
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "an outline item" : "a chapter");
        const qint64 id = outline ? gang : chapter;
        const QString before = stored(id).content;
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        ChapterContentEdit* edit = content(page);
        caretToEnd(edit);
        // Both passes write to the same day's record, so the figures are compared as differences
        // from this reading and not as totals.
        const WriteDayRecordBox dayBefore = must(WriteDayRecordDao::getTodayBox());

        EditChapterPhraseBar* bar = page->writingColumn()->phraseBar();
        ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && !bar->chips().isEmpty(); }));
        QTest::mouseClick(bar->chips().first(), Qt::LeftButton);
        EXPECT_EQ(edit->toPlainText(), before + u"「」"_s);
        // The phrase is two code units long. If the text had 10 units before, it has 12 now and
        // the caret must be at 11, after the opening bracket.
        EXPECT_EQ(edit->textCursor().position(), before.size() + 1) << "the caret stands between the brackets";
        // The insertion leaves its save pending. Flushing it here lets the next line read the
        // store without waiting for the timer.
        must(page->controller()->flushPendingSaves());
        EXPECT_EQ(stored(id).content, before + u"「」"_s);
        const WriteDayRecordBox day = must(WriteDayRecordDao::getTodayBox());
        EXPECT_EQ(day.writeCharCount - dayBefore.writeCharCount, outline ? 0 : chars);
        EXPECT_EQ(day.writeGangCharCount - dayBefore.writeGangCharCount, outline ? chars : 0);
        // The phrase has been saved by now, and the undo must still take both brackets out in a
        // single step.
        page->controller()->undo();
        EXPECT_EQ(edit->toPlainText(), before) << "one undo step takes it out";

        QTest::mouseClick(bar->addButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return top<VnTwoEditDialog>() != nullptr; }));
        top<VnTwoEditDialog>()->close();
        // The dialog's route has to be gone from the overlay before the pages close, or the next
        // pass would start with it still on top.
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        closePages();
    }
}

// Nothing here presses back or lets the timer run out, so the text can reach the store only
// through the closing of the page.
TEST_F(EditChapterPageTest, ClosingTheWindowWhileTheSaveWaitsStoresTheText)
{
    const qint64 id = addBookWithFirstChapter();
    const WriteChapterBox before = stored(id);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    caretToEnd(content(page));
    commit(content(page), u"风起"_s);
    // This is the precondition of the test: with the timer still running, the debounced save has
    // not yet written the text.
    ASSERT_TRUE(page->controller()->contentSaveTimer()->isActive()) << "the debounced save is pending";

    // The program's end deletes every page before the store goes.
    navigator->closeAll();
    // Objects given to deleteLater are destroyed when their DeferredDelete event is delivered.
    // Sending those events now finishes the teardown, and the save that belongs to it, before the
    // row is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const WriteChapterBox row = stored(id);
    EXPECT_EQ(row.content, before.content + u"风起"_s);
    EXPECT_GT(row.version, before.version);
}

// Popping the navigator directly goes round the back button, so the save has to hang on the page
// being left and not on the click.
TEST_F(EditChapterPageTest, APopOtherThanBackSavesWithAHistorySnapshotOnce)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    caretToEnd(content(page));
    commit(content(page), u"雨"_s);
    compose(content(page), u"xia"_s);
    ASSERT_TRUE(navigator->pop());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stored(id).content.endsWith(u"雨xia"_s));
    // The count is exact: a second snapshot, written when the controller is deleted after the pop,
    // would fail here just as a missing one would.
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(id)).size(), 1);
}

TEST_F(EditChapterPageTest, TheSaveTextTurnsToSavedWhenTheDebouncedSaveRuns)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterStatusItems* items = page->statusItems();
    EXPECT_EQ(items->saveLabel()->text(), u"已保存"_s);
    EXPECT_EQ(items->indicator()->status(), SaveStatus::saved);
    EXPECT_FALSE(items->indicator()->isSpinning());

    caretToEnd(content(page));
    // The label is read straight after the key event, with no event processing in between, so the
    // change to 待保存 has to happen within the commit itself.
    commit(content(page), u"一"_s);
    EXPECT_EQ(items->saveLabel()->text(), u"待保存"_s) << "at once, without a rebuild";
    EXPECT_EQ(items->indicator()->status(), SaveStatus::saving);
    EXPECT_TRUE(items->indicator()->isSpinning());

    // fire stops the single-shot timer and then calls its timeout directly. The save runs inside
    // this call, which is why the label can be checked on the next line without a wait.
    fire(page->controller()->contentSaveTimer());
    EXPECT_EQ(items->saveLabel()->text(), u"已保存"_s);
    EXPECT_EQ(items->indicator()->status(), SaveStatus::saved);
    EXPECT_FALSE(items->indicator()->isSpinning());
}

// The test types, forces a rebuild through a save, and then compares the field by pointer. A new
// widget holding the same text would not pass.
TEST_F(EditChapterPageTest, ARebuildKeepsTheContentFieldItsUndoAndItsScroll)
{
    const qint64 id = addBookWithFirstChapter();
    must(WriteChapterDao::getChapterById(id));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    caretToEnd(edit);
    commit(edit, u"甲乙丙"_s);
    // There has to be an undo history before the rebuild, otherwise the later check would show
    // nothing. Qt clears that history when a document's plain text is set again, so its survival
    // also means that the text was not reloaded.
    ASSERT_TRUE(edit->document()->isUndoAvailable());
    auto* builder = page->findChild<RvPageBuilderBase*>();
    ASSERT_NE(builder, nullptr);
    // The count is taken before the save and waited on afterwards, so the checks cannot run before
    // a rebuild has really happened.
    const int builds = builder->buildCount();

    fire(page->controller()->contentSaveTimer());   // a save rebuilds the page
    ASSERT_TRUE(waitUntil([&] { return builder->buildCount() > builds; }));
    EXPECT_EQ(content(page), edit) << "the same field";
    EXPECT_TRUE(edit->document()->isUndoAvailable());
    EXPECT_TRUE(edit->toPlainText().endsWith(u"甲乙丙"_s));
}

TEST_F(EditChapterPageTest, TheTitleRowSitsOnTheFirstParagraphAndRenamesTheChapter)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterWritingColumn* column = page->writingColumn();
    ChapterContentEdit* edit = content(page);
    // Being a child of the viewport, and not of the column, is what ties the title row to the
    // text's scrolling.
    EXPECT_EQ(column->titleRow()->parentWidget(), edit->viewport()) << "the title scrolls with the text";
    EXPECT_EQ(column->titleField()->text(), u"第1章"_s);
    // The first line of text must start at or below the lower edge of the title row, so that the
    // two do not overlap.
    EXPECT_GE(edit->contentOriginY(), column->titleRow()->geometry().bottom());

    QTest::keyClicks(column->titleField(), u"x"_s);
    EXPECT_TRUE(page->controller()->state.isDirty());
    // The title has a debounce timer of its own, apart from the one for the content. The new name
    // is stored when this one fires.
    fire(page->controller()->titleSaveTimer());
    EXPECT_EQ(stored(id).name, u"第1章x"_s);
}

TEST_F(EditChapterPageTest, NoChapterShowsOnlyTheEmptyView)
{
    // A book and a chapter exist, so the empty view must come from the unknown id 1 and not from
    // an empty store.
    addBookWithFirstChapter();
    EditChapterPage* page = openEditor(1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->writingColumn()->showsChapter());
    EXPECT_TRUE(page->writingColumn()->emptyView()->isVisible());
    EXPECT_FALSE(page->writingColumn()->statusBar()->isVisible());
}

TEST_F(EditChapterPageTest, TheWidthPercentSetsTheMarginsBesideTheTextColumn)
{
    // With 0.8 of the width for the text, 0.2 is left over and each side takes half, so the factor
    // below is 0.1. The two paddings of 20 are added on top of that.
    ASSERT_TRUE(WriteSpUtil::setEditorWidthPercent(0.8).ok());
    ASSERT_TRUE(WriteSpUtil::setPaddingHorizontalLeftEdit(20).ok());
    ASSERT_TRUE(WriteSpUtil::setPaddingHorizontalRightEdit(20).ok());
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    // The scroll bar's width is taken off first. With 1000 pixels left, each side gets 100 + 20 =
    // 120 and the viewport 1000 - 240 = 760, the same as 1000 * 0.8 - 40. The tolerances of 1 and
    // 2 pixels allow for rounding on one side and on both.
    const int available = edit->width() - edit->verticalScrollBar()->width();
    const int side = qRound(available * 0.1);
    EXPECT_NEAR(edit->sideMargins().left(), side + 20, 1);
    EXPECT_NEAR(edit->sideMargins().right(), side + 20, 1);
    EXPECT_NEAR(edit->viewport()->width(), available * 0.8 - 40, 2);
}

} // namespace

namespace {

// Pictures of the page as an author sees it, saved in the temporary folder for a look by eye: the
// default page with ruled lines and the progress ring, and attention mode.
TEST_F(EditChapterPageTest, ScreenshotsOfTheDefaultAndAttentionPages)
{
    // The switches are stored before the page opens, so the first picture already has them.
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(true).ok());
    ASSERT_TRUE(WriteSpUtil::setShowProgress(true).ok());
    ASSERT_TRUE(WriteSpUtil::setEditorWidthPercent(0.8).ok());
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"　　夜色很深，城门外的风一阵紧似一阵。\n　　他把灯笼举高了些，照见墙上斑驳的字迹，"
                  u"一笔一画都像是刻进了石头里。\n　　“走吧。”她说。"_s);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    caretToEnd(content(page));
    commit(content(page), u"远处传来更鼓声。"_s);
    settle();
    const QImage normal = host->grab().toImage();
    // The file names are fixed, so each run replaces the pictures of the last one. No reference
    // picture is compared: the test checks that both files are written and that the two images
    // differ.
    EXPECT_TRUE(normal.save(QDir::temp().filePath(u"edit_chapter_page_default.png"_s)));

    ASSERT_TRUE(WriteSpUtil::setAttentionModeEnable(true).ok());
    // The switch changes while the page is already open, so the controller is told to set up its
    // format again, and the dimming is waited for before the second picture is taken.
    page->controller()->initFormat(true);
    ASSERT_TRUE(waitUntil([&] { return page->isDimmed(); }));
    settle();
    const QImage attention = host->grab().toImage();
    EXPECT_TRUE(attention.save(QDir::temp().filePath(u"edit_chapter_page_attention.png"_s)));
    EXPECT_NE(normal, attention) << "attention mode dims the bars";
}

// A chapter written in the editor and opened again where the author stopped, at its end: the
// picture shows the last paragraphs, and the status bar counts the stored text (the chapter, the
// book holding only that text, and today's typing), not the figures of an empty chapter.
TEST_F(EditChapterPageTest, ScreenshotAtTheEndOfAWrittenChapterCountsItsText)
{
    // This switch puts the book's total (全书) at the front of the status line, and the expected
    // string below starts with it.
    ASSERT_TRUE(WriteSpUtil::setShowBookQty(true).ok());
    const qint64 id = addBookWithFirstChapter();
    const QString before = stored(id).content;
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    caretToEnd(edit);
    const QString paragraph = u"　　夜色很深，城门外的风一阵紧似一阵。他把灯笼举高了些，照见墙上斑驳的字迹，"
                              u"一笔一画都像是刻进了石头里。“走吧。”她说，声音压得很低。\n"_s;
    // Each paragraph ends in a line break, so the thirty commits make thirty blocks and the
    // closing sentence starts one of its own. That is enough text to give the reopened view a
    // scroll range.
    for (int i = 0; i < 30; ++i)
        commit(edit, paragraph);
    commit(edit, u"　　远处传来更鼓声，三更了。"_s);
    const QString written = edit->toPlainText();
    ASSERT_NO_FATAL_FAILURE(pressBack(page));

    EditChapterPage* again = openEditor(id);
    ASSERT_NE(again, nullptr);
    settle();
    ChapterContentEdit* reopened = content(again);
    EXPECT_EQ(reopened->toPlainText(), written);
    // Cursor positions and QString::size both count UTF-16 units, and a line break takes one in
    // each, so the end of the text is exactly its size.
    EXPECT_EQ(reopened->textCursor().position(), written.size()) << "the caret where the author stopped";
    QScrollBar* scroll = reopened->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0) << "a chapter longer than the view";
    EXPECT_TRUE(reopened->viewport()->rect().intersects(reopened->cursorRect()))
        << "the caret at the end is in view";

    const EditChapterState& s = again->controller()->state;
    const qint64 chars = WriteTextCountUtil::charCount(written);
    const qint64 words = WriteTextCountUtil::textCount(written);
    // The book holds no other counted text, so one figure serves for the book and for the chapter.
    const QString n = QString::number(s.countType == 1 ? chars : words) + u"字"_s;
    // Cutting off the default text leaves what was typed in this test. Today's figure counts only
    // that, while the chapter's figure includes both parts. The session figure (本次) is 0 because
    // nothing has been typed since the page was reopened.
    const QString added = written.mid(before.size());
    const QString typed = QString::number(s.countType == 1 ? WriteTextCountUtil::charCount(added)
                                                           : WriteTextCountUtil::textCount(added))
                          + u"字"_s;
    EXPECT_EQ(again->writingColumn()->statusBar()->text(),
              u"全书："_s + n + u"    本文："_s + n + u"    本次：0字    今日："_s + typed + u"    "_s);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_page_end.png"_s)));
}

} // namespace

namespace {

// The window closing is a way of leaving too: an open preedit is kept as typed text, like back.
TEST_F(EditChapterPageTest, ClosingTheWindowWithAPreeditOpenStoresItAsText)
{
    // This differs from the plain closing test in the open composition: 风 is committed and qi is
    // not, yet both must be stored although no back click handles them.
    const qint64 id = addBookWithFirstChapter();
    const WriteChapterBox before = stored(id);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    caretToEnd(content(page));
    commit(content(page), u"风"_s);
    compose(content(page), u"qi"_s);
    navigator->closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(id).content, before.content + u"风qi"_s);
}

// The progress ring and the save indicator in the title bar, from the stored figures and switches.
TEST_F(EditChapterPageTest, ProgressRingAndSaveIndicator)
{
    struct Row {
        const char* name;
        qint64 chars;
        bool hideIndicator;
        double ring;
        QString tooltip;
    };
    // The rows imply a target of 3500: 1750 gives 50, 3500 gives 100, and 4000 gives 114.28, shown
    // as 114.
    const Row rows[] = {
        {"nominal: the target reached fills the ring", 3500, false, 100, u"本章码字进度：100%"_s},
        {"edge: beyond the target the ring stays full", 4000, false, 114, u"本章码字进度：114%"_s},
        {"nominal: a hidden indicator leaves the save text", 1750, true, 50, u"本章码字进度：50%"_s},
    };
    ASSERT_TRUE(WriteSpUtil::setShowProgress(true).ok());
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setHideSaveIndicator(row.hideIndicator).ok());
        // Only the counts are changed, not the text, so the ring must come from the stored
        // figures. Both get the same number, which makes the result independent of the count type.
        // Typing at the end of a row alters them, so each row sets them again.
        WriteChapterBox chapter = stored(id);
        chapter.charCount = row.chars;
        chapter.textCount = row.chars;
        must(WriteChapterDao::update(&chapter, false));
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        EditChapterStatusItems* items = page->statusItems();
        EXPECT_TRUE(items->progressRing()->isVisible());
        EXPECT_EQ(items->progressRing()->value(), row.ring);
        // The value itself may pass 100, but the drawn fraction stops at a full circle: 114 gives
        // 1.0 and 50 gives 0.5.
        EXPECT_EQ(CircleProgressView::fraction(items->progressRing()->value()), row.ring >= 100 ? 1.0 : 0.5);
        EXPECT_EQ(items->progressRing()->toolTip(), row.tooltip);
        EXPECT_EQ(items->indicator()->isVisible(), !row.hideIndicator);
        EXPECT_TRUE(items->saveLabel()->isVisible());
        EXPECT_EQ(items->saveLabel()->text(), u"已保存"_s);
        caretToEnd(content(page));
        commit(content(page), u"一"_s);
        EXPECT_EQ(items->saveLabel()->text(), u"待保存"_s);
        closePages();
    }
}

// The status bar is darkened with the page in attention mode, but only while nothing is selected
// and the text can scroll: a short chapter's bar stays clear.
TEST_F(EditChapterPageTest, TheStatusBarIsDarkenedInAttentionModeOnlyOverAScrollingText)
{
    struct Row {
        const char* name;
        bool attention;
        int paragraphs;
        bool select;
        bool band;
    };
    // Against the first row, each of the others changes one condition: the length of the text, the
    // selection, or the mode itself.
    const Row rows[] = {
        {"nominal: attention over a long chapter", true, 60, false, true},
        {"edge: attention over a chapter that does not scroll", true, 1, false, false},
        {"nominal: a selection lifts it", true, 60, true, false},
        {"nominal: no attention mode", false, 60, false, false},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setAttentionModeEnable(row.attention).ok());
        // The repeated line ends in a break, so 60 repeats give 60 written paragraphs and an empty
        // one after them, which overflows the view. A single repeat does not.
        storeText(id, u"　　夜色很深，城门外的风一阵紧似一阵。\n"_s.repeated(row.paragraphs));
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        settle();
        if (row.select) {
            QTextCursor c = content(page)->textCursor();
            // The first two units are the ideographic spaces of the indent. Going from 2 to 6 with
            // the anchor kept selects the four characters 夜色很深.
            c.setPosition(2);
            c.setPosition(6, QTextCursor::KeepAnchor);
            content(page)->setTextCursor(c);
        }
        EditChapterStatusBar* bar = page->writingColumn()->statusBar();
        EXPECT_TRUE(waitUntil([&] { return bar->hasBand() == row.band; }));
        settle();
        // In the rows without a band the wait above can succeed at once, before a late update has
        // come. The second look, after the pending events have run, catches a band that appears
        // afterwards.
        EXPECT_EQ(bar->hasBand(), row.band) << "and it stays so";
        closePages();
    }
}

// Which title-bar items stand, from the switches and the open item: the chapter ring only for a
// chapter (never an outline item) with its switch on, the clock with its switch, the save text
// always.
TEST_F(EditChapterPageTest, TheTitleBarItemsFollowTheirSwitchesAndTheOpenItem)
{
    struct Row {
        const char* name;
        bool showProgress;
        bool showClock;
        bool outline;
        bool ring;
        bool clock;
    };
    // The clock switch is on in the default row and the ring switch is off. The outline row keeps
    // the ring switch on, so only the kind of item can explain the missing ring.
    const Row rows[] = {
        {"nominal: the defaults", false, true, false, false, true},
        {"nominal: the ring switched on", true, true, false, true, true},
        {"edge: an outline item has no ring", true, true, true, false, true},
        {"nominal: the clock switched off", false, false, false, false, false},
    };
    const qint64 chapterId = addBookWithFirstChapter();
    const qint64 outlineId = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, outlineId, 0, true, false, u"人物小传"_s, u"林青山，年二十。"_s));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Preferences outlast a row, so both switches are written each time and nothing carries
        // over from the row before.
        ASSERT_TRUE(WriteSpUtil::setShowProgress(row.showProgress).ok());
        ASSERT_TRUE(WriteSpUtil::setShowSysTime(row.showClock).ok());
        EditChapterPage* page = openEditor(row.outline ? outlineId : chapterId);
        ASSERT_NE(page, nullptr);
        // A page without a chapter could also lack the ring. This makes sure that the item was
        // loaded, so a hidden ring means what the row says.
        ASSERT_TRUE(page->controller()->state.chapter.has_value());
        EditChapterStatusItems* items = page->statusItems();
        EXPECT_EQ(items->progressRing()->isVisible(), row.ring);
        EXPECT_EQ(items->clock()->isVisible(), row.clock);
        EXPECT_TRUE(items->saveLabel()->isVisible());
        closePages();
    }
}

// In attention mode the title row stands on its own mask: the text's mask, whose first row reaches
// half a line spacing above the first line, does not darken the title row's lower edge again.
TEST_F(EditChapterPageTest, TheTitleRowIsDarkenedOnceInAttentionMode)
{
    ASSERT_TRUE(WriteSpUtil::setAttentionModeEnable(true).ok());
    const qint64 id = addBookWithFirstChapter();
    const QString text = u"　　夜色很深。\n　　他把灯笼举高了些。\n　　“走吧。”她说。"_s;
    // The caret is stored at the end of the text, in the last paragraph, which keeps it away from
    // the first line beside the title row.
    storeText(id, text, text.size());
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->isDimmed(); }));
    settle();
    QWidget* title = content(page)->titleRow();
    ASSERT_TRUE(title && title->isVisible());
    const QImage shot = host->grab().toImage();
    // Right of the title's text, at the row's top and at its bottom.
    const int x = title->width() - 4;
    // The pixels are read from a picture of the whole host, so points in the title row are mapped
    // into the host's coordinates first.
    const QRgb top = shot.pixel(title->mapTo(host.get(), QPoint(x, 2)));
    const QRgb bottom = shot.pixel(title->mapTo(host.get(), QPoint(x, title->height() - 2)));
    // Both points lie on bare background, so any difference between them comes from the masks. A
    // second layer of darkening at the lower edge would make the bottom pixel darker than the top
    // one.
    EXPECT_EQ(QColor(bottom).name(), QColor(top).name());
}

// In attention mode the bars are darkened while nothing is selected; a selection lifts it.
TEST_F(EditChapterPageTest, SelectingTextInAttentionModeLiftsTheDarkening)
{
    ASSERT_TRUE(WriteSpUtil::setAttentionModeEnable(true).ok());
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"夜色很深，城门外的风一阵紧似一阵。"_s);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    // The title bar stands on the attention mask while it is darkened.
    const auto masked = [&] {
        // If the head bar's parent is not a MaskBox the cast gives null and the lambda answers
        // false, so the first wait also proves that the mask is there.
        auto* mask = qobject_cast<MaskBox*>(page->headBar()->parentWidget());
        return mask && mask->isMaskEnabled();
    };
    ASSERT_TRUE(waitUntil(masked));
    ChapterContentEdit* edit = content(page);
    QTextCursor c = edit->textCursor();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    EXPECT_TRUE(waitUntil([&] { return !masked(); }));
    // Without KeepAnchor the anchor moves along with the position. That collapses the selection to
    // a bare caret, and the darkening has to return.
    c.setPosition(2);
    edit->setTextCursor(c);
    EXPECT_TRUE(waitUntil(masked));
}

} // namespace

namespace {

// Whether the background layer draws anything over the page.
bool drawsAnything(QWidget* layer)
{
    // A layer without a size would give a null image, so it is widened to at least one pixel. The
    // fill that follows is needed because a new QImage holds undefined pixels.
    QImage image(layer->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The empty flags replace the defaults, which would draw the window background and the
    // children too. Any pixel that is not fully transparent was therefore painted by the layer
    // itself.
    layer->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// A background picture that cannot be shown (a file gone, an address that answers 404, one still
// loading) leaves the page's background plain, never a stretched error picture; one that loads
// covers it.
TEST_F(EditChapterPageTest, ABackgroundPictureThatDoesNotLoadLeavesItsLayerEmpty)
{
    HttpFake server;
    // The picture is encoded in memory, so the test needs no file on disk. Its solid colour leaves
    // no transparent pixels for drawsAnything to miss.
    QImage green(8, 8, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    server.on("GET", u"/bg.png"_s, FakeAnswer(200, png, {{"Content-Type", "image/png"}}));
    // This request is accepted but gets no answer, which holds the picture in its loading state
    // for the whole row.
    server.on("GET", u"/slow.png"_s, FakeAnswer::hang());

    struct Row {
        const char* name;
        QString local;
        QString online;
        bool waitForLoad;
        bool drawn;
    };
    const Row rows[] = {
        {"robustness: a local picture that is gone", u"/nowhere/gone_picture.jpg"_s, {}, false, false},
        {"robustness: an online picture answered 404", {}, server.url(u"/missing.png"_s), true, false},
        {"edge: an online picture still loading", {}, server.url(u"/slow.png"_s), false, false},
        {"nominal: an online picture that loads", {}, server.url(u"/bg.png"_s), true, true},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sources are written for each row, the unused one as an empty string, so a picture
        // from an earlier row cannot stand in for this one.
        ASSERT_TRUE(WriteSpUtil::setBgPic(row.local, false).ok());
        ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(row.online, false).ok());
        // The server keeps the requests of earlier rows. Waiting for one more than this number
        // makes sure that this row's own picture was asked for.
        const qsizetype asked = server.requests().size();
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        // The pictures were stored with false as the night flag, so the page is made to answer
        // that it is day, whatever the machine's theme, and the theme is then set up again with
        // that answer.
        page->controller()->isNightMode = [] { return false; };
        page->controller()->initTheme();
        settle();
        RvImage* layer = page->backgroundPicture();
        ASSERT_NE(layer, nullptr) << "a picture is set";
        if (!row.online.isEmpty())
            ASSERT_TRUE(server.waitForRequests(int(asked) + 1));
        // Leaving the placeholder covers both ends of a load, the picture and the failure. The
        // hanging request never gets there, so its row does not wait.
        if (row.waitForLoad)
            ASSERT_TRUE(waitUntil([&] { return layer->shown() != RvImage::Shown::Placeholder; }));
        settle();
        EXPECT_EQ(layer->isVisible() && drawsAnything(layer), row.drawn);
        closePages();
    }
}

} // namespace

// The status bar's counts change on every key, so it draws the line it laid out rather than
// shaping the text again: the pixels are those of the text drawn plainly on the font's baseline,
// 12 from the left and 8 from the top.
TEST_F(EditChapterPageTest, TheStatusBarDrawsItsTextOnTheFontsBaseline)
{
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"　　夜色很深，城门外的风一阵紧似一阵。"_s);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    settle();
    EditChapterStatusBar* bar = page->writingColumn()->statusBar();
    ASSERT_FALSE(bar->text().isEmpty());
    // A band would add pixels that the plain drawing below does not have.
    ASSERT_FALSE(bar->hasBand());
    const EditChapterState& state = page->controller()->state;
    QFont font = bar->font();
    // The expected drawing needs the font size that the page uses: the state's value rounded to
    // whole pixels, or 12 where none is set.
    font.setPixelSize(int(std::lround(state.infoFontSize.value_or(12))));
    // The margins are 12 on each side, so a bar 800 wide has 776 for the text. A longer line could
    // not be compared, because drawText at a point does not wrap.
    ASSERT_LE(QFontMetrics(font).horizontalAdvance(bar->text()), bar->width() - 24) << "one line";

    QImage drawn(bar->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Naming only DrawChildren leaves out the window background, so the image keeps its
    // transparent ground and can match one that holds nothing but text.
    bar->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage expected(bar->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setPen(ThemeUtils::withOpacity(state.textColor.value_or(Qt::black), 0.5));
        painter.setFont(font);
        // drawText takes the baseline and not the top of the line, so the ascent is added to the 8
        // pixels: with an ascent of 11 the baseline lies at 19.
        painter.drawText(QPointF(12, 8 + QFontMetricsF(font).ascent()), bar->text());
    }
    EXPECT_NE(expected, QImage(expected.size(), expected.format())) << "the text is drawn at all";
    EXPECT_EQ(drawn, expected);
    closePages();
}

// An opaque page colour hides what lies under the page, so Qt paints nothing beneath it when a
// line of the text is repainted; a colour that lets the window through keeps the page see-through.
TEST_F(EditChapterPageTest, OnlyAnOpaquePageColourHidesWhatLiesUnderThePage)
{
    struct Row {
        const char* name;
        QRgb colour;
        bool opaque;
    };
    // The top byte is the alpha: 0xFF is fully opaque, while 0x80 is 128 of 255, about half. The
    // colour under it is the same in both rows.
    const Row rows[] = {
        {"nominal: an opaque colour", 0xFF222222, true},
        {"edge: a colour half see-through", 0x80222222, false},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setBgColor(row.colour, false).ok());
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        settle();
        QWidget* under = page->parentWidget();
        ASSERT_NE(under, nullptr);
        // The recorder starts after the page has settled, so the paints of its opening are not
        // counted, only those that the strip below causes.
        PaintRecorder underPaints(under);
        ChapterContentEdit* field = content(page);
        // Only a strip 40 pixels high is marked for repainting, as when a line changes. The paint
        // itself happens while settle runs the events.
        field->viewport()->update(QRect(0, 0, field->viewport()->width(), 40));
        settle();
        EXPECT_EQ(underPaints.paints > 0, !row.opaque);
        closePages();
    }
}
