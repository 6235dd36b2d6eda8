// The editor's saves: the debounced write, the caret-only write, history snapshots, compositions,
// a store that refuses, and a chapter deleted for good while it was open.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/write_count_util.h"

#include <QDir>
#include <QTest>
#include <sqlite3.h>

namespace {

class EditChapterSaveTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
        openChapter(id);
        settle();
        field.setSelection(2, 2);
    }
    // Table rows that leave the editor open it again on the stored chapter.
    void reopenIfClosed()
    {
        if (controller)
            return;
        field = FakeEditChapterField();
        openChapter(id);
        settle();
    }
    qint64 book = 0;
    qint64 id = 0;
};

TEST_F(EditChapterSaveTest, TypingThenPausingStoresTheChapterOnce)
{
    const WriteChapterBox before = stored(id);
    field.type(u"继续"_s);
    ctx.advanceMillis(500);
    field.type(u"写"_s);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(stored(id).version, before.version) << "nothing before the pause";
    ASSERT_TRUE(controller->contentSaveTimer()->isActive());
    EXPECT_EQ(controller->contentSaveTimer()->interval(), 1200);
    ctx.advanceMillis(1200);
    fire(controller->contentSaveTimer());

    const WriteChapterBox after = stored(id);
    EXPECT_EQ(after.content, u"正文继续写"_s);
    EXPECT_EQ(after.version, before.version + 1);
    EXPECT_EQ(after.lastEditedBy, u"Windows"_s);
    EXPECT_EQ(after.charCount, 5);
    EXPECT_EQ(after.lastSelection, 5);
    EXPECT_GT(after.updateTime, before.updateTime);
    EXPECT_EQ(must(WriteBookDao::getBookById(book))->lastOpenChapterId, id);
    EXPECT_FALSE(controller->state.isDirty());
    EXPECT_EQ(controller->state.chapterQtyText(), u"5字"_s);
    EXPECT_EQ(controller->state.chapter->version, before.version + 1);
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.lastWriteTime, ctx.currentTimeMillis());
}

TEST_F(EditChapterSaveTest, ACaretOnlySaveWritesTheCaretAndScrollAndNothingElse)
{
    const WriteChapterBox before = stored(id);
    const int stamps = ctx.editStamps;
    field.setSelection(1, 1);
    field.scroll = 40;
    ctx.advanceMillis(5000);
    controller->saveIfNeeded();
    WriteChapterBox after = stored(id);
    EXPECT_EQ(after.lastSelection, 1);
    EXPECT_EQ(after.lastScrollY, 40);
    after.lastSelection = before.lastSelection;
    after.lastScrollY = before.lastScrollY;
    EXPECT_EQ(platform::objectstore::Query<WriteChapterBox>::encode(after),
              platform::objectstore::Query<WriteChapterBox>::encode(before));
    EXPECT_EQ(ctx.editStamps, stamps) << "moving the caret makes no backup due";
}

