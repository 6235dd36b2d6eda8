// The chapter and outline lists of the recycle bin on a real store: loading and search, restores
// through recording pickers (with the editor's lists or the detail page after them), purges, and
// a restore undone whole when its last step fails.
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_list.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_view.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "recycle_bin_test_support.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using platform::state::Registry;

// Works the recycle bin's two lists from the controller up to the view, on a store with its own
// test clock. A test trashes records, loads or searches them, then restores or purges one by
// answering the choosers and dialogs that the controller opens. Results are read back from the
// store, from the reload count, and from the toast and the top route. The order in which records
// are trashed is the reverse of the order in which the lists show them, and many expectations rest
// on that.
class ChapterTrashTest : public RecycleBinStoreTest {
protected:
    // A controller that counts the reloads it asks for.
    std::unique_ptr<ChapterTrashController> list(bool isGang, bool fromEdit)
    {
        // The first flag picks the outline items instead of the chapters; the second decides what
        // follows a restore, the editor's lists or the book's detail page.
        auto c = std::make_unique<ChapterTrashController>(isGang, fromEdit);
        QObject::connect(c.get(), &ChapterTrashController::reloadWanted, [this] { ++reloads; });
        return c;
    }
    QStringList rowNames(const ChapterTrashController& c)
    {
        QStringList out;
        for (const ChapterTrashRow& row : c.rows())
            out << row.name;
        return out;
    }
    int reloads = 0;
};

