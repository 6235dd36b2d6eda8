// The whole-book find and replace dialog on a real store: its state and steps with callbacks that
// store as an editor with no open pane would, and the dialog itself clicked offscreen.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog.h"
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog_state.h"
#include "app/widgets/vn_search_highlight_view.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "tests/app/database/db_manager/dao_test_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QKeyEvent>
#include <QListView>

namespace {

using State = FullBookSearchDialogState;

class FullBookSearchTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        bookId = must(WriteBookDao::importBook(u"猫书"_s, 0));
        juanId = must(WriteJuanDao::addJuan(bookId, u"第1卷"_s));
    }

    qint64 addChapter(const QString& name, const QString& content)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, name, content, next++));
        return id;
    }
    WriteChapterBox stored(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }

    // What an editor with no open pane does with each callback: the record takes the new text and
    // is stored with a version step.
    State::Callbacks storeCallbacks()
    {
        auto keep = [this](WriteChapterBox& record, const QString& text) {
            record.content = text;
            must(WriteChapterDao::update(&record));
            ++writes;
        };
        State::Callbacks callbacks;
        callbacks.openChapter = [this](qint64 id) { opened.append(id); };
        callbacks.replaceOne = [keep](WriteChapterBox& record, int start, int end, const QString& replacement) {
            keep(record, QString(record.content).replace(start, end - start, replacement));
        };
        callbacks.replaceInChapter = [keep](WriteChapterBox& record, const QString& find, const QString& replacement) {
            keep(record, QString(record.content).replace(find, replacement));
        };
        callbacks.replaceInBook = [](QList<WriteChapterBox>& records, const QString& find, const QString& replacement) {
            QList<qint64> ids;
            for (const WriteChapterBox& record : records)
                ids.append(record.id);
            must(WriteChapterDao::replaceInTexts(ids, find, replacement));
        };
        callbacks.setText = keep;
        return callbacks;
    }

    qint64 bookId = 0;
    qint64 juanId = 0;
    qint64 next = 0;
    int writes = 0;
    QList<qint64> opened;
};

TEST_F(FullBookSearchTest, ThreeReplacementsUndoneOneByOneEachPuttingBackItsIndex)
{
    const qint64 id = addChapter(u"第一章"_s, u"猫猫猫"_s);
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"猫"_s));
    ASSERT_EQ(s.hits.size(), 1);
    EXPECT_EQ(s.selected, 0) << "the first hit is selected";
    EXPECT_EQ(s.matchCount.value(), 3);
    EXPECT_EQ(s.currentMatch, (MatchInfo{0, 0, 1}));
    s.replacement = u"狗"_s;

    must(s.replaceOne());
    EXPECT_EQ(stored(id).content, u"狗猫猫"_s);
    s.next();
    EXPECT_EQ(s.currentIndex.value(), 1);
    must(s.replaceOne());
    EXPECT_EQ(stored(id).content, u"狗猫狗"_s);
    EXPECT_EQ(s.currentIndex.value(), 0) << "index 1 of one match is out of range";
    must(s.replaceOne());
    EXPECT_EQ(stored(id).content, u"狗狗狗"_s);
    EXPECT_EQ(s.hits[0].content, u"狗狗狗"_s) << "the dialog shows the record the callback wrote";
    EXPECT_EQ(s.matchCount.value(), 0);
    EXPECT_EQ(s.hits.size(), 1) << "the list is not searched again";

    const struct {
        QString text;
        int index;
    } undone[] = {{u"狗猫狗"_s, 0}, {u"狗猫猫"_s, 1}, {u"猫猫猫"_s, 0}};
    for (const auto& step : undone) {
        SCOPED_TRACE(step.text.toStdString());
        EXPECT_EQ(s.undo(), QString());
        EXPECT_EQ(stored(id).content, step.text);
        EXPECT_EQ(s.currentIndex.value(), step.index);
    }
    EXPECT_EQ(s.undo(), u"已无可撤销内容"_s);
    EXPECT_EQ(stored(id).content, u"猫猫猫"_s);
}

TEST_F(FullBookSearchTest, AnotherLetterCaseIsFoundAndMarkedButOnlyTheSingleReplacementTakesIt)
{
    const qint64 id = addChapter(u"第一章"_s, u"Cat and CAT"_s);
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"cat"_s));
    ASSERT_EQ(s.hits.size(), 1) << "the search ignores case";
    EXPECT_EQ(s.matchCount.value(), 2) << "the viewer marks both";
    s.replacement = u"dog"_s;

    must(s.replaceChapter());
    EXPECT_EQ(stored(id).content, u"Cat and CAT"_s) << "整章 replaces exact occurrences only";
    EXPECT_EQ(s.undoStack.size(), 1) << "and still pushes an action";

    s.next();
    must(s.replaceOne());
    EXPECT_EQ(stored(id).content, u"Cat and dog"_s) << "替换 takes the marked range whatever its case";

    s.select(0);
    EXPECT_TRUE(s.undoStack.isEmpty()) << "selecting a hit empties the stack";
    EXPECT_EQ(s.undo(), u"已无可撤销内容"_s);
}