// A save of an unchanged chapter (the window losing the focus, leaving, switching) stores its
// caret and scroll alone: the row is never written whole. For a chapter of megabytes that was a
// read and a write of its whole text each time. A whole row is written as an insert, which the
// file refuses here for these chapters.
TEST_F(EditChapterSaveTest, ACaretOnlySaveNeverWritesTheChapterWhole)
{
    const qint64 floating = addChapter(book, u"第2章"_s, u"浮窗正文"_s);
    FakeEditChapterField floatingField;
    openFloating(floating, floatingField);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(u"data.db"_s).toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray trigger = "CREATE TRIGGER no_whole_rows BEFORE INSERT ON WriteChapterBox WHEN NEW.id IN ("
        + QByteArray::number(id) + ", " + QByteArray::number(floating)
        + ") BEGIN SELECT RAISE(ABORT, 'whole row'); END";
    ASSERT_EQ(sqlite3_exec(db, trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    field.setSelection(1, 1);
    field.scroll = 40;
    floatingField.setSelection(3, 3);
    controller->saveIfNeeded();
    EXPECT_NE(lastToastText(), EditChapterController::kSaveFailed);
    EXPECT_EQ(stored(id).lastSelection, 1);
    EXPECT_EQ(stored(id).lastScrollY, 40);
    EXPECT_EQ(stored(id).content, u"正文"_s);
    EXPECT_EQ(stored(floating).lastSelection, 3);
    EXPECT_EQ(stored(floating).content, u"浮窗正文"_s);
    controller->attachFloatingField(nullptr);
}

// A save of an unchanged chapter whose caret and scroll are where they were stored (the window
// losing the focus again) writes nothing: SQLite rewrote the whole row, a long chapter's text with
// it, only to store the same two numbers. Any write of the row is refused here.
TEST_F(EditChapterSaveTest, ASaveWithTheCaretAndScrollAsStoredWritesNothing)
{
    field.setSelection(1, 1);
    field.scroll = 40;
    controller->saveIfNeeded();
    ASSERT_EQ(stored(id).lastSelection, 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(u"data.db"_s).toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray trigger = "CREATE TRIGGER no_writes BEFORE UPDATE ON WriteChapterBox WHEN NEW.id = "
        + QByteArray::number(id) + " BEGIN SELECT RAISE(ABORT, 'written'); END";
    ASSERT_EQ(sqlite3_exec(db, trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ctx.advanceMillis(5000);
    controller->saveIfNeeded();
    EXPECT_NE(lastToastText(), EditChapterController::kSaveFailed);
    EXPECT_EQ(stored(id).lastSelection, 1);
    EXPECT_EQ(stored(id).lastScrollY, 40);
}

TEST_F(EditChapterSaveTest, ADirtySaveWithoutAFieldKeepsTheStoredTextInsteadOfEmptyingIt)
{
    controller->attachContentField(nullptr);
    controller->onTitleChanged(u"新名"_s);
    controller->saveIfNeeded();
    const WriteChapterBox after = stored(id);
    EXPECT_EQ(after.name, u"新名"_s);
    EXPECT_EQ(after.content, u"正文"_s);
    EXPECT_FALSE(controller->state.isDirty());
}

TEST_F(EditChapterSaveTest, TheHundredAndFirstSnapshotPushesOutTheOldest)
{
    for (int i = 0; i < 101; ++i) {
        field.type(QString::number(i % 10));
        ctx.advanceMillis(60000);
        controller->addToHistoryIfNeeded();
    }
    const auto history = must(WriteChapterHistoryDao::getAll(id));
    ASSERT_EQ(history.size(), 100);
    EXPECT_EQ(history.last().content, field.text());
    EXPECT_EQ(history.first().content, u"正文01"_s) << "the first snapshot (正文0) was pushed out";

    // Within the minute the timer stores nothing more.
    field.type(u"再"_s);
    controller->addToHistoryIfNeeded();
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(id)).last().content, history.last().content);
}

TEST_F(EditChapterSaveTest, AComposingFieldIsNotSavedByTheDebounceWhichComesBack)
{
    field.type(u"你"_s);
    field.preedit = u"hao"_s;
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"正文"_s);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_TRUE(controller->contentSaveTimer()->isActive()) << "the save is tried again, not dropped";

    field.preedit.clear();
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"正文你"_s);
}

TEST_F(EditChapterSaveTest, LeavingCommitsTheCompositionAndSavesIt)
{
    struct Row {
        const char* name;
        std::function<void(EditChapterController&)> leave;
    };
    const Row rows[] = {
        {"back", [](EditChapterController& c) { c.onBackPress(); }},
        {"route closed by the system", [](EditChapterController& c) { c.onRouteClosing(); }},
        {"last book tab", [this](EditChapterController& c) { c.closeBook(book); }},
        {"controller closed", [](EditChapterController& c) { c.dispose(); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reopenIfClosed();
        const QString typed = u"字"_s + QString::number(++n);
        field.setSelection(int(field.value.size()), int(field.value.size()));
        field.preedit = typed;
        row.leave(*controller);
        EXPECT_TRUE(stored(id).content.endsWith(typed));
        EXPECT_FALSE(controller->state.isDirty());
        controller->dispose();
        controller.reset();
    }
    EXPECT_EQ(routeCloses, 2);
}

TEST_F(EditChapterSaveTest, AStoreThatRefusesKeepsTheWorkDirtyAndSaysSo)
{
    field.type(u"新"_s);
    failWritesTo("WriteChapterBox");
    fire(controller->contentSaveTimer());
    EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(stored(id).content, u"正文"_s);
    EXPECT_EQ(controller->state.chapter->version, stored(id).version) << "no version step in memory either";

    // The next debounce tries again and never says it saved.
    field.type(u"字"_s);
    fire(controller->contentSaveTimer());
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
}

TEST_F(EditChapterSaveTest, aDeletedChapterIsNotRecreatedByADirtySave)
{
    field.type(u"新"_s);
    must(WriteChapterDao::deleteChapter(id));
    fire(controller->contentSaveTimer());
    EXPECT_FALSE(must(WriteChapterDao::exist(id)));
    EXPECT_EQ(lastToastText(), u"本章已被彻底删除，未保存"_s);
    EXPECT_FALSE(controller->state.chapter.has_value());
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(controller->state.chapterTags.isEmpty());
    EXPECT_FALSE(controller->state.isDirty());
}

TEST_F(EditChapterSaveTest, CountsFollowTheChangedStretchOnly)
{
    field.setSelection(0, 2);
    field.type(u"ab 12"_s);
    EXPECT_EQ(controller->liveCharCount(), 4);
    EXPECT_EQ(controller->liveTextCount(), 4);
    EXPECT_EQ(controller->state.chapterQtyText(), u"4字"_s);
    EXPECT_EQ(&controller->state.contentText().text(), &field.text()) << "the state shares the field's text";
}

TEST_F(EditChapterSaveTest, StayTimerCountsTicksAndTheDayRecordGetsTheClockTime)
{
    fire(controller->stayTimer());
    fire(controller->stayTimer());
    EXPECT_EQ(controller->state.stayDurationText(), u"00:02"_s);
    const qint64 before = must(WriteDayRecordDao::getTodayBox()).writeDuration;
    ctx.advanceMillis(7000);
    controller->onAppInactive();
    EXPECT_FALSE(controller->stayTimer()->isActive());
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).writeDuration, before + 7000);
    controller->onAppResumed();
    EXPECT_TRUE(controller->stayTimer()->isActive());
}

TEST_F(EditChapterSaveTest, EarningsAndProgressEdges)
{
    controller->state.feePrice = 0;
    controller->state.chapterTargetQty = 0;
    controller->updateTextQty(1500, 10);
    EXPECT_EQ(controller->state.feeText(), u"-"_s);
    EXPECT_EQ(controller->state.progress(), 0);
    controller->state.feePrice = 20;
    controller->state.chapterTargetQty = 3000;
    controller->updateTextQty(1500, 10);
    EXPECT_EQ(controller->state.feeText(), u"¥30.00"_s);
    EXPECT_EQ(controller->state.progress(), 50);
}

} // namespace

