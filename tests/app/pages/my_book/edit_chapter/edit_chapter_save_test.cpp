// The editor's saves: the debounced write, the caret-only write, history snapshots, compositions,
// a store that refuses, and a chapter deleted for good while it was open.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"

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
        if (!controller) {
            field = FakeEditChapterField();
            openChapter(id);
            settle();
        }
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
