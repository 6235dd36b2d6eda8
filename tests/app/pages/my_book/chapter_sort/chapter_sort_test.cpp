/*
 * Tests reordering and renumbering the chapters of a volume and the volumes of a book, from the
 * controllers up to the dragged rows on the pages. The fixture makes one book with one volume; a
 * test adds rows through the DAOs, starts a controller or page that lists them, and compares list
 * and store after each write. A chapter drop is written asynchronously and answered by
 * orderStored, so the tests wait for that signal or poll the store. The last part checks
 * separately that a row's preview line count agrees with its layout.
 */
#include "app/pages/my_book/chapter_sort/chapter_sort_controller.h"
#include "support/wait_until.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"
#include "app/pages/my_book/chapter_sort/juan_sort_controller.h"
#include "app/pages/my_book/chapter_sort/juan_sort_page.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "app/pages/my_book/chapter_sort/sort_row_delegate.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/router/route_map.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "platform/state/registry.h"
#include "support/fake_open_chapter_panes.h"
#include "support/overlay_fixture.h"
#include "lumenkit/utils/toast_util.h"

#include <QSignalSpy>

namespace {

using Pane = OpenChapterPanes::Pane;

// Presses the row's handle, moves the pointer over the top of the first row in steps, releases.
void dragToTop(RvDragListView* list, int row)
{
    // The positions are taken from the list's current layout, so the rows must be laid out before
    // this is called; the page test waits for a valid handle first.
    const QPoint from = list->handleRect(row).center();
    // Two pixels below the top edge of row 0 lies in its upper part, so the drop goes before that
    // row.
    const int toY = list->rowRect(0).top() + 2;
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // Each move covers an eighth of the way, and step 8 lands exactly on toY. For a distance of
    // -80 pixels the moves end at -10, -20 and so on to -80.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(list->viewport(), QPoint(from.x(), from.y() + (toY - from.y()) * step / 8));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(from.x(), toY));
}

// Joins the DAO test database with the overlay fixture, so controllers and whole pages run against
// the same store. The helpers work on the book and juan members, and a test that assigns juan
// points them all at another volume.
class ChapterSortTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        juan = must(WriteJuanDao::addJuan(book, u"卷"_s));
    }
    void TearDown() override
    {
        // The registry outlives a single test, so it is emptied here to keep one test's entries
        // from reaching the next.
        platform::state::Registry::instance().clear();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Creates the chapters in the order named, with place i and a short text of their own, and
    // returns their ids in that order. The clock moves on before each id is drawn from it, which
    // keeps the ids apart and ascending.
    QList<qint64> chapters(const QStringList& names)
    {
        QList<qint64> ids;
        for (qsizetype i = 0; i < names.size(); ++i) {
            ctx.advanceMillis(1);
            ids << ctx.nanoTime();
            must(WriteChapterDao::addChapter(book, juan, ids.last(), 0, false, false, names[i],
                                             u"　　第"_s + QString::number(i + 1) + u"段正文"_s, i));
        }
        return ids;
    }
    // A missing chapter comes back as a default record instead of failing, so a test of deletion
    // has to ask the DAO itself.
    WriteChapterBox stored(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    QStringList storedOrder()
    {
        return texts(must(WriteChapterDao::getAllChapterByJuanId(juan, false)), &WriteChapterBox::name);
    }
    // A drop on the page, once its order is written.
    void drop(ChapterSortController& c, int from, int to)
    {
        // The spy must exist before swap starts the write. wait runs the event loop until the
        // answer arrives, which also happens when the write fails, so failing drops can use this
        // helper too. ASSERT_TRUE leaves only this helper, not the calling test.
        QSignalSpy stored(&c, &ChapterSortController::orderStored);
        c.swap(from, to);
        ASSERT_TRUE(stored.wait(15000)) << "the drop's write was never answered";
    }
    std::unique_ptr<ChapterSortController> chapterSort()
    {
        auto c = std::make_unique<ChapterSortController>(QVariantMap{{RouteMap::argJuanId, juan}});
        c->start();
        return c;
    }

    FakeOpenChapterPanes panes;
    qint64 book = 0;
    qint64 juan = 0;
};

// Position i takes sortIndex i, and every row of the volume, moved or not, is written with
// version + 1 and the clock's time. The order stored is the order shown, also where the stored
// places had gaps or were shared.
TEST_F(ChapterSortTest, ADropStoresEveryRowsPlaceWithANewVersionAndTheClockTime)
{
    // from and to index the list as shown before the drop. With places 0, 1, 2, 7, 8 and a drop
    // from 1 to 0, 第2章 gets 0, 第1章 gets 1, 第3章 keeps 2, and the last two go from 7 and 8 to 3 and
    // 4.
    const struct {
        const char* what;
        QList<qint64> storedPlaces; // of 第1章 … 第5章 before the drop
        int from;
        int to;
        QStringList order; // after the drop
    } drops[] = {
        {"the third row to the top", {0, 1, 2, 3, 4}, 2, 0, {u"第3章"_s, u"第1章"_s, u"第2章"_s, u"第4章"_s, u"第5章"_s}},
        {"the second row to the end", {0, 1, 2, 3, 4}, 1, 4, {u"第1章"_s, u"第3章"_s, u"第4章"_s, u"第5章"_s, u"第2章"_s}},
        {"one step down", {0, 1, 2, 3, 4}, 3, 4, {u"第1章"_s, u"第2章"_s, u"第3章"_s, u"第5章"_s, u"第4章"_s}},
        {"the last row to the top", {0, 1, 2, 3, 4}, 4, 0, {u"第5章"_s, u"第1章"_s, u"第2章"_s, u"第3章"_s, u"第4章"_s}},
        {"places with a gap: the rows after it are numbered anew", {0, 1, 2, 7, 8}, 1, 0,
         {u"第2章"_s, u"第1章"_s, u"第3章"_s, u"第4章"_s, u"第5章"_s}},
        {"two rows sharing a place, in the order of their making", {0, 1, 1, 2, 3}, 4, 3,
         {u"第1章"_s, u"第2章"_s, u"第3章"_s, u"第5章"_s, u"第4章"_s}},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        // Assigning the member makes chapters, chapterSort and storedOrder work on a new volume,
        // so rows of earlier rounds do not mix in.
        juan = must(WriteJuanDao::addJuan(book, QString::fromUtf8(drop.what)));
        const QList<qint64> ids = chapters({u"第1章"_s, u"第2章"_s, u"第3章"_s, u"第4章"_s, u"第5章"_s});
        QMap<QString, WriteChapterBox> before;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            WriteChapterBox row = stored(ids[i]);
            row.sortIndex = drop.storedPlaces[i];
            must(WriteChapterDao::update(&row));
            // Read back after the update, so the version compared later is the one in the store
            // just before the drop. The name can serve as key because the five names differ.
            before.insert(row.name, stored(ids[i]));
        }
        auto controller = chapterSort();
        ctx.advanceMillis(1000);
        // The whole drop may take only one edit stamp, although it writes five rows.
        const int stamps = ctx.editStamps;

        QSignalSpy written(controller.get(), &ChapterSortController::orderStored);
        controller->swap(drop.from, drop.to);
        // This and the next check run before the wait on purpose: the list has to change within
        // swap, and a read of the store must already give the new order while the signal is still
        // outstanding.
        EXPECT_EQ(texts(controller->state.list, &WriteChapterBox::name), drop.order) << "shown before it is written";
        EXPECT_EQ(storedOrder(), drop.order) << "a read of chapters waits for the write aside";
        ASSERT_TRUE(written.wait(15000));
        for (qsizetype place = 0; place < drop.order.size(); ++place) {
            const WriteChapterBox& was = before[drop.order[place]];
            SCOPED_TRACE(was.name.toStdString());
            const WriteChapterBox after = stored(was.id);
            EXPECT_EQ(after.sortIndex, place);
            EXPECT_EQ(after.content, was.content);
            EXPECT_EQ(after.version, was.version + 1);
            EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());
            EXPECT_EQ(controller->state.list[place].version, after.version) << "the page shows what is stored";
        }
        EXPECT_EQ(ctx.editStamps, stamps + 1);
    }
}