namespace {

// Text put in by the program: the author's own replacement is work to store, sync's is not.
TEST_F(EditChapterSaveTest, SetTextStoresItLaterOnlyWhenItDoesNotComeFromSync)
{
    struct Row {
        const char* name;
        bool fromSync;
    };
    for (const Row& row : {Row{"nominal: from sync", true}, Row{"nominal: the author's replacement", false}}) {
        SCOPED_TRACE(row.name);
        const WriteChapterBox before = stored(id);
        const QString text = u"换过的正文"_s + QString::number(row.fromSync);
        controller->setText(text, row.fromSync);
        EXPECT_EQ(field.text(), text);
        EXPECT_EQ(controller->state.isDirty(), !row.fromSync);
        EXPECT_EQ(controller->contentSaveTimer()->isActive(), !row.fromSync);
        if (controller->contentSaveTimer()->isActive()) {
            EXPECT_EQ(controller->contentSaveTimer()->interval(), 1200);
            fire(controller->contentSaveTimer());
        }
        EXPECT_EQ(stored(id).content, row.fromSync ? before.content : text);
        EXPECT_EQ(stored(id).version, before.version + (row.fromSync ? 0 : 1));
        EXPECT_FALSE(controller->state.isDirty());
    }
}

// The save writes the chapter, the book and today's record together: a refused book write keeps
// the chapter as it was, not half saved.
TEST_F(EditChapterSaveTest, ARefusedBookWriteStoresNoPartOfTheSave)
{
    WriteBookBox row = *must(WriteBookDao::getBookById(book));
    row.lastOpenChapterId = 0;
    must(WriteBookDao::update(&row));
    const WriteChapterBox before = stored(id);
    field.type(u"新"_s);
    failWritesTo("WriteBookBox");
    fire(controller->contentSaveTimer());
    EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(stored(id).content, before.content);
    EXPECT_EQ(stored(id).version, before.version);
    EXPECT_EQ(must(WriteBookDao::getBookById(book))->lastOpenChapterId, 0);
}

TEST_F(EditChapterSaveTest, SavingAnOutlineItemLeavesTheBooksLastChapterAlone)
{
    const qint64 gang = ctx.nanoTime();
    must(WriteChapterDao::addChapter(book, -1, gang, 0, true, false, u"大纲"_s, u"设定"_s));
    ctx.advanceMillis(1);
    WriteBookBox row = *must(WriteBookDao::getBookById(book));
    row.lastOpenChapterId = id;
    must(WriteBookDao::update(&row));
    controller->changeChapter(gang);
    ASSERT_TRUE(controller->state.chapter->isGang);
    field.setSelection(2, 2);
    field.type(u"补"_s);
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(gang).content, u"设定补"_s);
    EXPECT_EQ(must(WriteBookDao::getBookById(book))->lastOpenChapterId, id);
}

