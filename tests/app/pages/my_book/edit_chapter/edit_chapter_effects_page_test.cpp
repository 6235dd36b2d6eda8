// The typing effects on the real page: typing at the bottom of a long chapter keeps the caret
// above the lowest 15 % of the column and moving the caret up does not scroll; the burst starts
// only from the focused content field of an editor in front, rising from just above the caret;
// the privacy cover hides the page (a picture of it keeps no sharp edge) only with its preference
// on, while the program is in the background.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_search_bar.h"
#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/particle_burst.h"
#include "app/widgets/writer_document_layout.h"
#include "support/image_edges.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>

namespace {

class EditChapterEffectsPageTest : public EditChapterPageTest {
protected:
    // The scroll that follows a caret move has run to its end.
    static void scrolled(EditChapterPage* page)
    {
        settle();
        ASSERT_TRUE(waitUntil([&] { return !page->controller()->isAutoScrolling(); }));
        settle();
    }
    // The caret's middle, down the writing column, as a share of the column's height.
    static double caretShareOfColumn(EditChapterPage* page)
    {
        ChapterContentEdit* edit = content(page);
        const QPoint middle = edit->viewport()->mapTo(page->writingColumn(), edit->cursorRect().center());
        return double(middle.y()) / page->writingColumn()->height();
    }
    static void fireKey(const QString& label)
    {
        ASSERT_TRUE(EventBusUtils::global()->fire(KeyVoiceEvent::getInstance(label)).ok());
        settle();
    }
    static void focus(QWidget* widget)
    {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return widget->hasFocus(); })) << "the field takes the focus";
    }
};

TEST_F(EditChapterEffectsPageTest, TypingAtTheBottomKeepsTheCaretAboveTheLowestFifteenPercent)
{
    EditChapterPage* page = openEditor(addLongChapter());
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    ASSERT_NO_FATAL_FAILURE(focus(edit));
    ASSERT_DOUBLE_EQ(page->controller()->state.autoScrollPercent, 0.15);
    caretToEnd(edit);
    ASSERT_NO_FATAL_FAILURE(scrolled(page));
    ASSERT_GT(edit->verticalScrollBar()->value(), 0) << "the end of the chapter is below the first view";

    // New lines at the end: without the lift each would push the caret one line lower, to the
    // bottom of the view.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        QTest::keyClick(edit, Qt::Key_Return);
        commit(edit, u"风又起了"_s);
        ASSERT_NO_FATAL_FAILURE(scrolled(page));
        const double share = caretShareOfColumn(page);
        EXPECT_LE(share, 0.85);
        EXPECT_GT(share, 0.7) << "it is lifted to the margin, no further";
    }
    const QImage shot = page->grab().toImage();
    EXPECT_TRUE(shot.save(QDir::temp().filePath(u"edit_chapter_auto_scroll.png"_s)));

    // Moving the caret up never scrolls: the view stays, however far the caret goes up in it.
    const int scroll = edit->verticalScrollBar()->value();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(edit, Qt::Key_Up);
        ASSERT_NO_FATAL_FAILURE(scrolled(page));
        EXPECT_EQ(edit->verticalScrollBar()->value(), scroll) << i;
    }
}