TEST_F(ChapterSortTest, RenumberingFollowsTheNewOrderAndKeepsNamesWithoutANumber)
{
    const QList<qint64> ids = chapters({u"第1章"_s, u"第2章 起"_s, u"第3章"_s, u"楔子"_s});
    auto controller = chapterSort();
    // The order becomes 第3章, 第1章, 第2章 起, 楔子. Renumbering then counts from 1 by position and
    // replaces only the number, so 第2章 起 in third place becomes 第3章 起 and keeps its ending.
    drop(*controller, 2, 0);
    controller->updateChapterNum();
    EXPECT_EQ(storedOrder(), (QStringList{u"第1章"_s, u"第2章"_s, u"第3章 起"_s, u"楔子"_s}));
    EXPECT_EQ(stored(ids[2]).name, u"第1章"_s);
    EXPECT_EQ(stored(ids[3]).sortIndex, 3);
    EXPECT_EQ(texts(controller->state.list, &WriteChapterBox::name), storedOrder()) << "the page shows what is stored";

    // Starts from names in digits that the call before wrote, so the same rows switch to Chinese
    // numerals without a new drop.
    controller->updateChapterNum(true);
    EXPECT_EQ(storedOrder(), (QStringList{u"第一章"_s, u"第二章"_s, u"第三章 起"_s, u"楔子"_s}));
}

