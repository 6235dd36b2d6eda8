// The editor's typing effects over a fake field: the auto-scroll's margin and the bars that push
// the caret down the column, the conditions of the particle burst and its key-sound subscription,
// and the privacy preference. The page tests run the same on the real field.
#include "edit_chapter_fixture.h"

#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/particle_burst.h"
#include "app/widgets/tag_selector.h"

namespace {

// Drives a real chapter editor controller over the in-memory field, so that caret boxes, focus and
// scroll offsets are exact numbers. Each test opens the chapter that SetUp stored, puts a caret
// box or a focus flag into the field, triggers the controller directly or through a key event,
// then reads the result back from the field, the sound fakes or the burst overlay. Scrolls run
// over several event loop passes, so a test must let them end before it looks. The table tests
// open a new controller for each row on a fresh field and dispose it at the row's end; the privacy
// test keeps one controller for its rows.
class EditChapterEffectsTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        chapter = addChapter(book, u"第1章"_s, u"他说话。\n她笑了。"_s);
    }
    // Runs the scroll that autoScroll starts after the next frame to its end.
    void settleScroll()
    {
        // This pass comes first because a scroll that has not started yet also reads as not
        // scrolling, and the wait below would end at once.
        settle();
        ASSERT_TRUE(waitUntil([&] { return !controller->isAutoScrolling(); }));
    }
    // The key goes over the global event bus, not straight to the controller, so a test that uses
    // this also proves that the controller is subscribed, or no longer is after dispose.
    static void fireKey(const QString& label)
    {
        ASSERT_TRUE(EventBusUtils::global()->fire(KeyVoiceEvent::getInstance(label)).ok());
        settle();
    }

    qint64 book = 0;
    qint64 chapter = 0;
};