// A snapshot takes the counts the editor keeps as the author types instead of counting the chapter
// again: after typing, a replaced stretch and a deletion they are still those of its text.
TEST_F(EditChapterSaveTest, ASnapshotsCountsAreThoseOfItsTextAfterEdits)
{
    field.setSelection(0, 2);
    field.type(u"夜色 ab12，"_s);
    field.setSelection(3, 5);
    field.type(u"😀"_s);
    field.setSelection(1, 2);
    field.type(QString());
    ctx.advanceMillis(60000);
    controller->addToHistoryIfNeeded();
    const auto history = must(WriteChapterHistoryDao::getAll(id));
    ASSERT_FALSE(history.isEmpty());
    const WriteChapterHistoryBox& snapshot = history.last();
    EXPECT_EQ(snapshot.content, field.text());
    EXPECT_EQ(snapshot.charCount, WriteTextCountUtil::charCount(snapshot.content));
    EXPECT_EQ(snapshot.textCount, WriteTextCountUtil::textCount(snapshot.content));
}

// The minute's snapshot of a chapter of a million characters or more is written on the store's
// own thread: it holds the text as it stood at the tick however the author types on, it is left
// out when equal to the newest and within the minute, and it pushes out the oldest at the history
// size in the same write. Writes aside land in order, so a later one landing shows what the
// earlier ones did.
TEST_F(EditChapterSaveTest, TheSnapshotOfALongChapterIsWrittenAsideWithTheTextOfItsTick)
{
    const QString longText(EditChapterController::kAsideSaveChars, u'字');
    const auto versions = [&] { return must(WriteChapterHistoryDao::getAll(id)); };
    const auto newestEndsWith = [&](const QString& end) {
        return QTest::qWaitFor([&] { return !versions().isEmpty() && versions().last().content.endsWith(end); },
                               30'000);
    };
    field.setSelection(0, int(field.value.size()));
    field.type(longText);
    ctx.advanceMillis(60000);
    controller->addToHistoryIfNeeded();
    field.type(u"后"_s);
    ASSERT_TRUE(newestEndsWith(u"字"_s));
    EXPECT_TRUE(versions().last().content == longText) << "the text at the tick, not the key after it";
    EXPECT_EQ(versions().last().charCount, WriteTextCountUtil::charCount(longText));

    // Within the minute nothing; a minute on, the same text as the newest is left out.
    controller->addToHistoryIfNeeded();
    field.setSelection(int(field.value.size()) - 1, int(field.value.size()));
    field.type(QString());
    ctx.advanceMillis(60000);
    controller->addToHistoryIfNeeded();
    field.type(u"新"_s);
    ctx.advanceMillis(60000);
    controller->addToHistoryIfNeeded();
    ASSERT_TRUE(newestEndsWith(u"新"_s));
    EXPECT_EQ(versions().size(), 2);

    // At the history size the oldest goes in the same write.
    ctx.historyMax = 2;
    field.type(u"再"_s);
    ctx.advanceMillis(60000);
    controller->addToHistoryIfNeeded();
    ASSERT_TRUE(newestEndsWith(u"新再"_s));
    const auto kept = versions();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.first().content.endsWith(u"新"_s)) << "the first snapshot was pushed out";
}