TEST_F(ChapterTrashTest, ListsItsKindNewestTrashedFirstAndSearchesNameAndTextIgnoringCase)
{
    // The first matches "alpha" by its name, the second by its text. The third is an outline item
    // and the fourth is not trashed, so neither may appear among the chapters although both
    // contain the word.
    trashedChapter(u"Alpha 开端"_s, u"风起"_s);
    trashedChapter(u"第二章"_s, u"他说 ALPHA 来了"_s);
    trashedChapter(u"大纲甲"_s, u"alpha 设定"_s, true);
    liveChapter(u"alpha 在写"_s, u"正文"_s);
    auto chapters = list(false, false);

    struct Row {
        const char* name;
        QString text;
        QStringList expected;
    };
    const Row rows[] = {
        {"empty text: every trashed chapter, newest first", QString(), {u"第二章"_s, u"Alpha 开端"_s}},
        {"name or text, letter case ignored", u"aLpHa"_s, {u"第二章"_s, u"Alpha 开端"_s}},
        {"text only", u"来了"_s, {u"第二章"_s}},
        {"nothing matches", u"无此字"_s, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // load has the rows ready when it returns; search below delivers them later through
        // rowsChanged. Both must give the same answer.
        chapters->load(row.text);
        EXPECT_EQ(rowNames(*chapters), row.expected) << "read here";
        // Leaves only 第二章 in the list, so that rows left over from the first load cannot pass for
        // the search's result in the rows that expect something else.
        chapters->load(u"第"_s);
        // Made after the load, so the signal waited for is the search's own.
        QSignalSpy changed(chapters.get(), &ChapterTrashController::rowsChanged);
        chapters->search(row.text);
        ASSERT_TRUE(changed.wait(15000));
        EXPECT_EQ(rowNames(*chapters), row.expected) << "read on the store's reading thread";
    }
    auto outline = list(true, false);
    outline->load(QString());
    EXPECT_EQ(rowNames(*outline), QStringList{u"大纲甲"_s});
}

// The author types on while a search runs, or the list reloads after a restore: the rows shown
// are always those of the newest load or search, never an older answer arriving late.
TEST_F(ChapterTrashTest, aSearchOvertakenByANewerLoadOrSearchIsNeverShown)
{
    trashedChapter(u"第一章 城门"_s, u"天色将明"_s);
    trashedChapter(u"第二章 夜行"_s, u"他在门外等了一夜"_s);
    auto chapters = list(false, false);
    QSignalSpy changed(chapters.get(), &ChapterTrashController::rowsChanged);

    chapters->search(u"城门"_s);
    // Overtakes the search before its answer can be delivered: no event loop runs between the two
    // calls.
    chapters->load(QString());
    EXPECT_EQ(rowNames(*chapters), (QStringList{u"第二章 夜行"_s, u"第一章 城门"_s}));
    // Runs the event loop, so that an answer still under way would arrive now and show itself.
    QTest::qWait(100);
    EXPECT_EQ(rowNames(*chapters), (QStringList{u"第二章 夜行"_s, u"第一章 城门"_s})) << "the older search came late";

    changed.clear();
    chapters->search(u"城门"_s);
    chapters->search(u"夜"_s);
    ASSERT_TRUE(changed.wait(15000));
    QTest::qWait(100);
    EXPECT_EQ(rowNames(*chapters), QStringList{u"第二章 夜行"_s});
    // The overtaken search must not even signal; showing its rows for a moment and then replacing
    // them would count 2.
    EXPECT_EQ(changed.size(), 1) << "only the newest search is shown";
}

TEST_F(ChapterTrashTest, ARowShowsThePreviewTheCountAsChosenAndWhenItWasTrashed)
{
    // Longer than a preview: the preview stops at 200 characters while the count covers all 250.
    const QString content = QString(250, u'字');
    const qint64 id = trashedChapter(u"长章"_s, content);
    // Moves the clock on, so the row speaks of a moment in the past and not of now.
    ctx.advanceMillis(5 * 60 * 1000);
    auto chapters = list(false, false);
    chapters->load(QString());
    ASSERT_EQ(chapters->rows().size(), 1);
    const ChapterTrashRow& row = chapters->rows().first();
    EXPECT_EQ(row.id, id);
    // The preview is not taken from the loaded row but read by id, since load leaves it to whoever
    // shows the row.
    EXPECT_EQ(chapters->readPreviews({id}).value(id), QString(200, u'字'));
    EXPECT_EQ(row.count, u"250字"_s);
    EXPECT_TRUE(row.timeText().endsWith(u" 加入废纸篓"_s)) << row.timeText().toStdString();
    EXPECT_EQ(row.timeText(), Tools::getFriendlyTimeSpanByNow(chapter(id)->deleteTime) + u" 加入废纸篓"_s);
}

TEST_F(ChapterTrashTest, PreviewsAreReadAStretchOfRowsAtATimeAsTheListAsksForThem)
{
    // More rows than two stretches; the newest trashed come first.
    const int count = 2 * ChapterTrashModel::kPreviewStretch + 5;
    QList<qint64> ids;
    // Prepending puts the ids in the order of the rows, newest first, so that slices of ids can be
    // compared with the stretches asked for.
    for (int i = 0; i < count; ++i)
        ids.prepend(trashedChapter(u"第%1章"_s.arg(i), u"正文%1"_s.arg(i)));
    auto chapters = list(false, false);
    chapters->load(QString());
    ASSERT_EQ(chapters->rows().size(), count);

    ChapterTrashModel model;
    QList<QList<qint64>> asked;
    // Notes each stretch before answering it; the size of asked is thus the number of reads of the
    // store.
    model.setPreviewReader([&](const QList<qint64>& stretch) {
        asked.append(stretch);
        return chapters->readPreviews(stretch);
    });
    model.setRows(chapters->rows());
    const auto previewAt = [&](int row) {
        // Asking for a row's data is what triggers the read of its stretch when that has not been
        // read yet.
        return model.data(model.index(row), ChapterTrashModel::RowRole).value<ChapterTrashRow>().preview;
    };
    struct Ask {
        const char* what;
        int row;
        int stretchesRead; // after the ask
    };
    // The counts add up over the asks, and the last stretch is asked for before the middle one:
    // stretches are read on demand and not in sequence.
    const Ask asks[] = {
        {"the first row reads its stretch", 0, 1},
        {"another row of it reads nothing more", ChapterTrashModel::kPreviewStretch - 1, 1},
        {"the last row reads the short last stretch", count - 1, 2},
        {"the first row again reads nothing", 0, 2},
        {"a row of the middle stretch reads it", ChapterTrashModel::kPreviewStretch, 3},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.what);
        // Turns a row into the number in the chapter's text: row 0 is the chapter trashed last,
        // number count - 1, and the last row is number 0.
        const qsizetype i = count - 1 - ask.row; // ids were listed oldest first
        EXPECT_EQ(previewAt(ask.row), u"正文%1"_s.arg(i));
        EXPECT_EQ(asked.size(), ask.stretchesRead);
    }
    EXPECT_EQ(asked.at(0), ids.mid(0, ChapterTrashModel::kPreviewStretch));
    // Stretches start at multiples of kPreviewStretch, not at the row asked for: asking for the
    // last row reads from 2 * kPreviewStretch on, 5 ids in all.
    EXPECT_EQ(asked.at(1), ids.mid(2 * ChapterTrashModel::kPreviewStretch));

    // New rows (a reload) are read afresh.
    model.setRows(chapters->rows());
    EXPECT_EQ(previewAt(0), u"正文%1"_s.arg(count - 1));
    // Three reads from before and one more: setRows forgets the previews even when the rows are
    // the same.
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(ChapterTrashTest, AChapterIsRestoredIntoTheChosenVolumeWithItsHistory)
{
    // The final 2 is the number of history versions, counted again after the restore.
    const qint64 id = trashedChapter(u"第三章"_s, u"正文"_s, false, bookA, 2);
    // A copy from before the restore, to tell the fields that must change from those that must
    // stay.
    const WriteChapterBox before = *chapter(id);
    auto c = list(false, false);
    c->restoreTo(id);
    chooseBook(bookB);
    ASSERT_EQ(topArguments().value(RouteMap::argBookId).toLongLong(), bookB) << "the chosen book's volumes";
    chooseJuan(juanB);

    const WriteChapterBox after = *chapter(id);
    EXPECT_FALSE(after.isDelete);
    EXPECT_EQ(after.deleteTime, 0);
    EXPECT_EQ(after.bookId, bookB);
    EXPECT_EQ(after.juanId, juanB);
    EXPECT_EQ(after.pid, 0);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.sortIndex, before.sortIndex);
    // A restore counts as one change of the record, though it clears the trash mark and sets both
    // book and volume.
    EXPECT_EQ(after.version, before.version + 1);
    // The history carries a book id of its own, so it has to move along; otherwise the versions
    // would still name the old book.
    for (const WriteChapterHistoryBox& version : must(WriteChapterHistoryDao::getAll(id)))
        EXPECT_EQ(version.bookId, bookB);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(id)).size(), 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(toastText(), u"恢复成功！"_s);
    EXPECT_EQ(topRoute(), RouteMap::bookDetail) << "opened from the services home: the book's detail page";
    EXPECT_EQ(topArguments().value(RouteMap::argBookId).toLongLong(), bookB);
    EXPECT_FALSE(topArguments().value(RouteMap::argIsGang).toBool());
}