TEST_F(FullBookSearchTest, NextAndPreviousWrapAndStandStillWithoutMatches)
{
    addChapter(u"第一章"_s, u"夜，夜，夜。"_s);
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"夜"_s));
    ASSERT_EQ(s.matchCount.value(), 3);
    s.previous();
    EXPECT_EQ(s.currentIndex.value(), 2) << "previous on the first goes to the last";
    s.next();
    EXPECT_EQ(s.currentIndex.value(), 0) << "next on the last goes to the first";
    s.next();
    EXPECT_EQ(s.currentIndex.value(), 1);
    EXPECT_EQ(s.currentMatch, (MatchInfo{1, 2, 3}));

    must(s.refreshData(u"昼"_s));
    EXPECT_EQ(s.selected, -1);
    s.next();
    s.previous();
    EXPECT_EQ(s.currentIndex.value(), 0);
}

TEST_F(FullBookSearchTest, TheWholeBookReplacementWritesEachChangedChapterOnceAndSearchesAgain)
{
    const qint64 first = addChapter(u"第一章"_s, u"风起，风停"_s);
    const qint64 second = addChapter(u"第二章"_s, u"大风"_s);
    const qint64 calm = addChapter(u"第三章"_s, u"无事"_s);
    const qint64 calmVersion = stored(calm).version;
    const qint64 firstVersion = stored(first).version;
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"风"_s));
    ASSERT_EQ(s.hits.size(), 2);
    s.replacement = u"雨"_s;
    must(s.replaceOne());
    ASSERT_EQ(s.undoStack.size(), 1);
    EXPECT_EQ(s.replaceBookMessage(), u"全书替换【不可撤销】，确认将当前作品的 “风” 都替换成 “雨” 吗？"_s);

    const int stampsBefore = ctx.editStamps;
    must(s.replaceBook());
    EXPECT_EQ(stored(first).content, u"雨起，雨停"_s);
    EXPECT_EQ(stored(second).content, u"大雨"_s);
    EXPECT_EQ(stored(first).version, firstVersion + 2) << "one step for 替换 and one for 全书";
    EXPECT_EQ(stored(calm).version, calmVersion) << "an unchanged chapter is not written";
    EXPECT_EQ(ctx.editStamps, stampsBefore + 1) << "the edit time is stamped once";
    EXPECT_TRUE(s.hits.isEmpty()) << "searched again";
    EXPECT_TRUE(s.undoStack.isEmpty());
}

TEST_F(FullBookSearchTest, TheWholeBookReplacementWorksOnTheStoredTextNotTheDialogsCopy)
{
    const qint64 id = addChapter(u"第一章"_s, u"风起"_s);
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"风"_s));
    WriteChapterBox changed = stored(id);
    changed.content = u"后来写的风和雪"_s;
    must(WriteChapterDao::update(&changed));
    s.replacement = u"雨"_s;
    must(s.replaceBook());
    EXPECT_EQ(stored(id).content, u"后来写的雨和雪"_s);
}

TEST_F(FullBookSearchTest, ASingleReplacementAfterTheTextChangedUnderTheDialogUsesTheTextAtTheTap)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    const qint64 id = addChapter(u"第一章"_s, u"猫A猫B"_s);
    State s(bookId, storeCallbacks());
    must(s.refreshData(u"猫"_s));
    s.next();
    ASSERT_EQ(s.currentMatch, (MatchInfo{1, 2, 3}));
    s.replacement = u"狗"_s;

    // Typed in the editor meanwhile: the second match now stands elsewhere.
    WriteChapterBox changed = stored(id);
    changed.content = u"新的猫，还有猫"_s;
    must(WriteChapterDao::update(&changed));
    const int flushes = editor.flushes;
    must(s.replaceOne());
    EXPECT_GT(editor.flushes, flushes) << "what the panes show is stored before the read";
    EXPECT_EQ(stored(id).content, u"新的猫，还有狗"_s);
    ASSERT_EQ(s.undo(), QString());
    EXPECT_EQ(stored(id).content, u"新的猫，还有猫"_s) << "undo gives back the text at the tap";

    // Now the text has a single match and the index points past it: nothing changes or is pushed.
    s.currentIndex.set(1);
    changed = stored(id);
    changed.content = u"只剩一只猫"_s;
    must(WriteChapterDao::update(&changed));
    const int written = writes;
    must(s.replaceOne());
    EXPECT_EQ(stored(id).content, u"只剩一只猫"_s);
    EXPECT_EQ(writes, written);
    EXPECT_TRUE(s.undoStack.isEmpty());
    EXPECT_EQ(s.hits[0].content, u"只剩一只猫"_s) << "the dialog shows the text as it is now";
}