TEST_F(ChapterSortTest, PanesTakeTheNewNamesAndPlacesAndTheirSavesKeepThem)
{
    const QList<qint64> ids = chapters({u"第5章"_s, u"第6章"_s, u"第7章"_s, u"第8章"_s});
    const Pane order[] = {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft};
    // Pane i holds chapter i. The drop puts 第8章 first, so after renumbering the pane FixLeft holds
    // 第1章 at place 0, and Main holds 第2章 at place 1.
    for (int i = 0; i < 4; ++i)
        panes.open(order[i], ids[i], u"　　窗%1"_s.arg(i));
    auto controller = chapterSort();
    drop(*controller, 3, 0);
    controller->updateChapterNum();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WriteChapterBox now = stored(ids[i]);
        EXPECT_EQ(panes.copy(order[i])->name, now.name);
        EXPECT_EQ(panes.copy(order[i])->sortIndex, now.sortIndex);
        EXPECT_EQ(panes.copy(order[i])->version, now.version);
    }
    // Writes the panes' own copies to the store. A copy with an outdated name or place would put
    // it back over the new order here, while the text typed in the pane has to arrive.
    must(panes.flushPendingSaves());
    EXPECT_EQ(storedOrder(), (QStringList{u"第1章"_s, u"第2章"_s, u"第3章"_s, u"第4章"_s}));
    EXPECT_EQ(stored(ids[3]).name, u"第1章"_s);
    EXPECT_EQ(stored(ids[3]).content, u"　　窗3"_s);
}

TEST_F(ChapterSortTest, AChapterDeletedForGoodWhileThePageIsOpenStaysDeleted)
{
    const QList<qint64> ids = chapters({u"第1章"_s, u"第2章"_s, u"第3章"_s});
    auto controller = chapterSort();
    must(WriteChapterDao::deleteChapter(ids[1]));
    // The controller still lists three rows, so index 2 is 第3章. Once the deleted row is left out,
    // the two remaining ones are numbered without a gap: 第3章 becomes 第1章, and the old 第1章 becomes
    // 第2章.
    drop(*controller, 2, 0);
    controller->updateChapterNum();
    EXPECT_FALSE(must(WriteChapterDao::getChapterById(ids[1])).has_value());
    EXPECT_EQ(storedOrder(), (QStringList{u"第1章"_s, u"第2章"_s}));
    EXPECT_EQ(texts(controller->state.list, &WriteChapterBox::name), storedOrder()) << "the page no longer lists it";
}