TEST_F(ChapterTrashTest, AnOutlineItemIsRestoredToTheTopOfTheChosenBooksOutline)
{
    const qint64 parent = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookA, -1, parent, 0, true, true, u"人物"_s, QString()));
    // The ids are read from the test clock, so it is moved on between parent and child to keep
    // them apart.
    ctx.advanceMillis(1);
    const qint64 id = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookA, -1, id, parent, true, false, u"主角"_s, u"设定"_s));
    ctx.advanceMillis(1000);
    // Only the child is trashed; its parent stays in bookA.
    must(WriteChapterDao::moveToTrash(id));

    auto c = list(true, false);
    c->restoreTo(id);
    // The book is the only question for an outline item; no volume chooser follows.
    chooseBook(bookB);
    const WriteChapterBox after = *chapter(id);
    EXPECT_FALSE(after.isDelete);
    EXPECT_EQ(after.bookId, bookB);
    // The old parent belongs to another book, so the item must let go of it and stand at the top
    // level.
    EXPECT_EQ(after.pid, 0);
    EXPECT_EQ(after.juanId, -1) << "an outline item keeps its volume id";
    EXPECT_EQ(topRoute(), RouteMap::bookDetail);
    EXPECT_TRUE(topArguments().value(RouteMap::argIsGang).toBool()) << "on the outline tab";
}