TEST_F(EditChapterEffectsPageTest, TheBurstNeedsTheContentFieldInFrontAndRisesFromJustAboveTheCaret)
{
    ASSERT_TRUE(app.settings.setLiHuaEnable(true).ok());
    EditChapterPage* page = openEditor(addLongChapter(10));
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    ChapterContentEdit* edit = content(page);
    // The search bar, so that its field can take the focus.
    controller->findAndReplace();
    ASSERT_NO_FATAL_FAILURE(rebuilt(page));
    QLineEdit* searchField = page->writingColumn()->searchBar()->searchField();
    ASSERT_TRUE(searchField->isVisible());

    const auto running = [&] { return controller->burstOverlay() && controller->burstOverlay()->isRunning(); };
    struct Row {
        const char* name;
        QWidget* focused;
        QString label;
        bool switchOn;
        bool inBackground;
        bool burst;
    };
    const Row rows[] = {
        {"the title field has the focus", page->writingColumn()->titleField(), u"Enter"_s, true, false, false},
        {"the search field has the focus", searchField, u"Space"_s, true, false, false},
        {"the program is in the background", edit, u"Enter"_s, true, true, false},
        {"Enter with the switch off", edit, u"Enter"_s, false, false, false},
        {"a letter", edit, u"A"_s, true, false, false},
        {"Enter in the content field", edit, u"Enter"_s, true, false, true},
        {"Space in the content field", edit, u"Space"_s, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (controller->burstOverlay())
            controller->burstOverlay()->stop();
        ASSERT_TRUE(app.settings.setLiHuaEnable(row.switchOn).ok());
        ASSERT_NO_FATAL_FAILURE(focus(row.focused));
        if (row.inBackground)
            page->onAppStateChanged(Qt::ApplicationInactive);
        fireKey(row.label);
        EXPECT_EQ(running(), row.burst);
        if (row.inBackground)
            page->onAppStateChanged(Qt::ApplicationActive);
        if (!row.burst || !running())
            continue;
        // Over the whole window, from 10 pixels above the caret's top, at its middle.
        ParticleBurstOverlay* overlay = controller->burstOverlay();
        QWidget* window = page->window();
        EXPECT_EQ(overlay->parentWidget(), window);
        EXPECT_EQ(overlay->geometry(), window->rect());
        const QRect caret = edit->cursorRect();
        const QPointF top = QPointF(edit->viewport()->mapTo(window, caret.topLeft()));
        const QPointF origin = overlay->burst()->origin();
        EXPECT_NEAR(origin.x(), top.x() + caret.width() / 2.0, 1.0);
        EXPECT_NEAR(origin.y(), top.y() - 10, 1.0);
        // The particles rise from there before they fall: this burst's first five ticks, stepped
        // here, since on a loaded machine the overlay's timer may run many ticks before a look.
        ParticleBurst rising = *overlay->burst();
        while (rising.tick() < 5)
            ASSERT_TRUE(rising.step());
        int risen = 0;
        for (const auto& p : rising.particles())
            risen += p.position.y() < origin.y() ? 1 : 0;
        EXPECT_GT(risen, 5);
        EXPECT_TRUE(window->grab().toImage().save(QDir::temp().filePath(u"edit_chapter_burst.png"_s)));
        EXPECT_TRUE(edit->hasFocus()) << "the burst takes no focus";
    }
}

TEST_F(EditChapterEffectsPageTest, ThePrivacyCoverHidesThePageOnlyWithItsPreferenceAndWhileInTheBackground)
{
    EditChapterPage* page = openEditor(addLongChapter(40));
    ASSERT_NE(page, nullptr);
    const ImageEdges sharp = imageEdges(page->grab().toImage());
    ASSERT_GT(sharp.max, 150) << "the text shows with sharp edges";

    struct Row {
        const char* name;
        bool preference;
        Qt::ApplicationState state;
        bool covered;
    };
    const Row rows[] = {
        {"preference off: the program in the background", false, Qt::ApplicationInactive, false},
        {"preference off: the program hidden", false, Qt::ApplicationHidden, false},
        {"preference on: the program in the background", true, Qt::ApplicationInactive, true},
        {"preference on: back in front", true, Qt::ApplicationActive, false},
        {"preference on: the program hidden", true, Qt::ApplicationHidden, true},
        {"preference on: suspended stays covered", true, Qt::ApplicationSuspended, true},
        {"preference on: back again", true, Qt::ApplicationActive, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setSafeModeEnable(row.preference).ok());
        page->onAppStateChanged(row.state);
        settle();
        EXPECT_EQ(page->isBlurred(), row.covered);
        EXPECT_EQ(page->controller()->state.isSafeMode(), row.covered);
        const QImage shot = page->grab().toImage();
        const ImageEdges edges = imageEdges(shot);
        if (row.covered) {
            EXPECT_LT(edges.max, 16) << "no sharp edge is left";
            EXPECT_LT(edges.mean, sharp.mean / 10);
            EXPECT_TRUE(shot.save(QDir::temp().filePath(u"edit_chapter_privacy_cover.png"_s)));
        } else {
            EXPECT_GT(edges.max, 150) << "the text shows";
        }
    }
}

} // namespace
