// The writing column on the real page: the room under the text (phrase bar, auto-scroll share,
// resizes), the measuring after a window resize, the caret in an empty and a written chapter, the
// chapter tag strip after a theme switch, and pictures of the column for a look by eye.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_phrase_bar.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/tag_selector.h"
#include "app/widgets/writer_document_layout.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "platform/state/registry.h"
#include "support/fake_desktop.h"

#include <QDir>
#include <QScrollBar>

namespace {

// The helpers measure the text as it was really laid out, so the tests can state bounds in line
// heights instead of fixed pixel numbers that would change with the installed fonts. The tests
// derive the expected room from the state's viewport height and compare it with the padding the
// field asks for, the padding its layout applies and the space really left under the last line.
class EditChapterWritingColumnTest : public EditChapterPageTest {
protected:
    // A second chapter in the first chapter's volume.
    qint64 addChapterBeside(qint64 firstId, const QString& name, const QString& text)
    {
        // The new row takes its volume from the stored first chapter, so that chapter must already
        // be in the database when this is called.
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, stored(firstId).juanId, id, 1, false, false, name, text));
        return id;
    }
    // The height of the last line with the spacing under it, as laid out (the text's fonts decide).
    static double lastLinePitch(ChapterContentEdit* edit)
    {
        // The last block must have been laid out already, because with no lines the index would be
        // -1 and the line invalid.
        const QTextLayout* lines = edit->document()->lastBlock().layout();
        return lines->lineAt(lines->lineCount() - 1).height() + edit->documentLayout()->lineSpacing();
    }
    // The last line's bottom in the viewport once the field is scrolled as far as it goes.
    static int lastLineBottomAtTheEnd(ChapterContentEdit* edit)
    {
        // Scrolling comes first because cursorRect answers in viewport coordinates, which depend
        // on the scroll position. The view stays at its end afterwards. The separate cursor leaves
        // the editor's own caret where it was.
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        return edit->cursorRect(end).bottom();
    }
};