TEST_F(ChapterTrashTest, BackingOutOfAChooserLeavesTheRecordInTheBin)
{
    const qint64 id = trashedChapter(u"留在废纸篓"_s, u"正文"_s);
    // A snapshot of all records, so a half-made change to any field would show, not just a lost
    // trash mark.
    const auto rowsBefore = allRows<WriteChapterBox>();
    struct Row {
        const char* name;
        bool answerBook;
    };
    for (const Row& row : {Row{"no book", false}, Row{"a book, no volume", true}}) {
        SCOPED_TRACE(row.name);
        auto c = list(false, false);
        c->restoreTo(id);
        if (row.answerBook) {
            chooseBook(bookB);
            // No value stands for backing out. The book has been chosen by then, but nothing may
            // be written before the volume is known too.
            chooseJuan(std::nullopt);
        } else {
            chooseBook(std::nullopt);
        }
        EXPECT_EQ(allRows<WriteChapterBox>(), rowsBefore);
        EXPECT_EQ(reloads, 0);
        EXPECT_EQ(navigator->depth(), 1);
    }
}

TEST_F(ChapterTrashTest, ABookAndVolumeGoneMeanwhileAreNoObstacle)
{
    const qint64 id = trashedChapter(u"孤章"_s, u"正文"_s);
    WriteChapterBox orphan = *chapter(id);
    orphan.bookId = 987654;
    orphan.juanId = 123456;
    // Written straight to the box, so the record names a book and a volume that the test never
    // created.
    must(box<WriteChapterBox>().put(orphan));
    auto c = list(false, false);
    c->load(QString());
    // The row is listed although its book cannot be looked up.
    EXPECT_EQ(rowNames(*c), QStringList{u"孤章"_s});
    c->restoreTo(id);
    chooseBook(bookA);
    chooseJuan(juanA);
    EXPECT_EQ(chapter(id)->bookId, bookA);
    EXPECT_EQ(chapter(id)->juanId, juanA);
}

TEST_F(ChapterTrashTest, FromTheEditorARestoreRefreshesTheEditorsListInsteadOfOpeningTheBook)
{
    // The restore finds the editor's controllers through the registry. Both are set to bookB, the
    // book restored into, so their reloaded lists must contain the records.
    auto* tree = Registry::instance().put(new BookMenuController);
    tree->bookId = bookB;
    auto* gang = Registry::instance().put(new BookGangController);
    gang->bookId = bookB;
    const qint64 chapterId = trashedChapter(u"回来的章"_s, u"正文"_s);
    const qint64 itemId = trashedChapter(u"回来的大纲"_s, u"设定"_s, true);

    auto chapters = list(false, true);
    chapters->restoreTo(chapterId);
    chooseBook(bookB);
    chooseJuan(juanB);
    // The chapter may sit in any volume of the tree, and a volume's chapter list is optional, so
    // one without a list counts as empty.
    bool inTree = false;
    for (const WriteJuanBox& juan : tree->state.juanList)
        for (const WriteChapterBox& row : juan.chapters.value_or(QList<WriteChapterBox>()))
            inTree = inTree || row.id == chapterId;
    EXPECT_TRUE(inTree) << "the editor's chapter tree reloaded";

    auto outline = list(true, true);
    outline->restoreTo(itemId);
    chooseBook(bookB);
    EXPECT_TRUE(texts(gang->state.list, &WriteChapterBox::name).contains(u"回来的大纲"_s))
        << "the editor's outline list reloaded";
    EXPECT_EQ(navigator->depth(), 1) << "no detail page from the editor";
    EXPECT_EQ(toastText(), u"恢复成功！"_s);
}