TEST_F(ChapterSortTest, ThePageReadsOnlyPreviewsAndItsWritesNeverCutOrBlankAText)
{
    const QList<qint64> ids = chapters({u"第3章"_s, u"第1章"_s, u"楔子"_s, u"第2章"_s});
    // The expected full text of each chapter. Inside this test the name hides the helper texts().
    QMap<qint64, QString> texts;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        WriteChapterBox chapter = stored(ids[i]);
        // Gives one text that occurs once, one repeated 41 times, an empty one and one repeated
        // 121 times, so a write that cuts long texts or blanks any of them shows up.
        chapter.content = i == 2 ? QString() : u"　　第%1章的正文，\n写了很长很长。"_s.arg(i).repeated(40 * i + 1);
        must(WriteChapterDao::update(&chapter));
        texts.insert(ids[i], chapter.content);
    }
    auto controller = chapterSort();
    // The list holds each text's preview and nothing more; it keeps it through every write.
    auto showsPreviews = [&] {
        for (const WriteChapterBox& row : controller->state.list) {
            SCOPED_TRACE(row.name.toStdString());
            // The expected preview is made from the stored full text, so a list row that kept an
            // outdated preview fails as well.
            EXPECT_EQ(row.content, RecordHelpers::getPreview(stored(row.id)));
            EXPECT_LE(row.content.size(), WriteChapterBox::kPreviewLength);
        }
    };
    showsPreviews();

    struct Operation {
        const char* what;
        std::function<void()> run;
    };
    // The operations share one controller and run in this order, each on the list the one before
    // left behind.
    const Operation operations[] = {
        {"a drop", [&] { drop(*controller, 3, 0); }},
        {"renumbering in digits", [&] { controller->updateChapterNum(); }},
        {"renumbering in Chinese numerals", [&] { controller->updateChapterNum(true); }},
        {"a drop after an editor saved a longer text",
         [&] {
             // Edits the full stored record; a row of the controller's list carries only the
             // preview and would shorten the text. This chapter was moved to the top by the first
             // operation, so the drop from 0 moves the very row whose text has just changed behind
             // the controller's back.
             WriteChapterBox edited = stored(ids[3]);
             edited.content += u"\n　　后来写的一段。"_s;
             must(WriteChapterDao::update(&edited));
             texts[ids[3]] = edited.content;
             drop(*controller, 0, 2);
         }},
        {"a failed drop that lists the stored order again",
         [&] {
             failWritesTo("WriteChapterBox");
             drop(*controller, 1, 0);
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.what);
        op.run();
        // Checks all chapters after each operation, since a drop rewrites rows that did not move
        // as well.
        for (qint64 id : ids)
            EXPECT_EQ(stored(id).content, texts.value(id)) << qPrintable(stored(id).name);
        showsPreviews();
    }
}