TEST_F(EditChapterSaveTest, LeavingStoresOneMoreSnapshotUnlessItEqualsTheNewest)
{
    struct Row {
        const char* name;
        bool typeAfterSnapshot;
        int added;
    };
    for (const Row& row : {Row{"nominal: typed since the snapshot", true, 1},
                           Row{"edge: nothing typed since the snapshot", false, 0}}) {
        SCOPED_TRACE(row.name);
        reopenIfClosed();
        field.setSelection(int(field.value.size()), int(field.value.size()));
        field.type(u"写"_s);
        ctx.advanceMillis(60000);
        controller->addToHistoryIfNeeded();
        const qsizetype before = must(WriteChapterHistoryDao::getAll(id)).size();
        if (row.typeAfterSnapshot)
            field.type(u"又"_s);
        controller->onBackPress();
        const auto history = must(WriteChapterHistoryDao::getAll(id));
        EXPECT_EQ(history.size(), before + row.added);
        EXPECT_EQ(history.last().content, stored(id).content);
        controller->dispose();
        controller.reset();
    }
}

// Leaving the window for another application stores what waits for its delay.
TEST_F(EditChapterSaveTest, DeactivatingTheWindowStoresThePendingTyping)
{
    field.type(u"走"_s);
    ASSERT_TRUE(controller->contentSaveTimer()->isActive());
    controller->onAppInactive();
    EXPECT_EQ(stored(id).content, u"正文走"_s);
    EXPECT_FALSE(controller->state.isDirty());
    EXPECT_FALSE(controller->contentSaveTimer()->isActive());
}

// The time in the editor stops counting when the application goes to the background; the editor
// closing while it is away (the window closed from the taskbar) adds none of the time away.
TEST_F(EditChapterSaveTest, ClosingWhileTheApplicationIsAwayAddsNoTimeAway)
{
    ctx.advanceMillis(5000);
    controller->onAppInactive();
    const qint64 atInactive = must(WriteDayRecordDao::getTodayBox()).writeDuration;
    ctx.advanceMillis(3'600'000);
    controller->dispose();
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).writeDuration, atInactive);
}

TEST_F(EditChapterSaveTest, ResumingTwiceWithoutAPauseKeepsTheRunningTime)
{
    const qint64 before = must(WriteDayRecordDao::getTodayBox()).writeDuration;
    ctx.advanceMillis(5000);
    controller->onAppResumed();
    ctx.advanceMillis(3000);
    controller->onAppInactive();
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).writeDuration - before, 8000);
}

} // namespace