TEST_F(ChapterTrashTest, aRestoreWhoseHistoryMoveFailsLeavesTheRecordInTheBin)
{
    const qint64 id = trashedChapter(u"半途"_s, u"正文"_s, false, bookA, 2);
    const auto chaptersBefore = allRows<WriteChapterBox>();
    const auto historyBefore = allRows<WriteChapterHistoryBox>();
    // Only writes to the history fail, so the chapter's own save has already gone through when the
    // error comes; both must belong to one transaction for it to be undone.
    failWritesTo("WriteChapterHistoryBox");
    auto c = list(false, false);
    c->restoreTo(id);
    chooseBook(bookB);
    chooseJuan(juanB);
    EXPECT_EQ(allRows<WriteChapterBox>(), chaptersBefore) << "the record's own save is rolled back";
    EXPECT_EQ(allRows<WriteChapterHistoryBox>(), historyBefore);
    EXPECT_EQ(toastText(), u"操作失败，请重试"_s);
    // The list is reloaded after a failure too, so it shows what the store really holds.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(ChapterTrashTest, APurgeAsksThenRemovesTheRecordWithItsHistoryAndADeleteRecord)
{
    struct Row {
        const char* name;
        bool isGang;
        QString title;
        QString message;
    };
    const Row rows[] = {
        {"chapter", false, u"删除章节"_s, u"确定 永久删除 该章节么？(不可撤回)"_s},
        {"outline item", true, u"删除大纲"_s, u"确定 永久删除 该大纲么？(不可撤回)"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counter belongs to the fixture and would carry the first row's reload into the
        // second.
        reloads = 0;
        const qint64 id = trashedChapter(u"要删的"_s, u"正文"_s, row.isGang, bookA, 1);
        auto c = list(row.isGang, false);
        // Only opens the question; the record is untouched until it is answered.
        c->deleteForever(id);
        EXPECT_TRUE(dialogTexts().contains(row.title));
        EXPECT_TRUE(dialogTexts().contains(row.message));
        answer(false);
        EXPECT_TRUE(chapter(id).has_value()) << "cancel keeps it";
        EXPECT_EQ(reloads, 0);

        // The cancelled question is spent, so the purge has to be asked for again.
        c->deleteForever(id);
        answer(true);
        EXPECT_FALSE(chapter(id).has_value());
        EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(id)).isEmpty());
        // The purge leaves exactly one delete record under the id, although the chapter and its
        // history are gone.
        EXPECT_EQ(deleteRecordsFor(id), 1);
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(toastText(), u"已删除"_s);
    }
}

TEST_F(ChapterTrashTest, TheViewShowsCardsOrTheEmptyViewAndOffersTheRowMenu)
{
    trashedChapter(u"第一章 起"_s, u"　　天色将明，城门未开。\n　　他在门外等了一夜。"_s);
    ChapterTrashView view(false, false);
    view.resize(640, 480);
    // An empty text lists everything that is in the bin.
    view.setQuery({QString(), 1});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.list()->rowModel()->rowCount(), 1);
    EXPECT_TRUE(view.list()->isVisible());
    // The menu is built for a row number; the view without rows below answers the same number with
    // an empty menu instead of failing.
    const QList<RightPopMenuData> menu = view.rowMenu(0);
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(0).title, u"恢复到分卷..."_s);
    EXPECT_EQ(menu.at(1).title, u"永久删除"_s);
    EXPECT_EQ(ChapterTrashView(true, false).rowMenu(0).size(), 0) << "no rows, no menu";

    view.setQuery({u"无此字"_s, 2});
    // The old card may still be showing when setQuery returns, so the empty view is waited for and
    // not checked at once.
    EXPECT_TRUE(waitUntil([&] { return view.emptyView()->isVisible(); })) << "the search is read aside";
}

} // namespace