TEST_F(ChapterSortTest, AnEmptyVolumeListsNothingAndRenumberingStoresNothing)
{
    auto controller = chapterSort();
    // Renumbering without rows must not take an edit stamp either.
    const int stamps = ctx.editStamps;
    controller->updateChapterNum();
    EXPECT_TRUE(controller->state.list.isEmpty());
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(ChapterSortTest, VolumesAreReorderedAndRenumberedWithChineseNumerals)
{
    const qint64 second = must(WriteJuanDao::addJuan(book, u"第2卷 风云"_s));
    const qint64 extra = must(WriteJuanDao::addJuan(book, u"番外"_s));
    JuanSortController controller(QVariantMap{{RouteMap::argBookId, book}});
    controller.start();
    ASSERT_EQ(controller.state.list.size(), 3);
    ctx.advanceMillis(1000);
    // 第2卷 风云 goes before 卷. Renumbering then makes it 第一卷 风云, while 卷 and 番外 have no number and
    // keep their names.
    controller.swap(1, 0);
    controller.updateJuanNum(true);
    const QList<WriteJuanBox> stored = must(WriteJuanDao::getOnlyJuan(book));
    EXPECT_EQ(texts(stored, &WriteJuanBox::name), (QStringList{u"第一卷 风云"_s, u"卷"_s, u"番外"_s}));
    EXPECT_EQ(stored[0].id, second);
    EXPECT_EQ(stored[2].id, extra);
    // The clock stands still between the drop and the renumbering, so the second write has to go
    // one millisecond past the first for its time to be later. 番外 gets the new time although its
    // name stays.
    EXPECT_EQ(stored[2].updateTime, ctx.currentTimeMillis() + 1) << "renumbering: one over the drop's time";
}

// ---- The pages -----------------------------------------------------------------------------------

TEST_F(ChapterSortTest, DraggingOnThePagesStoresTheNewOrder)
{
    const QList<qint64> ids = chapters({u"第1章 山雨欲来"_s, u"第2章 风起云涌，一场大雨将至，城中人心惶惶"_s, u"第3章 夜行"_s});
    WriteChapterBox longText = stored(ids[1]);
    longText.content = QString(u"　　长街尽头，灯火一盏接一盏地熄灭。"_s).repeated(20);
    must(WriteChapterDao::update(&longText));

    auto* chapterPage = new ChapterSortPage(QVariantMap{{RouteMap::argJuanId, juan}});
    navigator->pushPage(chapterPage, RouteMap::chapterSort);
    RvDragListView* list = chapterPage->frame()->list();
    ASSERT_TRUE(waitUntil([&] { return list->count() == 3; })) << "list->count() == 3";
    auto previewAt = [&](int row) {
        return chapterPage->frame()->model()->index(row).data(SortRowModel::PreviewRole).toString();
    };
    EXPECT_EQ(previewAt(1), RecordHelpers::getPreview(stored(ids[1])));
    // The rows may be counted before they are laid out, and dragToTop needs a real handle
    // position.
    ASSERT_TRUE(waitUntil([&] { return list->handleRect(2).isValid(); })) << "list->handleRect(2).isValid()";
    saveScreenshot(host.get(), u"chapter_sort_page"_s);
    dragToTop(list, 2);
    ASSERT_TRUE(waitUntil([&] { return storedOrder().first() == u"第3章 夜行"_s; })) << "storedOrder().first() == u\"第3章 夜行\"_s";
    // The store and the model are awaited separately, because the new order in one does not show
    // that the other has it.
    ASSERT_TRUE(waitUntil([&] { return chapterPage->frame()->model()->index(0).data().toString() == u"第3章 夜行"_s; })) << "chapterPage->frame()->model()->index(0).data().toString() == u\"第3章 夜行\"_s";
    // The long chapter stood in row 1 and was pushed to row 2 by the row dropped above it.
    EXPECT_EQ(previewAt(2), RecordHelpers::getPreview(stored(ids[1]))) << "a dropped list keeps its previews";
    navigator->pop();

    must(WriteJuanDao::addJuan(book, u"第二卷"_s));
    auto* juanPage = new JuanSortPage(QVariantMap{{RouteMap::argBookId, book}});
    navigator->pushPage(juanPage, RouteMap::juanSort);
    list = juanPage->frame()->list();
    ASSERT_TRUE(waitUntil([&] { return list->count() == 2; })) << "list->count() == 2";
    ASSERT_TRUE(waitUntil([&] { return list->handleRect(1).isValid(); })) << "list->handleRect(1).isValid()";
    saveScreenshot(host.get(), u"juan_sort_page"_s);
    dragToTop(list, 1);
    ASSERT_TRUE(waitUntil([&] { return must(WriteJuanDao::getOnlyJuan(book)).first().name == u"第二卷"_s; })) << "must(WriteJuanDao::getOnlyJuan(book)).first().name == u\"第二卷\"_s";
}

TEST_F(ChapterSortTest, AFailedSaveStoresNothingShowsTheErrorAndListsTheStoredOrderAgain)
{
    const QList<qint64> ids = chapters({u"第1章"_s, u"第2章"_s, u"第3章"_s});
    const qint64 secondJuan = must(WriteJuanDao::addJuan(book, u"第2卷"_s));
    auto chapterPage = chapterSort();
    JuanSortController juanPage(QVariantMap{{RouteMap::argBookId, book}});
    juanPage.start();
    // Each write fails on the last row it writes (that row at that place), after the others went through.
    auto lastRow = [](qint64 id, int place) {
        // Ties the failure to one row at its new place, so the rows written earlier in the same
        // operation go through first and have to be taken back.
        return "$ROW.id = " + QByteArray::number(id) + " AND $ROW.sortIndex = " + QByteArray::number(place);
    };
    struct Write {
        const char* what;
        const char* table;
        QByteArray failWhere;
        std::function<void()> run;
    };
    // The places follow from the stored order: the chapter drop gives 第3章, 第1章, 第2章, so ids[1] is
    // last at 2. As that drop must leave nothing behind, ids[2] is last again for the renumbering.
    // The volumes work alike with places 0 and 1.
    const Write writes[] = {
        {"a chapter drop", "WriteChapterBox", lastRow(ids[1], 2), [&] { drop(*chapterPage, 2, 0); }},
        {"renumbering the chapters", "WriteChapterBox", lastRow(ids[2], 2),
         [&] { chapterPage->updateChapterNum(true); }},
        {"a volume drop", "WriteJuanBox", lastRow(juan, 1), [&] { juanPage.swap(1, 0); }},
        {"renumbering the volumes", "WriteJuanBox", lastRow(secondJuan, 1), [&] { juanPage.updateJuanNum(true); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        failWritesWhere(write.table, write.failWhere);
        // Whole rows are compared, so a changed version or time counts as a leftover just as a
        // changed name or place does.
        const auto chaptersBefore = allRows<WriteChapterBox>();
        const auto juansBefore = allRows<WriteJuanBox>();
        const auto toastBefore = RvToast::lastToast();
        write.run();
        EXPECT_NE(RvToast::lastToast(), toastBefore) << "the error is shown";
        EXPECT_EQ(allRows<WriteChapterBox>(), chaptersBefore);
        EXPECT_EQ(allRows<WriteJuanBox>(), juansBefore);
        // The list had already taken the new order or names, so it must be read again from the
        // store after the failure.
        EXPECT_EQ(texts(chapterPage->state.list, &WriteChapterBox::name), storedOrder());
        EXPECT_EQ(texts(juanPage.state.list, &WriteJuanBox::name),
                  texts(must(WriteJuanDao::getOnlyJuan(book)), &WriteJuanBox::name));
    }
}

TEST_F(ChapterSortTest, AVolumeDeletedWhileTheVolumePageIsOpenStaysDeleted)
{
    const qint64 gone = must(WriteJuanDao::addJuan(book, u"第2卷"_s));
    must(WriteJuanDao::addJuan(book, u"第3卷"_s));
    JuanSortController controller(QVariantMap{{RouteMap::argBookId, book}});
    controller.start();
    ASSERT_EQ(controller.state.list.size(), 3);
    must(WriteJuanDao::deleteJuan(gone));
    // The list still holds 卷, 第2卷, 第3卷, so index 2 is 第3卷. It moves to the front and becomes 第1卷;
    // the deleted volume is neither written again nor counted.
    controller.swap(2, 0);
    controller.updateJuanNum();
    const QList<WriteJuanBox> stored = must(WriteJuanDao::getOnlyJuan(book));
    EXPECT_EQ(texts(stored, &WriteJuanBox::name), (QStringList{u"第1卷"_s, u"卷"_s}));
    EXPECT_EQ(texts(controller.state.list, &WriteJuanBox::name), texts(stored, &WriteJuanBox::name));
}

} // namespace

namespace {

// Sizing a row laid out its whole preview; a preview that certainly fills every line is now counted
// without laying it out. The count must be the laid-out one whatever the text.
TEST(SortRowDelegateTest, APreviewsLineCountIsTheLaidOutOneWithOrWithoutLayingItOut)
{
    const SortRowDelegate delegate(QApplication::font());
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"one short line", QStringLiteral("第一章的开头")},
        {"a long Chinese text", QStringLiteral("夜雨打在窗上，他翻开那本旧书。").repeated(20)},
        {"a long Latin text", QStringLiteral("The rain fell on the window all night long. ").repeated(10)},
        {"short lines broken by hand", QStringLiteral("一\n二\n三\n四\n五\n六")},
        {"two long paragraphs", QStringLiteral("风起。").repeated(30) + u'\n' + QStringLiteral("云涌。").repeated(30)},
        {"characters outside the basic plane", QStringLiteral("𠀀𠀁𠀂").repeated(40)},
        {"about three lines", QStringLiteral("山").repeated(50)},
    };
    // The same text can fall short of the line limit at one width and exceed it at another, so
    // each text is tried from very narrow to wide.
    for (const int width : {60, 200, 333, 800}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.name << " at " << width);
            const int laidOut = int(delegate.previewLines(row.text, width).size());
            // A new delegate does the counting, so its answer cannot come from the layout the
            // first one has just made.
            const SortRowDelegate fresh(QApplication::font());
            EXPECT_EQ(fresh.previewLineCount(row.text, width), laidOut);
        }
    }
}

} // namespace