// Two different points of the caret count. Its top, with the heights of the bars shown above the
// field added, decides whether to lift; its middle decides how far. At 480 with the tag strip the
// top is at 510, which is not past the margin, so the scroll stays 100. At 481 the top is at 511
// and the middle at 521, so the lift is 11 at once, not 1.
TEST_F(EditChapterEffectsTest, AutoScrollKeepsTheCaretAboveTheMarginCountingTheBarsAboveTheField)
{
    // A 600-pixel column keeps its lowest 15 % free: the margin starts 510 pixels down. The caret
    // is 20 pixels high; the view starts scrolled by 100 pixels. Above the field: the tag strip
    // (30), the phrase bar (40) and the search bar (50).
    struct Row {
        const char* name;
        // Measured from the top of the field's view, not of the column; the bars come on top of
        // it.
        double caretTopInView;
        bool tools;
        bool tags;
        bool searching;
        int expectedScroll;
    };
    // With every bar, 400 + 30 + 40 + 50 puts the caret's top at 520 and its middle at 530, 20
    // below the margin, so 100 becomes 120. The rows for a single bar are chosen to end at the
    // same 520, where leaving out that bar would keep the caret above the margin.
    const Row rows[] = {
        {"nominal: a caret above the margin stays", 400, false, true, false, 100},
        {"nominal: a caret in the margin is lifted to put its middle on the margin", 530, false, true, false, 160},
        {"boundary: a caret right on the margin stays", 480, false, true, false, 100},
        {"boundary: one pixel below the margin lifts it", 481, false, true, false, 111},
        {"the phrase bar above the field pushes the caret down", 450, true, true, false, 120},
        {"the search bar pushes it while searching", 440, false, true, true, 120},
        {"a search bar that is closed does not count", 440, false, true, false, 100},
        {"the tag strip pushes it while tags are open", 490, false, true, false, 120},
        {"no tags open: no tag strip", 490, false, false, false, 100},
        {"every bar at once", 400, true, true, true, 120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The field is replaced before the editor opens, so that the controller attaches to the
        // fresh one and no scroll offset or caret box is left from the row before.
        field = FakeEditChapterField();
        openChapter(chapter);
        settle();
        EditChapterState& s = controller->state;
        s.viewportHeight = 600;
        s.autoScrollPercent = 0.15;
        s.toolsEnable = row.tools;
        s.toolbarHeight = 40;
        s.tagBarHeight = 30;
        s.searchBarHeight = 50;
        s.isSearching = row.searching;
        // An opened chapter already has tags, so just the rows without a tag strip have to change
        // them; the assertion below holds both cases to that.
        if (!row.tags)
            s.chapterTags.clear();
        ASSERT_EQ(s.chapterTags.isEmpty(), !row.tags);
        field.scroll = 100;
        field.viewCaret = QRectF(10, row.caretTopInView, 2, 20);
        controller->autoScroll();
        settleScroll();
        EXPECT_EQ(field.scroll, row.expectedScroll);
        controller->dispose();
    }
}

// Goes through the field's selection report instead of calling autoScroll, so it covers what the
// controller makes of a caret move: which moves start a lift and which are ignored.
TEST_F(EditChapterEffectsTest, OnlyACollapsedCaretThatMovedScrollsAndNeverUp)
{
    struct Row {
        const char* name;
        int base, extent;
        double caretTop;
        int expectedScroll;
    };
    // The rows at 580 would scroll to 180 if their move counted, so an unchanged 100 shows that
    // the move was ignored. The offsets stay within the nine characters of the chapter's text,
    // since the field clamps a selection to its text.
    const Row rows[] = {
        {"nominal: the caret moved into the margin", 3, 3, 580, 100 + 580 - 510 + 10},
        {"a selection does not scroll", 1, 4, 580, 100},
        {"a caret that did not move does not scroll", 0, 0, 580, 100},
        {"a caret moved up to the top does not scroll up", 2, 2, -40, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field = FakeEditChapterField();
        openChapter(chapter);
        settle();
        controller->state.viewportHeight = 600;
        // No tag strip, so the caret's top in the view is also its place in the column. The
        // margin's share is not set here: the expected 510 rests on the state's default of 15 %.
        controller->state.chapterTags.clear();
        // Gives the controller a known last caret at 0, against which the row with 0, 0 is no
        // move. The field has no caret box yet, so this step itself cannot scroll.
        field.setSelection(0, 0);
        settleScroll();
        field.scroll = 100;
        field.viewCaret = QRectF(10, row.caretTop, 2, 20);
        field.setSelection(row.base, row.extent);
        settleScroll();
        EXPECT_EQ(field.scroll, row.expectedScroll);
        controller->dispose();
    }
}

// The lift must give way when the offset is no longer the one it set, or it would drag the view
// back from where another action put it. Left alone, this lift would end at 100 + 600 - 510 + 10 =
// 200.
TEST_F(EditChapterEffectsTest, AScrollByAnyoneElseEndsTheLiftWhereItIs)
{
    openChapter(chapter);
    settle();
    controller->state.viewportHeight = 600;
    controller->state.chapterTags.clear();
    field.scroll = 100;
    field.viewCaret = QRectF(0, 600, 2, 20);
    controller->autoScroll();
    settle();
    // The lift must still be under way here; had it already ended, the offset set next would stay
    // at 40 for no reason worth testing.
    ASSERT_TRUE(controller->isAutoScrolling());
    // A jump to a search match, say, while the lift runs.
    field.scroll = 40;
    ASSERT_TRUE(waitUntil([&] { return !controller->isAutoScrolling(); }));
    EXPECT_EQ(field.scroll, 40);

    // The next caret move lifts again, from there.
    controller->autoScroll();
    settleScroll();
    // The caret box of the fake does not move with its scroll, so the second lift covers the same
    // 100 pixels, now counted from 40, and ends at 140.
    EXPECT_EQ(field.scroll, 40 + 600 - 510 + 10);
}

TEST_F(EditChapterEffectsTest, ScrollingNeedsAMeasuredViewAndACaretBox)
{
    openChapter(chapter);
    settle();
    field.scroll = 100;
    field.viewCaret.reset();
    controller->state.viewportHeight = 600;
    controller->autoScroll();
    settleScroll();
    EXPECT_EQ(field.scroll, 100) << "no caret box: nothing to keep in view";

    // This caret is below the margin even without any bar, so the missing view height alone keeps
    // the scroll at 100.
    field.viewCaret = QRectF(0, 590, 2, 20);
    controller->state.viewportHeight.reset();
    controller->autoScroll();
    settleScroll();
    EXPECT_EQ(field.scroll, 100) << "a view not measured yet";

    field.scrollable = false;
    EXPECT_FALSE(controller->canScroll());
    field.scrollable = true;
    EXPECT_TRUE(controller->canScroll());
    controller->attachContentField(nullptr);
    EXPECT_FALSE(controller->canScroll()) << "no field attached";
}

// Sound and burst share one key event but not all conditions. Without the focus or with the stay
// timer stopped there is neither; the switch and the choice of key affect the burst alone.
TEST_F(EditChapterEffectsTest, TheBurstNeedsTheFocusTheRunningEditorTheSwitchAndSpaceOrEnter)
{
    struct Row {
        const char* name;
        QString label;
        bool focused;
        bool running;
        bool switchOn;
        bool burst;
        // Shift has a null sound although the field has the focus: it is a key without a sample,
        // not a blocked one.
        QString sound; // the sample played, null for none
    };
    const QString enterSound = u":/assets/sounds/muyu/Enter.wav"_s;
    const QString keySound = u":/assets/sounds/muyu/1.wav"_s;
    const Row rows[] = {
        {"nominal: Enter", u"Enter"_s, true, true, true, true, enterSound},
        {"nominal: Space", u"Space"_s, true, true, true, true, keySound},
        {"another key", u"A"_s, true, true, true, false, keySound},
        {"Backspace", u"Backspace"_s, true, true, true, false, u":/assets/sounds/muyu/Backspace.wav"_s},
        {"Shift alone", u"Shift"_s, true, true, true, false, {}},
        {"the switch is off: the sound only", u"Enter"_s, true, true, false, false, enterSound},
        {"the focus is in another field", u"Enter"_s, false, true, true, false, {}},
        {"the editor is in the background: its stay timer stopped", u"Enter"_s, true, false, true, false, {}},
    };
    QWidget* window = RvGlobal::globalContext();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(app.settings.setKeyboardVoiceEnable(true).ok());
    ASSERT_TRUE(app.settings.setKeyboardVoiceId(u"muyu"_s).ok());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sounds.made.clear();
        field = FakeEditChapterField();
        openChapter(chapter);
        settle();
        ASSERT_TRUE(app.settings.setLiHuaEnable(row.switchOn).ok());
        field.focused = row.focused;
        if (!row.running)
            controller->stopTimer();
        const QPoint caretInWindow(300, 400);
        // The field reports its caret in screen coordinates while the burst's origin is in those
        // of the window, so the box is mapped out here and the controller has to map it back. Left
        // 300 plus half of the width 2 gives x 301; top 400 less 10 gives y 390.
        field.screenCaret = QRectF(QPointF(window->mapToGlobal(caretInWindow)), QSizeF(2, 24));
        fireKey(row.label);
        EXPECT_EQ(sounds.files(), row.sound.isNull() ? QStringList() : QStringList{row.sound});
        ParticleBurstOverlay* overlay = controller->burstOverlay();
        EXPECT_EQ(overlay && overlay->isRunning(), row.burst);
        if (row.burst && overlay && overlay->burst()) {
            // Over the whole window, from 10 pixels above the caret's top, at its middle.
            EXPECT_EQ(overlay->parentWidget(), window);
            const ParticleBurst& burst = *overlay->burst();
            EXPECT_NEAR(burst.origin().x(), 301, 0.5);
            EXPECT_NEAR(burst.origin().y(), 390, 0.5);
            EXPECT_EQ(burst.particles().size(), 30);
            EXPECT_EQ(burst.options().ticks, 60);
            EXPECT_EQ(burst.options().spread, 360);
            EXPECT_EQ(burst.options().colors.size(), 6);
            EXPECT_EQ(burst.options().shapes.size(), 3);
        }
        // Ends this editor's key subscription too, so that it does not answer the next row's key
        // along with the new editor.
        controller->dispose();
        EXPECT_EQ(controller->burstOverlay(), nullptr) << "the overlay goes with the editor";
    }
}

TEST_F(EditChapterEffectsTest, ANewBurstStopsTheRunningOneAndClosingEndsTheSubscription)
{
    ASSERT_TRUE(app.settings.setLiHuaEnable(true).ok());
    openChapter(chapter);
    settle();
    field.focused = true;
    QWidget* window = RvGlobal::globalContext();
    field.screenCaret = QRectF(QPointF(window->mapToGlobal(QPoint(100, 100))), QSizeF(2, 20));
    controller->playLiHua();
    ParticleBurstOverlay* overlay = controller->burstOverlay();
    ASSERT_NE(overlay, nullptr);
    // The first burst must have advanced, or a tick of 0 after the second call would not prove a
    // restart. No events are processed between that call and the check, so the timer cannot move
    // the tick on.
    ASSERT_TRUE(waitUntil([&] { return overlay->burst() && overlay->burst()->tick() >= 3; }));

    field.screenCaret = QRectF(QPointF(window->mapToGlobal(QPoint(500, 300))), QSizeF(2, 20));
    controller->playLiHua();
    EXPECT_EQ(controller->burstOverlay(), overlay) << "one overlay, one burst at a time";
    ASSERT_NE(overlay->burst(), nullptr);
    EXPECT_EQ(overlay->burst()->tick(), 0);
    EXPECT_NEAR(overlay->burst()->origin().y(), 290, 0.5);
    EXPECT_EQ(window->findChildren<ParticleBurstOverlay*>().size(), 1);

    field.screenCaret.reset();
    controller->playLiHua();
    EXPECT_NEAR(overlay->burst()->origin().y(), 290, 0.5) << "no caret box: the running burst goes on";

    // Counted just before dispose, so the difference is this editor's own listener, whatever else
    // listens on the bus.
    const int listeners = EventBusUtils::global()->listenerCount();
    controller->dispose();
    EXPECT_EQ(EventBusUtils::global()->listenerCount(), listeners - 1);
    fireKey(u"Enter"_s);
    EXPECT_TRUE(window->findChildren<ParticleBurstOverlay*>().isEmpty());
}

TEST_F(EditChapterEffectsTest, ClosingTheEditorStopsItsTypingSoundsAndReleasesEveryPlayer)
{
    ASSERT_TRUE(app.settings.setKeyboardVoiceEnable(true).ok());
    ASSERT_TRUE(app.settings.setKeyboardVoiceId(u"jixie2"_s).ok());
    ASSERT_TRUE(app.settings.setKeyboardVoiceVolume(30).ok());
    openChapter(chapter);
    settle();
    field.focused = true;
    for (const QString& key : {u"A"_s, u"B"_s, u"Space"_s})
        fireKey(key);
    ASSERT_EQ(sounds.made.size(), 3);
    EXPECT_EQ(controller->audio().livePlayers(), 3) << "quick keys overlap, each on its own player";
    EXPECT_EQ(sounds.made[2]->file, u":/assets/sounds/jixie2/Space.wav"_s);
    EXPECT_DOUBLE_EQ(sounds.made[0]->volume, 0.3);
    // A sample that ends by itself gives up its player at once; the other two are left playing for
    // dispose to stop.
    sounds.made[0]->finish();
    EXPECT_EQ(controller->audio().livePlayers(), 2);

    controller->dispose();
    EXPECT_TRUE(sounds.made[1]->stopped && sounds.made[2]->stopped);
    EXPECT_EQ(controller->audio().livePlayers(), 0);
    // Processing events does not by itself deliver deferred deletions, so they are sent by hand
    // before the living players are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sounds.alive(), 0);
}

// One controller serves both rows, so openSafeMode has to read the preference at each call, not
// once when the editor opens. Closing at the end of a row leaves the next one to start uncovered.
TEST_F(EditChapterEffectsTest, ThePrivacyBlurFollowsItsPreference)
{
    openChapter(chapter);
    struct Row {
        const char* name;
        bool preference;
        bool blurred;
    };
    const Row rows[] = {
        {"preference off: never", false, false},
        {"preference on", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setSafeModeEnable(row.preference).ok());
        controller->openSafeMode();
        EXPECT_EQ(controller->state.isSafeMode(), row.blurred);
        controller->closeSafeMode();
        EXPECT_FALSE(controller->state.isSafeMode());
    }
}

} // namespace