// With a column 800 high, the first row expects 58 + 800 × 0.15 = 178 of room, the second 20 + 120
// = 140, the third 58 + 240 = 298 and the last just the fixed 20.
TEST_F(EditChapterWritingColumnTest, TheLastLineScrollsUpByThePhraseBarGapAndTheAutoScrollShare)
{
    struct Row {
        const char* name;
        bool tools;
        double percent;
        double fixed;   // the room besides the auto-scroll share
    };
    const Row rows[] = {
        {"phrase bar shown", true, 0.15, 58},
        {"phrase bar off", false, 0.15, 20},
        {"a larger auto-scroll share", true, 0.3, 58},
        {"no auto-scroll share", false, 0, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both settings are stored before the page opens, so that each row's page starts with them
        // rather than being changed while open.
        ASSERT_TRUE(WriteSpUtil::setToolsEnable(row.tools).ok());
        ASSERT_TRUE(WriteSpUtil::setEditorAutoScrollPercent(row.percent).ok());
        EditChapterPage* page = openEditor(addLongChapter(120, QString::fromUtf8(row.name)));
        ASSERT_NE(page, nullptr);
        ChapterContentEdit* edit = content(page);
        const EditChapterState& s = page->controller()->state;
        ASSERT_TRUE(s.viewportHeight.has_value());
        EXPECT_EQ(*s.viewportHeight, page->writingColumn()->height());

        const double room = row.fixed + *s.viewportHeight * row.percent;
        // The field's padding is what was asked for and the layout's is what is applied. They
        // agree here because the room fits in the view; in a very low window the layout's is
        // smaller.
        EXPECT_DOUBLE_EQ(edit->bottomPadding(), room);
        EXPECT_DOUBLE_EQ(edit->documentLayout()->bottomPadding(), room);
        EXPECT_DOUBLE_EQ(edit->backdrop().contentHeight, s.contentBoxHeight + room) << "the ruled lines reach as far";

        // The scroll range counts whole lines, and the view keeps the spacing above its top line:
        // the end leaves the room free, and less than two lines more.
        const int free = edit->viewport()->height() - lastLineBottomAtTheEnd(edit);
        // The room can be fractional while the measured space is whole pixels, hence the one pixel
        // of slack. For a room of 178 and a line pitch of 36, the free space may run from 177 to
        // just under 250.
        EXPECT_GE(free, room - 1);
        EXPECT_LT(free, room + 2 * lastLinePitch(edit));
        // The page is closed inside the loop so that the next row opens a new one with its own
        // settings.
        closePages();
    }
}

TEST_F(EditChapterWritingColumnTest, TurningThePhraseBarOffTakesItsGapOutOfTheRoom)
{
    EditChapterPage* page = openEditor(addLongChapter());
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    const EditChapterState& s = page->controller()->state;
    // The call below is a toggle, so the bar has to be on beforehand, or it would be switched on
    // instead of off.
    ASSERT_TRUE(s.toolsEnable);
    // The share is worked out once, before the toggle, and used again afterwards. The later checks
    // therefore also fail if hiding the bar changes the measured height or the percentage.
    const double share = *s.viewportHeight * s.autoScrollPercent;
    EXPECT_DOUBLE_EQ(edit->bottomPadding(), 58 + share);

    page->controller()->showOrHideTools();
    ASSERT_NO_FATAL_FAILURE(rebuilt(page));
    // isVisibleTo asks whether the bar would show if the page did, so the answer does not depend
    // on the state of the windows around the page.
    EXPECT_FALSE(page->writingColumn()->phraseBar()->isVisibleTo(page));
    EXPECT_DOUBLE_EQ(edit->bottomPadding(), 20 + share);
    EXPECT_DOUBLE_EQ(edit->backdrop().contentHeight, s.contentBoxHeight + 20 + share);
}

TEST_F(EditChapterWritingColumnTest, TheRoomFollowsAResizeOfTheWindow)
{
    EditChapterPage* page = openEditor(addLongChapter());
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    const EditChapterState& s = page->controller()->state;
    // The height is copied because s is a reference to the live state and will show the new value
    // after the resize.
    const double before = *s.viewportHeight;

    host->resize(1280, 1000);
    // The state may take up the new height later than the resize call returns, so the test waits
    // for it before comparing any padding.
    ASSERT_TRUE(waitUntil([&] { return *s.viewportHeight > before; }));
    EXPECT_EQ(*s.viewportHeight, page->writingColumn()->height());
    EXPECT_DOUBLE_EQ(edit->bottomPadding(), 58 + *s.viewportHeight * s.autoScrollPercent);
    EXPECT_DOUBLE_EQ(edit->backdrop().contentHeight, s.contentBoxHeight + edit->bottomPadding());
    const int free = edit->viewport()->height() - lastLineBottomAtTheEnd(edit);
    EXPECT_GE(free, edit->bottomPadding() - 1);
    EXPECT_LT(free, edit->bottomPadding() + 2 * lastLinePitch(edit));
}

TEST_F(EditChapterWritingColumnTest, ARoomHigherThanTheViewStillShowsTheLastLine)
{
    // With the phrase bar on, the room is 58 + 0.9 × the column's height, which exceeds that
    // height whenever the column is lower than 580. A host 330 high is well under that: a column
    // of 250 would ask for 58 + 225 = 283.
    ASSERT_TRUE(WriteSpUtil::setEditorAutoScrollPercent(0.9).ok());
    makeHost(1280, 330);
    navigator->setRouteTable(&routes);
    EditChapterPage* page = openEditor(addLongChapter());
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    ASSERT_GT(edit->bottomPadding(), edit->viewport()->height()) << "the room asked for is higher than the view";
    // The layout caps the padding so that at least one line and its spacing still fit. Without the
    // cap, scrolling to the end would push all the text out of the view.
    EXPECT_LE(edit->documentLayout()->bottomPadding(), edit->viewport()->height() - lastLinePitch(edit));

    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    const QRect last = edit->cursorRect(end);
    EXPECT_GE(last.top(), 0) << "the last line is in the view at the end of the range";
    EXPECT_LE(last.bottom(), edit->viewport()->height());
}

// The window's notices come from a fake window control, which outlives the page's controller.
class EditChapterWindowResizeTest : public EditChapterWritingColumnTest {
protected:
    void SetUp() override
    {
        // The fake goes in before the base set-up runs, so that whatever is created from there on
        // finds it as the window control.
        desktop.install();
        EditChapterWritingColumnTest::SetUp();
    }
    fakes::FakeDesktop desktop;
};

// A match box measured for one width is measured again once the window's resize has laid the
// column out anew; without the window's notice the boxes stay as they were.
TEST_F(EditChapterWindowResizeTest, AWindowResizeMeasuresTheMatchBoxesAgainAfterTheLayout)
{
    const qint64 id = addBookWithFirstChapter();
    WriteChapterBox row = stored(id);
    // Two indent characters take positions 0 and 1 and the filler takes 2 to 301, so the last two
    // characters stand at 302 and 303. The match set below, 302 to 304, has an exclusive end.
    row.content = u"　　"_s + QString(300, u'风') + u"灯笼"_s;
    must(WriteChapterDao::update(&row, false));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    // The match is put into the state by hand and measured directly, so the test does not depend
    // on the search itself.
    controller->state.searchMatches = {{302, 304}};
    controller->state.matchIndex = 0;
    controller->calculateData(false);
    ASSERT_EQ(controller->state.wordRects.size(), 1);
    const QRectF wide = controller->state.wordRects.first().first.rect;

    host->resize(900, 800);
    settle();
    EXPECT_EQ(controller->state.wordRects.first().first.rect, wide) << "a resize alone measures nothing";

    Q_EMIT desktop.window->resized(QSize(900, 800));
    EXPECT_EQ(controller->state.wordRects.first().first.rect, wide) << "measured after the next layout, not at once";
    ASSERT_TRUE(waitUntil([&] { return controller->state.wordRects.first().first.rect != wide; }));
    // At 40 characters a row, position 302 falls in row 7 counted from zero; at 25 a row it falls
    // in row 12, so the box must move down.
    EXPECT_GT(controller->state.wordRects.first().first.rect.top(), wide.top()) << "the narrower column wraps more";
}

TEST_F(EditChapterWindowResizeTest, AWindowResizeWithoutTheRegisteredControllerDoesNothing)
{
    EditChapterPage* page = openEditor(addBookWithFirstChapter());
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    // One blank box serves as a marker: a count that is still 1 at the end shows that the notice
    // left the list alone.
    controller->state.wordRects = {WordRect{}};
    // The controller may be destroyed from here on, so the local pointer must not be used again;
    // the page is asked for its controller instead.
    platform::state::Registry::instance().remove<EditChapterController>();
    // Deletions put off with deleteLater are carried out now, so the notice below meets the final
    // state and not a controller still waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Q_EMIT desktop.window->resized(QSize(900, 800));
    settle();
    if (page->controller()) {
        EXPECT_EQ(page->controller()->state.wordRects.size(), 1) << "nothing measured";
    }
}

TEST_F(EditChapterWritingColumnTest, TheCaretHasTheLineHeightWhileEmptyAndTheLineBoxHeightAfterTheFirstCharacter)
{
    ASSERT_TRUE(WriteSpUtil::setFontSizeEdit(20).ok());
    const qint64 id = addBookWithFirstChapter();
    WriteChapterBox row = stored(id);
    row.content.clear();
    must(WriteChapterDao::update(&row, false));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    ASSERT_TRUE(page->controller()->state.isContentEmpty);
    edit->setFocus();
    const QTextLine emptyLine = edit->document()->firstBlock().layout()->lineAt(0);
    // The empty caret's box is kept as a value, to be compared again once the text has been
    // deleted.
    const QRectF empty = edit->caretBox();
    EXPECT_EQ(empty.width(), 2);
    EXPECT_DOUBLE_EQ(empty.height(), emptyLine.ascent() + emptyLine.descent()) << "the field's own height";

    commit(edit, u"夜"_s);
    EXPECT_FALSE(page->controller()->state.isContentEmpty);
    const QRectF written = edit->caretBox();
    EXPECT_EQ(written.width(), 2);
    // For font size 20 this is 24, and it must hold right after the first character, with no
    // waiting in between.
    EXPECT_DOUBLE_EQ(written.height(), 20 * 1.2) << "font size × 1.2, without waiting for a rebuild";
    const QTextLine line = edit->document()->firstBlock().layout()->lineAt(0);
    EXPECT_NEAR(written.center().y(), edit->contentOriginY() + (line.ascent() + line.descent()) / 2, 1)
        << "centred on the line";

    // Drawn in the text colour, over its whole height, beside the character.
    edit->verticalScrollBar()->setValue(0);
    QTest::keyClick(edit, Qt::Key_End);
    // The viewport itself is grabbed, so the caret box's coordinates can index the picture
    // directly, as long as one logical pixel is one image pixel.
    const QImage shot = edit->viewport()->grab().toImage();
    const QRectF box = edit->caretBox();
    const QColor text = edit->palette().color(QPalette::Text);
    // The caret is 2 wide, so one pixel in from its left edge is still inside it. The two samples
    // sit 2 pixels in from top and bottom, clear of the edges.
    const int x = int(box.left()) + 1;
    EXPECT_EQ(shot.pixelColor(x, int(box.top()) + 2).rgb(), text.rgb());
    EXPECT_EQ(shot.pixelColor(x, int(box.bottom()) - 2).rgb(), text.rgb());

    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(page->controller()->state.isContentEmpty);
    EXPECT_DOUBLE_EQ(edit->caretBox().height(), empty.height()) << "empty again";
}

TEST_F(EditChapterWritingColumnTest, TheTagStripTakesTheNewThemesTextColour)
{
    const qint64 first = addBookWithFirstChapter();
    const qint64 second = addChapterBeside(first, u"第2章"_s, u"　　第二章。"_s);
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    // Switching from the first chapter to the second leaves both in the strip, which gives the
    // theme check one selected and one unselected chip.
    controller->changeChapter(second);
    ASSERT_NO_FATAL_FAILURE(rebuilt(page));
    TagSelector* strip = page->writingColumn()->tagStrip();
    ASSERT_EQ(strip->chips().size(), 2);
    const QColor day = *controller->state.textColor;
    EXPECT_EQ(strip->color(), day);

    // The night answer is replaced before initTheme runs, because the theme is chosen there.
    controller->isNightMode = [] { return true; };
    controller->initTheme();
    ASSERT_NO_FATAL_FAILURE(rebuilt(page));
    const QColor night = *controller->state.textColor;
    // If both themes had the same text colour, the checks below would pass without any update of
    // the strip.
    ASSERT_NE(night, day);
    EXPECT_EQ(strip->color(), night);
    ASSERT_EQ(strip->chips().size(), 2);
    for (TagChip* chip : strip->chips()) {
        EXPECT_EQ(chip->titleLabel()->palette().color(QPalette::WindowText), night) << chip->tag()->title.toStdString();
        if (!chip->isSelected()) {
            // Comparing rgb() leaves out the alpha, so a translucent border in the right colour
            // passes.
            EXPECT_EQ(chip->borderColor().rgb(), night.rgb());
        }
    }
}

// Pictures of the page as an author sees it, saved in the temporary folder for a look by eye: a
// long chapter scrolled to its end with and without the phrase bar, and in attention mode.
TEST_F(EditChapterWritingColumnTest, ScreenshotsOfTheEndOfALongChapter)
{
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(true).ok());
    const qint64 first = addLongChapter(60);
    const qint64 second = addChapterBeside(first, u"第2章 夜行"_s, u"　　城外。"_s);
    EditChapterPage* page = openEditor(second);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    // The short chapter is opened first and then left for the long one, so the pictures show the
    // long text with both chapters in the tag strip.
    controller->changeChapter(first);
    ChapterContentEdit* edit = content(page);
    const auto shoot = [&](const QString& name) {
        // The first settle lets the layout finish, so that the scroll maximum is final. The second
        // lets the caret and focus changes be painted before the grab.
        settle();
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        edit->moveCursor(QTextCursor::End);
        edit->setFocus();
        settle();
        // Only the saving is checked; the picture's content is left to the eye. The fixed names
        // mean that a later run overwrites the earlier pictures.
        EXPECT_TRUE(host->grab().toImage().save(QDir::temp().filePath(name)));
    };
    shoot(u"edit_chapter_column_end.png"_s);

    controller->showOrHideTools();
    ASSERT_NO_FATAL_FAILURE(rebuilt(page));
    shoot(u"edit_chapter_column_end_no_phrase_bar.png"_s);

    ASSERT_TRUE(WriteSpUtil::setAttentionModeEnable(true).ok());
    // The stored attention setting is taken up by this call, and the picture waits until the page
    // reports itself dimmed. The phrase bar is still off from the step before.
    controller->initFormat(true);
    ASSERT_TRUE(waitUntil([&] { return page->isDimmed(); }));
    shoot(u"edit_chapter_column_end_attention.png"_s);
}

} // namespace