TEST_F(FullBookSearchTest, KeywordsAreLiteralText)
{
    addChapter(u"折扣"_s, u"打折50%了"_s);
    addChapter(u"路径"_s, u"C:\\书(草稿)_1"_s);
    addChapter(u"普通"_s, u"什么也没有"_s);
    const struct {
        QString keyword;
        QStringList names;
    } rows[] = {
        {u"%"_s, {u"折扣"_s}},
        {u"_"_s, {u"路径"_s}},
        {u"("_s, {u"路径"_s}},
        {u"\\"_s, {u"路径"_s}},
        {u"50%"_s, {u"折扣"_s}},
        {u".*"_s, {}},
    };
    State s(bookId, storeCallbacks());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword.toStdString());
        must(s.refreshData(row.keyword));
        EXPECT_EQ(texts(s.hits, &WriteChapterBox::name), row.names);
        if (!s.hits.isEmpty())
            EXPECT_EQ(s.matchCount.value(), 1);
    }
}

TEST_F(FullBookSearchTest, TheDialogsButtonsReplaceUndoAndOpenAndItsScreenIsPictured)
{
    const qint64 id = addChapter(u"第一章 猫来了"_s, u"　　猫猫猫。院子里来了一只猫，又来了一只猫。"_s);
    addChapter(u"第二章 狗"_s, u"　　狗追着猫跑。"_s);
    FullBookSearchDialog::show(bookId, storeCallbacks());
    auto* dialog = host->findChild<FullBookSearchDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->listEmptyView()->textLabel()->text(), u"顶部搜索关键词"_s);
    EXPECT_EQ(dialog->viewerEmptyView()->textLabel()->text(), u"左上角搜索关键词"_s);
    EXPECT_FALSE(dialog->replaceRow()->isVisible()) << "no replace row without a keyword";

    // Typed as a key that carries the character (an input method's commit would do the same).
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, u"猫"_s);
    QCoreApplication::sendEvent(dialog->keywordField()->editor(), &typed);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().hits.size() == 2; }, 3000)) << dialog->state().hits.size();
    EXPECT_TRUE(dialog->replaceRow()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return dialog->counter()->text() == u"1/5"_s; })) << dialog->counter()->text().toStdString();
    dialog->replacementField()->controller()->setText(u"狗"_s);
    tap(dialog->nextButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->counter()->text() == u"2/5"_s; })) << dialog->counter()->text().toStdString();
    tap(dialog->replaceButton());
    EXPECT_EQ(stored(id).content, u"　　猫狗猫。院子里来了一只猫，又来了一只猫。"_s);
    tap(dialog->undoButton());
    EXPECT_EQ(stored(id).content, u"　　猫猫猫。院子里来了一只猫，又来了一只猫。"_s);
    tap(dialog->undoButton());
    ASSERT_TRUE(waitUntil([&] { return lastToastText() == u"已无可撤销内容"_s; })) << lastToastText().toStdString();

    const QString shot = QDir::temp().filePath(u"full_book_search_dialog.png"_s);
    ASSERT_TRUE(host->grab().save(shot));

    // The second hit, then "打开章节" closes the dialog after naming the chapter.
    QListView* list = dialog->hitList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(dialog->state().selected, 1);
    EXPECT_EQ(dialog->chapterName()->text(), u"第二章 狗"_s);
    const qint64 secondId = dialog->state().hits[1].id;
    tap(dialog->openButton());
    EXPECT_EQ(opened, QList<qint64>{secondId});
    ASSERT_TRUE(waitUntil([&] { return !host->findChild<FullBookSearchDialog*>(); }));
}

TEST_F(FullBookSearchTest, TheWholeBookButtonAsksFirstAndCancellingChangesNothing)
{
    const qint64 id = addChapter(u"第一章"_s, u"猫"_s);
    FullBookSearchDialog::show(bookId, storeCallbacks());
    auto* dialog = host->findChild<FullBookSearchDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->search(u"猫"_s);
    dialog->replacementField()->controller()->setText(u"狗"_s);
    tap(dialog->bookButton());
    RvModalRoute* confirm = overlay->topRoute();
    ASSERT_NE(confirm, nullptr);
    confirm->close();
    EXPECT_EQ(stored(id).content, u"猫"_s);
    EXPECT_EQ(dialog->state().hits.size(), 1);
}

} // namespace
