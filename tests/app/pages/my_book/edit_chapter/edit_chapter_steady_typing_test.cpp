// The editor's saves while the author keeps typing, and the typing time it stores: a steady key
// stream (the clock moved by hand, the event loop turned after each key, no real time passing, so
// the pause before a save never ends) is stored within the longest wait; bursts with pauses get
// no save beyond the pause's own and the longest wait's; leaving stores the active and idle time
// once.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/utils/typing_time_tracker.h"
#include "programs/editor_typing_key.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kKeyMs = 300;

class EditChapterSteadyTypingTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
        other = addChapter(book, u"第2章"_s, u"别章"_s);
        reopen();
    }
    void reopen()
    {
        if (controller && !controller->isClosed())
            controller->dispose();
        controller.reset();
        field = FakeEditChapterField();
        openChapter(id);
        settle();
        field.setSelection(int(field.value.size()), int(field.value.size()));
    }
    // What a real timer would do when its time came: only a running one fires.
    static void fireIfActive(QTimer* timer)
    {
        if (timer->isActive())
            fire(timer);
    }

    qint64 book = 0;
    qint64 id = 0;
    qint64 other = 0;
    FakeEditChapterField floating;
};

// One field the author types into steadily, how its stored text is read and which chapter's
// version steps count its saves.
struct StreamRow {
    const char* name;
    std::function<void(int n)> key;
    std::function<QString()> storedText;
    QString before;
    std::function<qint64()> savedChapter;
};

TEST_F(EditChapterSteadyTypingTest, ASteadyKeyStreamIsStoredWithinTheLongestWait)
{
    const StreamRow rows[] = {
        {"the content field", [this](int n) { field.type(editorTypingKey(n)); },
         [this] { return stored(id).content; }, u"正文"_s, [this] { return id; }},
        {"the title field",
         [this](int n) { controller->onTitleChanged(controller->state.titleText() + editorTypingKey(n)); },
         [this] { return stored(id).name; }, u"第1章"_s, [this] { return id; }},
        {"the floating window", [this](int n) { floating.type(editorTypingKey(n)); },
         [this] { return stored(other).content; }, u"别章"_s, [this] { return other; }},
    };
    for (const StreamRow& row : rows) {
        SCOPED_TRACE(row.name);
        reopen();
        floating = FakeEditChapterField();
        openFloating(other, floating);
        const qint64 versionBefore = stored(row.savedChapter()).version;
        // A key every 300 ms for 45 s.
        QList<qint64> typedAt;
        for (int n = 0; n < 150; ++n) {
            ctx.advanceMillis(kKeyMs);
            row.key(n);
            typedAt.append(ctx.currentTimeMillis());
            settle();
            const QString kept = row.storedText().mid(row.before.size());
            ASSERT_EQ(kept, editorTypingKeys(int(kept.size()))) << "key " << n;
            const qint64 oldestLoss = ctx.currentTimeMillis() - SaveDelay::kLongestWaitMs;
            const auto due = std::count_if(typedAt.cbegin(), typedAt.cend(), [&](qint64 t) { return t <= oldestLoss; });
            ASSERT_GE(kept.size(), due) << "key " << n << ": a key older than the longest wait is not stored";
        }
        // About one save per longest wait, not one per key.
        const qint64 saves = stored(row.savedChapter()).version - versionBefore;
        EXPECT_GE(saves, 150 * kKeyMs / (SaveDelay::kLongestWaitMs + kKeyMs));
        EXPECT_LE(saves, 150 * kKeyMs / SaveDelay::kLongestWaitMs);
        EXPECT_TRUE(controller->state.isDirty() || controller->state.isFloatingDirty())
            << "the last keys still wait, shown by the save indicator";
    }
}

TEST_F(EditChapterSteadyTypingTest, TheLongestWaitAddsNoSaveWhileTheAuthorPauses)
{
    // Bursts of keys 300 ms apart, each followed by a pause of 1200 ms. The longest wait counts
    // from a burst's first key, so its 18th key (5.1 s on) is stored at once.
    struct Row {
        int keys;
        qint64 saves;
    };
    for (const Row row : {Row{1, 1}, Row{3, 1}, Row{17, 1}, Row{18, 1}, Row{19, 2}, Row{40, 3}}) {
        SCOPED_TRACE(row.keys);
        reopen();
        const qint64 versionBefore = stored(id).version;
        for (int burst = 0; burst < 3; ++burst) {
            for (int n = 0; n < row.keys; ++n) {
                if (n > 0)
                    ctx.advanceMillis(kKeyMs);
                field.type(u"字"_s);
                settle();
            }
            ctx.advanceMillis(EditChapterController::kSaveDelayMs);
            fireIfActive(controller->contentSaveTimer());
            EXPECT_FALSE(controller->state.isDirty());
            // A long pause after it: no delay is left to bring another save.
            ctx.advanceMillis(60000);
            EXPECT_FALSE(controller->contentSaveTimer()->isActive());
            settle();
        }
        EXPECT_EQ(stored(id).version - versionBefore, 3 * row.saves);
    }
}

TEST_F(EditChapterSteadyTypingTest, LeavingTheEditorStoresActiveAndIdleTimeOnce)
{
    struct Row {
        const char* name;
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"the back action, then the route closes", [this] { EXPECT_TRUE(controller->onBackPress()); }},
        {"the program quits, then the route closes", [this] { controller->onRouteClosing(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reopen();
        TypingTimeTracker& tracker = controller->tracker();
        const WriteDayRecordBox before = must(WriteDayRecordDao::getTodayBox());
        // 3 s of typing, 2 s idle, 1 s of typing again.
        field.type(u"走"_s);
        ctx.advanceMillis(3000);
        fireIfActive(tracker.switchTimer());
        ctx.advanceMillis(2000);
        fireIfActive(tracker.idleTimer());
        field.type(u"路"_s);
        ctx.advanceMillis(1000);
        fireIfActive(tracker.typingTimer());
        EXPECT_EQ(controller->state.activeDuration, 4000);

        row.leave();
        // Time passes before the route really closes: whatever still ticks then is not the
        // author's writing time.
        for (int tick = 0; tick < 5; ++tick) {
            ctx.advanceMillis(1000);
            fireIfActive(tracker.typingTimer());
            fireIfActive(tracker.idleTimer());
            fireIfActive(tracker.switchTimer());
        }
        controller->dispose();

        const WriteDayRecordBox after = must(WriteDayRecordDao::getTodayBox());
        EXPECT_EQ(after.realWriteDuration - before.realWriteDuration, 4000);
        EXPECT_EQ(after.idleDuration - before.idleDuration, 2000);
    }
}

} // namespace