namespace {

// Leaving by the author's own action when the store refuses the typing: the editor stays open with
// the text, rather than closing and losing it; once the store takes it, leaving goes ahead.
TEST_F(EditChapterSaveTest, BackWithARefusedSaveStaysInTheEditorInsteadOfLosingTheTyping)
{
    struct Row {
        const char* name;
        std::function<void(EditChapterController&)> leave;
    };
    const Row rows[] = {
        {"back", [](EditChapterController& c) { c.onBackPress(); }},
        {"closing the last book tab", [this](EditChapterController& c) { c.closeBook(book); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reopenIfClosed();
        const int closes = routeCloses;
        const QString before = stored(id).content;
        field.setSelection(int(field.value.size()), int(field.value.size()));
        const QString refused = u"拒"_s + QString::number(++n);
        field.type(refused);
        failWritesWhere("WriteChapterBox", "$ROW.content = '" + (before + refused).toUtf8() + "'");
        row.leave(*controller);
        EXPECT_EQ(routeCloses, closes) << "the editor stays";
        EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
        EXPECT_TRUE(controller->state.isDirty());
        EXPECT_EQ(field.text(), before + refused);
        EXPECT_TRUE(controller->stayTimer()->isActive()) << "the time in the editor goes on counting";
        ASSERT_EQ(controller->state.bookTabs.size(), 1) << "the book's tab stays too";

        field.type(u"好"_s);
        row.leave(*controller);
        EXPECT_EQ(routeCloses, closes + 1);
        EXPECT_EQ(stored(id).content, before + refused + u"好"_s);
        controller->dispose();
        controller.reset();
    }
}

} // namespace

namespace {

// Closing the current book's tab while another tab is open switches to that book; when the store
// refuses the typing the book stays open with its tab in its place, as it does for the last tab.
TEST_F(EditChapterSaveTest, ARefusedSaveClosingANonLastTabKeepsTheBookAndItsTab)
{
    const qint64 otherBook = addBook(u"别的书"_s);
    controller->changeToBook(otherBook);
    controller->changeToBook(book);
    ASSERT_EQ(controller->state.chapter->id, id);
    const auto tabIds = [&] {
        QList<qint64> ids;
        for (const BrowserTab& tab : controller->state.bookTabs)
            ids << tab.id;
        return ids;
    };
    ASSERT_EQ(tabIds(), (QList<qint64>{book, otherBook}));
    const QString before = stored(id).content;
    field.setSelection(int(field.value.size()), int(field.value.size()));
    field.type(u"拒"_s);
    failWritesWhere("WriteChapterBox", "$ROW.content = '" + (before + u"拒"_s).toUtf8() + "'");

    controller->closeBook(book);
    EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
    EXPECT_EQ(tabIds(), (QList<qint64>{book, otherBook})) << "the book keeps its tab, in its place";
    EXPECT_EQ(controller->state.currentBookId(), book);
    ASSERT_TRUE(controller->state.chapter.has_value());
    EXPECT_EQ(controller->state.chapter->id, id);
    EXPECT_TRUE(controller->state.isDirty());
    EXPECT_EQ(field.text(), before + u"拒"_s);

    field.type(u"好"_s);
    controller->closeBook(book);
    EXPECT_EQ(stored(id).content, before + u"拒好"_s);
    EXPECT_EQ(tabIds(), QList<qint64>{otherBook});
    EXPECT_EQ(controller->state.currentBookId(), otherBook);
    EXPECT_EQ(routeCloses, 0);
}

// Switching away from a chapter when the store refuses its typing: the chapter stays open with the
// text rather than being replaced by another one; once the store takes it, the switch goes ahead.
TEST_F(EditChapterSaveTest, ASwitchWithARefusedSaveKeepsTheChapterAndItsTyping)
{
    const qint64 other = addChapter(book, u"第2章"_s, u"二"_s);
    const qint64 otherBook = addBook(u"别的书"_s);
    struct Row {
        const char* name;
        std::function<void(EditChapterController&)> switchAway;
    };
    const Row rows[] = {
        {"another chapter", [&](EditChapterController& c) { c.changeChapter(other); }},
        {"closing its tag", [&](EditChapterController& c) { c.removeTag(id); }},
        {"another book", [&](EditChapterController& c) { c.changeToBook(otherBook); }},
        {"let go by the chapter tree", [&](EditChapterController& c) { c.letGo(id); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reopenIfClosed();
        if (controller->state.chapter->id != id)
            controller->changeChapter(id);
        const QString before = stored(id).content;
        field.setSelection(int(field.value.size()), int(field.value.size()));
        const QString refused = u"拒"_s + QString::number(++n);
        field.type(refused);
        failWritesWhere("WriteChapterBox", "$ROW.content = '" + (before + refused).toUtf8() + "'");
        row.switchAway(*controller);
        EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
        ASSERT_TRUE(controller->state.chapter.has_value());
        EXPECT_EQ(controller->state.chapter->id, id) << "the chapter stays open";
        EXPECT_EQ(controller->state.currentBookId(), book);
        EXPECT_TRUE(controller->state.isDirty());
        EXPECT_EQ(field.text(), before + refused);

        field.type(u"好"_s);
        row.switchAway(*controller);
        EXPECT_EQ(stored(id).content, before + refused + u"好"_s);
        EXPECT_NE(controller->state.chapter ? controller->state.chapter->id : 0, id) << "the switch went ahead";
        controller->dispose();
        controller.reset();
    }
}

// A chapter deleted for good while it was open, with typing pending, as the editor is left: the
// chapter is not brought back, the author is told, and leaving goes ahead.
TEST_F(EditChapterSaveTest, LeavingAChapterDeletedForGoodDoesNotRecreateIt)
{
    struct Row {
        const char* name;
        std::function<void(EditChapterController&)> leave;
        int closes;
    };
    const Row rows[] = {
        {"back", [](EditChapterController& c) { c.onBackPress(); }, 1},
        {"the controller closed", [](EditChapterController& c) { c.dispose(); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (controller)
            controller->dispose();
        controller.reset();
        id = addChapter(book, u"第2章"_s, u"正文"_s);
        reopenIfClosed();
        const int closes = routeCloses;
        field.setSelection(2, 2);
        field.type(u"新"_s);
        must(WriteChapterDao::deleteChapter(id));
        row.leave(*controller);
        EXPECT_FALSE(must(WriteChapterDao::exist(id)));
        EXPECT_EQ(lastToastText(), u"本章已被彻底删除，未保存"_s);
        EXPECT_EQ(routeCloses, closes + row.closes);
        controller->dispose();
        controller.reset();
    }
}

} // namespace
