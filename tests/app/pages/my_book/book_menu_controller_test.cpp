/*
 * Checks the controller behind a book's tree of volumes and chapters, using the database fixture,
 * a fake for the dialogs and pages around it, and fake editor panes that keep their own chapter
 * copies. A test usually stores rows, loads the tree with onRefresh, lets the controller write,
 * and compares the stored rows, the loaded tree in controller->state and the pane copies. Flushing
 * the panes afterwards shows whether an old copy would undo the write. Other tests change rows
 * behind the loaded tree or make writes fail, to see that the store decides and that a change to
 * several rows is kept whole or not at all.
 */
#include "app/pages/my_book/book_menu_controller.h"
#include "support/wait_until.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/fake_open_chapter_panes.h"
#include "support/overlay_fixture.h"
#include "chapter_places.h"
#include "fake_book_menu_neighbours.h"

#include <QDateTime>
#include <QMap>
#include <QSignalSpy>

namespace {

using Pane = OpenChapterPanes::Pane;

// Owns one book, the controller that shows it and the fakes it talks to. The helpers fall into two
// groups that must not be mixed up: stored and storedJuan read the database, while loaded,
// loadedJuan and treeNames read what the controller last put into its state.
class BookMenuControllerTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        neighbours = std::make_shared<FakeNeighbours>();
        neighbours->ctx = &ctx;
        // The controller gets a function instead of the panes themselves, so it asks anew whether
        // an editor is there; a null answer means that none is open.
        controller = std::make_unique<BookMenuController>(neighbours, [this]() -> OpenChapterPanes* {
            return editorOpen ? &panes : nullptr;
        });
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        // The id has to be set before the first load, because a controller whose bookId is still 0
        // loads nothing.
        controller->bookId = book;
    }
    void TearDown() override
    {
        // The controller goes first, while the fixture it works with is still standing.
        controller.reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    static QString toastText()
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

    // Adds a volume and returns its id; ofBook 0 means the fixture's own book.
    qint64 juan(const QString& name, qint64 ofBook = 0) { return must(WriteJuanDao::addJuan(ofBook ? ofBook : book, name)); }
    // A chapter with the given sortIndex; created one millisecond after the previous one.
    qint64 chapter(qint64 juanId, const QString& name, std::optional<qint64> sortIndex = std::nullopt,
                   const QString& content = u"正文"_s)
    {
        // The id comes from the clock, and moving the clock on gives each chapter its own creation
        // time, which the sort by creation time relies on.
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(book, juanId, id, 0, false, false, name, content, sortIndex));
        return id;
    }
    // A missing row comes back as a default box with id 0 rather than as an error, so tests that
    // expect a row to be there should check the id or a field that a default box would not match.
    WriteChapterBox stored(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    WriteJuanBox storedJuan(qint64 id)
    {
        for (const WriteJuanBox& j : must(WriteJuanDao::getOnlyJuan(book)))
            if (j.id == id)
                return j;
        return {};
    }
    // Returns a copy, so the result stays usable after the next load. A chapter that is not in the
    // tree gives a default box with id 0.
    WriteChapterBox loaded(qint64 id)
    {
        for (const WriteJuanBox& j : controller->state.juanList)
            for (const WriteChapterBox& c : j.chapters.value_or(QList<WriteChapterBox>{}))
                if (c.id == id)
                    return c;
        return {};
    }
    // The reference points into the controller's own list and ends with the next load that
    // replaces it, so copy the volume if it must last longer. An unknown id gives a shared empty
    // volume with id 0.
    const WriteJuanBox& loadedJuan(qint64 id)
    {
        for (const WriteJuanBox& j : controller->state.juanList)
            if (j.id == id)
                return j;
        static const WriteJuanBox none;
        return none;
    }
    // Flattens the tree into one list in display order, with volumes in brackets: a volume 第1卷
    // holding 第2章 gives "[第1卷]", "第2章".
    QStringList treeNames()
    {
        QStringList names;
        for (const WriteJuanBox& j : controller->state.juanList) {
            names << u"["_s + j.name + u"]"_s;
            for (const WriteChapterBox& c : j.chapters.value_or(QList<WriteChapterBox>{}))
                names << c.name;
        }
        return names;
    }
    // The volume's chapters as stored, by sortIndex: "name@sortIndex".
    QStringList placesOf(qint64 juanId) { return chapterPlacesOf(juanId); }

    std::shared_ptr<FakeNeighbours> neighbours;
    FakeOpenChapterPanes panes;
    bool editorOpen = true;
    std::unique_ptr<BookMenuController> controller;
    qint64 book = 0;
};

// ---- Loading ---------------------------------------------------------------------------------------

TEST_F(BookMenuControllerTest, LoadListsLiveChaptersOfEachVolumeInDisplayOrder)
{
    // The second volume is created first and the places are set afterwards, so a tree that merely
    // followed the order of creation would fail.
    const qint64 second = juan(u"第2卷"_s);
    const qint64 first = juan(u"第1卷"_s);
    must(WriteJuanDao::applyOrderChanges({{first, 0, std::nullopt, std::nullopt}, {second, 1, std::nullopt, std::nullopt}}));
    // This chapter has the higher number but the lower sortIndex, is created first and is renamed
    // last. Sorting by place or creation therefore puts it before 第2章, and sorting by number or
    // update time puts it behind.
    const qint64 c10 = chapter(first, u"第10章"_s, 0);
    ctx.advanceMillis(5);
    const qint64 c2 = chapter(first, u"第2章"_s, 1);
    const qint64 trashed = chapter(first, u"废"_s, 2);
    must(WriteChapterDao::moveToTrash(trashed));
    // An outline row that lies in no real volume; the expected lists below show that it must not
    // turn up in the tree.
    must(WriteChapterDao::addChapter(book, -1, ctx.nanoTime(), 0, true, false, u"大纲"_s, QString()));
    chapter(second, u"第3章"_s);
    // c10 updated last.
    must(WriteChapterDao::renameChapter(c10, u"第10章"_s));
    Q_UNUSED(c2);

    struct Case {
        const char* what;
        int sortType;
        bool desc;
        QStringList expected;
    };
    const Case cases[] = {
        {"by sortIndex", 0, false, {u"[第1卷]"_s, u"第10章"_s, u"第2章"_s, u"[第2卷]"_s, u"第3章"_s}},
        {"by the number in the title", 1, false, {u"[第1卷]"_s, u"第2章"_s, u"第10章"_s, u"[第2卷]"_s, u"第3章"_s}},
        {"by creation time", 2, false, {u"[第1卷]"_s, u"第10章"_s, u"第2章"_s, u"[第2卷]"_s, u"第3章"_s}},
        {"by update time", 3, false, {u"[第1卷]"_s, u"第2章"_s, u"第10章"_s, u"[第2卷]"_s, u"第3章"_s}},
        {"descending reverses volumes and chapters", 0, true, {u"[第2卷]"_s, u"第3章"_s, u"[第1卷]"_s, u"第2章"_s, u"第10章"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sort type and direction are read from the context during a load, so a change here shows
        // only after the onRefresh that follows.
        ctx.sortType = c.sortType;
        ctx.orderDesc = c.desc;
        controller->onRefresh();
        EXPECT_EQ(treeNames(), c.expected);
    }
    EXPECT_EQ(loadedJuan(first).chapterCount, 2) << "counts of live chapters only";
    // Three live chapters with the two characters 正文 each make 6. The text has no punctuation, so
    // the count with punctuation, which comes first in the pair, equals the count without it.
    EXPECT_EQ(controller->getBookTextCount(), std::make_pair(qint64(6), qint64(6)));
}

TEST_F(BookMenuControllerTest, LoadTakesHideJuanFromTheBookAndDoesNothingWithoutABook)
{
    const qint64 j = juan(u"卷"_s);
    chapter(j, u"第1章"_s);
    // The flag is changed in the stored book and not in the controller, so it can reach the state
    // only through the load.
    WriteBookBox b = must(WriteBookDao::getBookById(book)).value();
    b.hideJuan = true;
    must(WriteBookDao::update(&b));
    controller->onRefresh();
    EXPECT_TRUE(controller->state.hideJuan);
    EXPECT_EQ(controller->state.juanList.size(), 1);

    must(WriteBookDao::deleteBook(book));
    controller->onRefresh();
    EXPECT_FALSE(controller->state.hideJuan) << "a book that is gone shows its volumes";

    // This controller never gets a bookId. The fixture's volume is still stored, so an empty list
    // shows that the load stopped at the id and did not just find nothing.
    BookMenuController idle(neighbours, [] { return nullptr; });
    idle.onRefresh();
    EXPECT_TRUE(idle.state.juanList.isEmpty()) << "book id 0 loads nothing";
}

TEST_F(BookMenuControllerTest, aTreeLoadedWithoutTheTextNeverBlanksAChapter)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 other = juan(u"另卷"_s);
    QMap<qint64, QString> texts;
    for (const QString& name : {u"第3章"_s, u"第1章"_s, u"楔子"_s})
        texts.insert(chapter(j, name, std::nullopt, u"　　"_s + name + u"的正文"_s), u"　　"_s + name + u"的正文"_s);
    // QMap keys come in ascending order and the ids grow with the clock, so ids[0] is 第3章, ids[1]
    // is 第1章 and ids[2] is 楔子, in the order they were created.
    const QList<qint64> ids = texts.keys();

    struct Operation {
        const char* what;
        std::function<void()> run;
    };
    // The operations run one after another on the same rows and build on each other: the move
    // takes ids[0] to the other volume, and the batch move at the end brings it back.
    const Operation operations[] = {
        {"renumbering the volume", [&] { controller->resetAllChapterNum(loadedJuan(j), true); }},
        {"a chapter above another", [&] { controller->addChapterTo(loaded(ids[1]), true); }},
        {"a chapter below another", [&] { controller->addChapterTo(loaded(ids[1]), false); }},
        {"a rename", [&] { controller->storeChapterName(ids[2], u"第9章"_s); }},
        {"a move", [&] { controller->moveChapter(ids[0], book, other); }},
        {"a batch move", [&] {
             controller->flipChosen(ids[0]);
             controller->flipChosen(ids[1]);
             controller->moveChosen(book, j);
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.what);
        controller->onRefresh();
        for (qint64 id : ids) {
            // The guard matters because loaded gives a default box for a chapter that is not in
            // the tree, and its empty text would prove nothing.
            if (loaded(id).id)
                EXPECT_TRUE(loaded(id).content.isEmpty()) << "the tree does not read the text";
        }
        op.run();
        EXPECT_TRUE(toastText().isEmpty()) << qPrintable(toastText());
        for (qint64 id : ids)
            EXPECT_EQ(stored(id).content, texts.value(id)) << qPrintable(stored(id).name);
    }
}

TEST_F(BookMenuControllerTest, ALoadWritesOnlyTheCountersThatChanged)
{
    const qint64 j = juan(u"卷"_s);
    chapter(j, u"第1章"_s);
    controller->onRefresh();
    EXPECT_EQ(loadedJuan(j).chapterCount, 1);

    // Nothing changed since: the load writes nothing, so refused writes go unnoticed.
    failWritesTo("WriteJuanBox");
    // The condition 1 holds for every row, so any write to the book fails from here on, as do the
    // writes to the volumes.
    failWritesWhere("WriteBookBox", "1");
    controller->onRefresh();
    EXPECT_TRUE(toastText().isEmpty()) << qPrintable(toastText());
    EXPECT_EQ(loadedJuan(j).chapterCount, 1);

    // A new chapter changes the counters, and the load writes them.
    chapter(j, u"第2章"_s);
    // The chapter count goes from 1 to 2, so this load has to write, meets the refused write and
    // shows the error. That toast is the evidence that the write was tried.
    controller->onRefresh();
    EXPECT_FALSE(toastText().isEmpty()) << "the changed counters were written";
}

// ---- New chapter next to a chapter ---------------------------------------------------------------

TEST_F(BookMenuControllerTest, ChapterNextToAnotherTakesItsPlaceAndShiftsTheRest)
{
    struct Case {
        const char* what;
        QList<qint64> sortIndexes;
        int at;
        bool isUp;
        bool desc;
        QStringList expected; // stored order, "name@sortIndex"
    };
    // A chapter placed after its anchor takes the anchor's index plus 1, and those behind it go up
    // by 2: below 第2章@1 the new one gets 2, and the old 2 and 3 become 4 and 5. One placed before
    // takes the anchor's index, and the anchor and all behind it go up by 1. With gaps, 5, 9 and
    // 12 first become 0, 1 and 2, so the new chapter lands on 3.
    const Case cases[] = {
        {"below the second of four", {0, 1, 2, 3}, 1, false, false,
         {u"第1章@0"_s, u"第2章@1"_s, u"第3章@2"_s, u"第3章@4"_s, u"第4章@5"_s}},
        {"above the second of four", {0, 1, 2, 3}, 1, true, false,
         {u"第1章@0"_s, u"第1章@1"_s, u"第2章@2"_s, u"第3章@3"_s, u"第4章@4"_s}},
        {"gaps are closed first", {5, 9, 12}, 2, false, false, {u"第1章@0"_s, u"第2章@1"_s, u"第3章@2"_s, u"第4章@3"_s}},
        {"descending: above on the screen is after in the store", {0, 1}, 0, true, true,
         {u"第1章@0"_s, u"第2章@1"_s, u"第2章@3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.orderDesc = c.desc;
        const qint64 j = juan(u"卷"_s);
        QList<qint64> ids;
        for (qsizetype i = 0; i < c.sortIndexes.size(); ++i)
            ids << chapter(j, u"第%1章"_s.arg(i + 1), c.sortIndexes[i]);
        // Kept from before the write, to tell the rows that were shifted from those that were not.
        QList<WriteChapterBox> before;
        for (qint64 id : ids)
            before << stored(id);
        controller->onRefresh();

        const qint64 made = controller->addChapterTo(stored(ids[c.at]), c.isUp);
        ASSERT_NE(made, 0);
        EXPECT_EQ(placesOf(j), c.expected);
        EXPECT_EQ(stored(made).juanId, j);
        EXPECT_NE(loaded(made).id, 0) << "the tree reloads";
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const WriteChapterBox after = stored(ids[i]);
            // Only a row whose place changed may get a newer update time, and then by exactly 1. A
            // row that stayed where it was must not look edited.
            const bool moved = after.sortIndex != before[i].sortIndex;
            EXPECT_EQ(after.updateTime, before[i].updateTime + (moved ? 1 : 0)) << i;
        }
    }
}

TEST_F(BookMenuControllerTest, ChapterNextToAnotherIsNamedAfterItsNumber)
{
    struct Case {
        QString name;
        QString below;
        QString above;
    };
    // The name follows the anchor's own number and keeps its style: 第009章 gives 第010章 with the
    // padding, 第十章 gives 第十一章 in Chinese numerals. Words after the number are dropped, so 第12章 风起
    // gives 第13章. Without a number both sides get 第1章, and above 第1章 the number stays at 1 instead
    // of falling to 0.
    const Case cases[] = {
        {u"序章"_s, u"第1章"_s, u"第1章"_s},
        {u"第1章"_s, u"第2章"_s, u"第1章"_s},
        {u"第009章"_s, u"第010章"_s, u"第008章"_s},
        {u"第十章"_s, u"第十一章"_s, u"第九章"_s},
        {u"第12章 风起"_s, u"第13章"_s, u"第11章"_s},
    };
    const qint64 j = juan(u"卷"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const qint64 id = chapter(j, c.name);
        EXPECT_EQ(stored(controller->addChapterTo(stored(id), false)).name, c.below);
        EXPECT_EQ(stored(controller->addChapterTo(stored(id), true)).name, c.above);
    }
}

TEST_F(BookMenuControllerTest, PlacementHandsTheNewPlacesToThePanesSoTheirSavesKeepThem)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 a = chapter(j, u"第1章"_s, 0);
    const qint64 b = chapter(j, u"第2章"_s, 1);
    // The second chapter is open with unsaved text and is not the anchor. It is merely shifted,
    // from place 1 to 2, and its pane has to learn of that too.
    panes.open(Pane::Main, b, u"　　未保存的字"_s);
    panes.open(Pane::Floating, a);
    controller->addChapterTo(stored(a), true);

    EXPECT_EQ(panes.copy(Pane::Main)->sortIndex, stored(b).sortIndex);
    EXPECT_EQ(panes.copy(Pane::Main)->version, stored(b).version);
    EXPECT_EQ(panes.copy(Pane::Main)->content, u"　　未保存的字"_s) << "the pane keeps its text";
    // This save writes the panes' copies. Had the main pane kept place 1, 第2章 would now go back
    // there and collide with the shifted 第1章.
    must(panes.flushPendingSaves());
    EXPECT_EQ(placesOf(j), (QStringList{u"第1章@0"_s, u"第1章@1"_s, u"第2章@2"_s}));
}

// ---- New chapter and new volume ------------------------------------------------------------------

TEST_F(BookMenuControllerTest, NewChapterSuggestsTheNextNumberAndPlacesByTheConfirmedTitle)
{
    const qint64 empty = juan(u"第1卷"_s);
    const qint64 full = juan(u"第2卷"_s);
    chapter(full, u"第11章"_s);
    chapter(full, u"第12章 风起"_s);
    controller->onRefresh();

    struct Case {
        const char* what;
        std::optional<qint64> juanId;
        QString suggested;
        qint64 preselected;
    };
    // Without a volume the numbering follows the highest chapter of the book, 第12章, and preselects
    // its volume. With an empty volume it starts again at 第1章 there.
    const Case cases[] = {
        {"no volume given: the highest", std::nullopt, u"第13章"_s, full},
        {"an empty volume", empty, u"第1章"_s, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a case cannot pass on the question left by the one before.
        neighbours->addChapterAsk.reset();
        std::optional<WriteJuanBox> given;
        if (c.juanId)
            given = storedJuan(*c.juanId);
        controller->addChapter([](qint64) {}, given);
        ASSERT_TRUE(neighbours->addChapterAsk);
        EXPECT_EQ(neighbours->addChapterAsk->title, c.suggested);
        EXPECT_EQ(neighbours->addChapterAsk->juanId, c.preselected);
        EXPECT_EQ(neighbours->addChapterAsk->juanIds, (QList<qint64>{full, empty}));
    }

    struct Confirm {
        QString title;
        qint64 sortIndex;
    };
    // A number in the title becomes the sortIndex, so 第二十章 goes to 20. 楔子 has no number and gets
    // 3, which equals the number of chapters in the volume by then: 第11章, 第12章 and 第二十章.
    const Confirm confirms[] = {{u"第二十章"_s, 20}, {u"楔子"_s, 3}};
    for (const Confirm& c : confirms) {
        SCOPED_TRACE(c.title.toStdString());
        qint64 made = 0;
        controller->createChapter(c.title, full, [&](qint64 id) { made = id; });
        EXPECT_EQ(stored(made).sortIndex, c.sortIndex);
        EXPECT_EQ(loaded(made).name, c.title) << "the tree reloads before the callback";
    }

    const auto before = allRows<WriteChapterBox>();
    // Without a volume the call must end at the toast: the callback would report a failure if it
    // ran, and the rows are compared with the snapshot taken just before.
    controller->createChapter(u"第1章"_s, std::nullopt, [](qint64) { ADD_FAILURE(); });
    EXPECT_EQ(toastText(), BookMenuController::kChooseJuan);
    EXPECT_EQ(allRows<WriteChapterBox>(), before);
}

TEST_F(BookMenuControllerTest, NewChapterWithoutVolumesAsksForOneOrMakesTheDefaultWhenHidden)
{
    controller->onRefresh();
    controller->addChapter([](qint64) {});
    EXPECT_EQ(toastText(), BookMenuController::kAddJuanFirst);
    EXPECT_FALSE(neighbours->addChapterAsk);
    EXPECT_TRUE(must(WriteJuanDao::getOnlyJuan(book)).isEmpty());

    // Set directly in the state, with no load in between, because a load would take the flag from
    // the stored book again. With volumes hidden the user cannot be told to add one, so the
    // default volume is made instead.
    controller->state.hideJuan = true;
    controller->addChapter([](qint64) {});
    const QList<WriteJuanBox> made = must(WriteJuanDao::getOnlyJuan(book));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().name, u"默认分卷"_s);
    ASSERT_TRUE(neighbours->addChapterAsk);
    EXPECT_EQ(neighbours->addChapterAsk->juanId, made.first().id);
}

TEST_F(BookMenuControllerTest, NewChapterAndVolumeAreTheBookDetailPagesFlowsWhileItIsOpen)
{
    const qint64 j = juan(u"卷"_s);
    // Pretends that the detail page of this very book is open. The controller then passes both
    // requests on, with the volume or the lack of one unchanged, and opens no dialog of its own.
    neighbours->detailBook = book;
    controller->addChapter([](qint64) {}, storedJuan(j));
    controller->addChapter([](qint64) {});
    controller->addJuan();
    EXPECT_EQ(neighbours->detailAddChapters, (QList<std::optional<qint64>>{j, std::nullopt}));
    EXPECT_EQ(neighbours->detailAddJuans, 1);
    EXPECT_FALSE(neighbours->addChapterAsk);
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(BookMenuControllerTest, aTreeOfAnotherBookThanTheOpenDetailPageAddsToItsOwnBook)
{
    // The editor's tree shows book B while the detail page of book A lies below the editor: the
    // page's flows would put B's new chapter or volume into A.
    const qint64 j = juan(u"卷"_s);
    // Differs from the test before only in the page's book id; that alone must decide between the
    // page's flow and the tree's own.
    const qint64 otherBook = must(WriteBookDao::importBook(u"另一本"_s, 0));
    neighbours->detailBook = otherBook;
    controller->addChapter([](qint64) {}, storedJuan(j));
    EXPECT_TRUE(neighbours->detailAddChapters.isEmpty());
    ASSERT_TRUE(neighbours->addChapterAsk) << "the tree's own dialog";
    EXPECT_EQ(neighbours->addChapterAsk->juanIds, QList<qint64>{j});
    controller->addJuan();
    EXPECT_EQ(neighbours->detailAddJuans, 0);
    EXPECT_NE(overlay->topRoute(), nullptr) << "the tree's own new-volume dialog";
    controller->setBatchMode(true);
    EXPECT_EQ(neighbours->detailBatchModes, QList<bool>{true}) << "the page shares the tree's batch mode";
}

TEST_F(BookMenuControllerTest, NewVolumeSuggestsTheNextNumberAndAcceptsAnEmptyName)
{
    struct Case {
        const char* what;
        QString typed;
        QString suggested;
    };
    // The first case stores 第1卷, and the second builds on it: the suggestion counts on to 第2卷, but
    // the field is emptied before confirming, and the empty name is stored as typed.
    const Case cases[] = {
        {"first volume", u"第1卷"_s, u"第1卷"_s},
        {"after the last volume", u""_s, u"第2卷"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->addJuan();
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->controller()->text(), c.suggested);
        dialog->field()->controller()->setText(c.typed);
        // The rows are counted before the tap, since the confirm may take effect only later; the
        // wait then looks for exactly one more volume.
        const qsizetype before = must(WriteJuanDao::getOnlyJuan(book)).size();
        tap(dialog->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return must(WriteJuanDao::getOnlyJuan(book)).size() == before + 1; })) << "must(WriteJuanDao::getOnlyJuan(book)).size() == before + 1";
        EXPECT_EQ(must(WriteJuanDao::getOnlyJuan(book)).last().name, c.typed);
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; })) << "overlay->topRoute() == nullptr";
    }
}

// ---- Rename, recycle bin, delete -----------------------------------------------------------------

TEST_F(BookMenuControllerTest, RenameReachesEveryPaneCopyAndTheirNextSaveKeepsIt)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 id = chapter(j, u"旧名"_s);
    for (Pane pane : {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft}) {
        SCOPED_TRACE(int(pane));
        // Leaves the chapter open in a single pane per pass, so each kind of pane is shown to get
        // the new name by itself.
        panes.copies.clear();
        panes.open(pane, id, u"　　窗里的字"_s);
        controller->renameChapter(stored(id));
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        // The name contains the pane's number. With one name for all passes, the wait below would
        // be met by the name from the pass before.
        const QString name = u"新名%1"_s.arg(int(pane));
        dialog->field()->controller()->setText(name);
        tap(dialog->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return stored(id).name == name; })) << "stored(id).name == name";
        EXPECT_EQ(panes.copy(pane)->name, name);
        EXPECT_EQ(loaded(id).name, name);
        must(panes.flushPendingSaves());
        EXPECT_EQ(stored(id).name, name) << "the pane's save does not write the old name back";
        EXPECT_EQ(stored(id).content, u"　　窗里的字"_s);
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; })) << "overlay->topRoute() == nullptr";
    }
}

TEST_F(BookMenuControllerTest, TrashingAChapterLetsItsPaneSaveAndGoFirst)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 id = chapter(j, u"第1章"_s);
    // With the page of this book open, the change to the chapter count should also reload the
    // page's header, which is checked at the end.
    neighbours->detailBook = book;
    panes.open(Pane::FixLeft, id, u"　　最后几句"_s);
    controller->onRefresh();
    int called = 0;
    controller->deleteChapter(stored(id), [&] { ++called; });
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return called == 1; })) << "called == 1";
    // The pane has to save and let go before the row is moved to the recycle bin. In the other
    // order its last words would be missing from the bin, or a late save could work against the
    // move.
    EXPECT_EQ(panes.letGoIds, QList<qint64>{id});
    EXPECT_TRUE(stored(id).isDelete);
    EXPECT_EQ(stored(id).content, u"　　最后几句"_s) << "the pane's text is in the recycle bin";
    EXPECT_TRUE(controller->state.juanList.first().chapters->isEmpty());
    EXPECT_EQ(neighbours->detailHeaderReloads, 1);
}

TEST_F(BookMenuControllerTest, AVolumeGoesOnlyWithoutLiveChaptersCountedAgainAtConfirm)
{
    const qint64 full = juan(u"有章"_s);
    chapter(full, u"第1章"_s);
    chapter(full, u"第2章"_s);
    const qint64 binned = juan(u"都在废纸篓"_s);
    // A volume whose chapters are all in the recycle bin counts as empty and may be deleted.
    must(WriteChapterDao::moveToTrash(chapter(binned, u"废"_s)));
    const qint64 late = juan(u"后来有章"_s);
    controller->onRefresh();

    controller->deleteJuan(loadedJuan(full));
    EXPECT_EQ(toastText(), u"当前分卷下有2个章节，请先删除章节"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr);

    controller->deleteJuan(loadedJuan(binned));
    tap(top<RvConfirmDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return storedJuan(binned).id == 0; })) << "storedJuan(binned).id == 0";

    controller->deleteJuan(loadedJuan(late));
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // Arrives while the dialog is already open. The volume was empty when the dialog was asked
    // for, so only a second count at the confirmation can find this chapter and keep the volume.
    chapter(late, u"同步来的"_s);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return toastText() == u"当前分卷下有1个章节，请先删除章节"_s; })) << "toastText() == u\"当前分卷下有1个章节，请先删除章节\"_s";
    EXPECT_EQ(storedJuan(late).id, late);
}

// ---- Moves and batch -----------------------------------------------------------------------------

TEST_F(BookMenuControllerTest, MovingAChapterOffersBooksWithVolumesAndPanesFollow)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 id = chapter(j, u"第1章"_s);
    const qint64 other = must(WriteBookDao::importBook(u"别的书"_s, 0));
    const qint64 otherJuan = juan(u"别卷"_s, other);
    must(WriteBookDao::importBook(u"无卷"_s, 0));
    // The books' volume counters are brought up to date when their trees load.
    must(WriteJuanDao::getAllByBookId(other, false));
    controller->onRefresh();
    panes.open(Pane::Floating, id);
    controller->moveToJuan(stored(id));
    ASSERT_TRUE(neighbours->pickerAsk);
    EXPECT_EQ(neighbours->pickerAsk->title, u"移动至分卷"_s);
    // Compared as sets, because the order of the books is not the point. The book without volumes
    // is missing, since a chapter could not be placed in it.
    EXPECT_EQ(QSet<qint64>(neighbours->pickerAsk->bookIds.begin(), neighbours->pickerAsk->bookIds.end()),
              (QSet<qint64>{book, other}));
    EXPECT_EQ(neighbours->pickerAsk->juanId, j);
    // Plays the user's choice in the picker. The move is done on this call, and the floating
    // pane's copy must name the new book and volume at once.
    neighbours->pickerAsk->choose(other, otherJuan);
    EXPECT_EQ(stored(id).juanId, otherJuan);
    EXPECT_EQ(panes.copy(Pane::Floating)->bookId, other);
    EXPECT_EQ(panes.copy(Pane::Floating)->juanId, otherJuan);
    must(panes.flushPendingSaves());
    EXPECT_EQ(stored(id).juanId, otherJuan) << "the floating window's save does not undo the move";
}

TEST_F(BookMenuControllerTest, BatchModeSelectionAndItsSwitches)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    const qint64 b = chapter(j, u"第2章"_s);
    neighbours->detailBook = book;
    controller->onRefresh();

    // The mode is already off, so this must be a no-op. Otherwise the page would get a change that
    // never took place, and the list compared further down would have an extra entry.
    controller->setBatchMode(false);
    EXPECT_TRUE(neighbours->detailBatchModes.isEmpty()) << "off while off tells nobody";

    controller->batchMoveToJuan();
    EXPECT_EQ(toastText(), BookMenuController::kChooseChapters);
    controller->setBatchMode(true);
    // Chosen in reverse on purpose: the chosen chapters come back in the order of the tree, not in
    // the order of the taps.
    controller->flipChosen(b);
    controller->flipChosen(a);
    EXPECT_EQ(controller->getChosenCount(), 2);
    const QList<WriteChapterBox> chosen = controller->getChosenChapters();
    EXPECT_EQ(chosen.first().id, a) << "in display order";

    controller->setBatchMode(false);
    EXPECT_EQ(neighbours->detailBatchModes, (QList<bool>{true, false}));
    EXPECT_EQ(controller->getChosenCount(), 0) << "switching off reloads and drops the selection";
    controller->batchMoveToTrash();
    EXPECT_EQ(toastText(), BookMenuController::kChooseChapters);
}

TEST_F(BookMenuControllerTest, BatchMoveMovesTheStoredRowsAndEveryPaneFollows)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 to = juan(u"去处"_s);
    QList<qint64> ids;
    for (int i = 0; i < 4; ++i)
        ids << chapter(j, u"第%1章"_s.arg(i + 1));
    // One chapter in each kind of pane, so a single batch has to reach all four. The index ties
    // each pane to its chapter in the checks below.
    const Pane order[] = {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft};
    for (int i = 0; i < 4; ++i)
        panes.open(order[i], ids[i]);
    controller->onRefresh();
    controller->setBatchMode(true);
    for (qint64 id : ids)
        controller->flipChosen(id);
    // Saved by the editor after the tree was loaded.
    WriteChapterBox edited = stored(ids[0]);
    edited.content = u"　　后来写的"_s;
    // The row is now newer than the tree's copy. A move that wrote back whole loaded chapters
    // would wipe out this text.
    must(WriteChapterDao::update(&edited));

    controller->batchMoveToJuan();
    ASSERT_TRUE(neighbours->pickerAsk);
    EXPECT_EQ(neighbours->pickerAsk->title, u"批量移动至分卷"_s);
    neighbours->pickerAsk->choose(book, to);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored(ids[i]).juanId, to);
        EXPECT_EQ(panes.copy(order[i])->juanId, to);
    }
    EXPECT_EQ(stored(ids[0]).content, u"　　后来写的"_s) << "the tree's older copy is not written back";
    // The mode stays on after a batch move, so the user can go on choosing.
    EXPECT_TRUE(controller->state.isBatchMode);
}

TEST_F(BookMenuControllerTest, BatchTrashLetsEveryPaneGoBeforeStoringAndKeepsTheirTexts)
{
    const qint64 j = juan(u"卷"_s);
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids << chapter(j, u"第%1章"_s.arg(i + 1));
    const Pane order[] = {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft};
    // Four of the five chapters are open with unsaved text, each with its own number, so a text
    // saved into the wrong row would be noticed.
    for (int i = 0; i < 4; ++i)
        panes.open(order[i], ids[i], u"　　未保存%1"_s.arg(i));
    neighbours->detailBook = book;
    controller->onRefresh();
    controller->setBatchMode(true);
    for (int i = 0; i < 4; ++i)
        controller->flipChosen(ids[i]);
    // Deleted for good (an emptied bin on another device) after the tree was loaded.
    must(WriteChapterDao::deleteChapter(ids[3]));

    controller->batchMoveToTrash();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return stored(ids[0]).isDelete; })) << "stored(ids[0]).isDelete";
    // Covers only the first three: the fourth chapter was deleted for good and has no row left to
    // compare.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(stored(ids[i]).isDelete);
        EXPECT_EQ(stored(ids[i]).content, u"　　未保存%1"_s.arg(i));
        EXPECT_FALSE(panes.copy(order[i]));
    }
    // The deleted fourth chapter is let go of as well. Its pane still holds unsaved text, and
    // saving that must not bring the row back, as the next check shows.
    EXPECT_EQ(panes.letGoIds, (QList<qint64>{ids[0], ids[1], ids[2], ids[3]}));
    EXPECT_FALSE(must(WriteChapterDao::getChapterById(ids[3])).has_value()) << "never re-created";
    EXPECT_FALSE(stored(ids[4]).isDelete);
    EXPECT_TRUE(controller->state.isBatchMode);
    EXPECT_EQ(neighbours->detailHeaderReloads, 1);
}

// ---- Renumbering ---------------------------------------------------------------------------------

TEST_F(BookMenuControllerTest, RenumberingChaptersReplacesTheLeadingNumberInAscendingOrder)
{
    struct Case {
        const char* what;
        QStringList names; // in ascending order
        bool chinese;
        bool desc;
        QStringList expected;
        QList<bool> versionBumped;
    };
    // The position counts, not the old number. 楔子 has no number and keeps its name but still takes
    // place 2, so the chapter after it is 第3章. The version goes up for each chapter that carries a
    // number, even where the name comes out the same, as with that 第3章.
    const Case cases[] = {
        {"digits", {u"第十二章 风起"_s, u"楔子"_s, u"第3章"_s}, false, false,
         {u"第1章 风起"_s, u"楔子"_s, u"第3章"_s}, {true, false, true}},
        {"Chinese numerals", {u"第11章"_s, u"第一章"_s}, true, false, {u"第一章"_s, u"第二章"_s}, {true, true}},
        {"descending counts from the bottom of the screen", {u"第5章"_s, u"第9章"_s}, false, true,
         {u"第1章"_s, u"第2章"_s}, {true, true}},
        {"an empty volume", {}, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.orderDesc = c.desc;
        const qint64 j = juan(u"卷"_s);
        QList<qint64> ids;
        // The places start with gaps, 0, 3 and 6, so the check for 0, 1 and 2 afterwards shows
        // that renumbering also closes them.
        for (qsizetype i = 0; i < c.names.size(); ++i)
            ids << chapter(j, c.names[i], i * 3);
        QList<WriteChapterBox> before;
        for (qint64 id : ids)
            before << stored(id);
        controller->onRefresh();
        const int stamps = ctx.editStamps;

        controller->resetAllChapterNum(loadedJuan(j), c.chinese);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(i);
            const WriteChapterBox after = stored(ids[i]);
            EXPECT_EQ(after.name, c.expected[i]);
            EXPECT_EQ(after.sortIndex, i);
            EXPECT_EQ(after.updateTime, before[i].updateTime + 1);
            EXPECT_EQ(after.version, before[i].version + (c.versionBumped[i] ? 1 : 0));
            EXPECT_EQ(loaded(ids[i]).name, c.expected[i]) << "the tree shows it without a reload";
        }
        // The whole renumbering counts as one edit, whatever the number of chapters, and an empty
        // volume counts as none.
        EXPECT_EQ(ctx.editStamps, stamps + (ids.isEmpty() ? 0 : 1));
    }
}

TEST_F(BookMenuControllerTest, RenumberingNeverWritesAnOldTextOrRecreatesADeletedChapter)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 kept = chapter(j, u"第9章"_s, 0);
    const qint64 gone = chapter(j, u"第8章"_s, 1);
    panes.open(Pane::Main, kept);
    panes.open(Pane::FixRight, gone);
    controller->onRefresh();
    WriteChapterBox edited = stored(kept);
    edited.content = u"　　新写的"_s;
    // From here on the tree is out of date for both chapters: one has a newer text in the store,
    // the other is about to lose its row.
    must(WriteChapterDao::update(&edited));
    must(WriteChapterDao::deleteChapter(gone));

    controller->resetAllChapterNum(loadedJuan(j));
    EXPECT_EQ(stored(kept).name, u"第1章"_s);
    EXPECT_EQ(stored(kept).content, u"　　新写的"_s);
    EXPECT_FALSE(must(WriteChapterDao::getChapterById(gone)).has_value());
    EXPECT_EQ(panes.copy(Pane::Main)->name, u"第1章"_s);
    EXPECT_EQ(panes.copy(Pane::Main)->version, stored(kept).version);
    // No row was written for the deleted chapter, so its pane copy has nothing to take over and
    // keeps the old name.
    EXPECT_EQ(panes.copy(Pane::FixRight)->name, u"第8章"_s);
}

TEST_F(BookMenuControllerTest, RenumberingVolumesWithChineseNumerals)
{
    const qint64 a = juan(u"第2卷 风云"_s);
    const qint64 b = juan(u"番外"_s);
    const qint64 c = juan(u"第7卷"_s);
    controller->onRefresh();
    // 番外 has no number and keeps its name but uses up the second place, so 第7卷 becomes 第三卷 and not
    // 第二卷. The words after a number stay, as in 第一卷 风云.
    controller->resetAllJuanNum(true);
    EXPECT_EQ(storedJuan(a).name, u"第一卷 风云"_s);
    EXPECT_EQ(storedJuan(b).name, u"番外"_s);
    EXPECT_EQ(storedJuan(c).name, u"第三卷"_s);
    EXPECT_EQ(storedJuan(c).sortIndex, 2);
    EXPECT_EQ(loadedJuan(a).name, u"第一卷 风云"_s);
}

TEST_F(BookMenuControllerTest, AStoreErrorIsShownStoresNothingAndTheTreeReloads)
{
    const qint64 j = juan(u"卷"_s);
    chapter(j, u"第5章"_s);
    chapter(j, u"第6章"_s);
    controller->onRefresh();
    const auto before = allRows<WriteChapterBox>();
    // Refuses only the second rename. The first chapter has already become 第1章 by then, so equal
    // rows before and after mean that this first write was taken back too.
    failWritesWhere("WriteChapterBox", "$ROW.name = '第2章'");
    controller->resetAllChapterNum(loadedJuan(j));
    EXPECT_FALSE(toastText().isEmpty());
    EXPECT_EQ(allRows<WriteChapterBox>(), before);
    EXPECT_EQ(treeNames(), (QStringList{u"[卷]"_s, u"第5章"_s, u"第6章"_s}));
}

TEST_F(BookMenuControllerTest, ReversingTheOrderStoresItAndReloads)
{
    const qint64 a = juan(u"甲"_s);
    juan(u"乙"_s);
    controller->onRefresh();
    // Flips the direction in the context and loads again; the volume created first, which stood at
    // the top, ends up last.
    controller->reverseOrder();
    EXPECT_TRUE(ctx.orderDesc);
    EXPECT_EQ(controller->state.juanList.last().id, a);
}

TEST_F(BookMenuControllerTest, SortingChaptersSavesTheEditorFirstAndReloadsOnReturn)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 id = chapter(j, u"第1章"_s);
    controller->sortChapter(stored(id));
    // The editor has to save before the sort page opens, so that the page works on rows that
    // include the latest edits.
    EXPECT_EQ(panes.saves, 1);
    EXPECT_EQ(neighbours->chapterSortPages, QList<qint64>{j});
    chapter(j, u"第2章"_s);
    // Plays the return from the sort page. The second chapter was added while the page was open,
    // so the tree can show two only if the return loads it again.
    neighbours->sortPageReturn();
    EXPECT_EQ(loadedJuan(j).chapters->size(), 2);
}

// ---- Neighbours in the tree ----------------------------------------------------------------------

TEST_F(BookMenuControllerTest, NextPreviousAndEndsOfVolumes)
{
    const qint64 j1 = juan(u"一"_s);
    const qint64 j2 = juan(u"二"_s);
    const qint64 a = chapter(j1, u"a"_s, 0);
    const qint64 b = chapter(j1, u"b"_s, 1);
    const qint64 c = chapter(j1, u"c"_s, 2);
    const qint64 d = chapter(j2, u"d"_s, 0);
    const qint64 absent = 4242;
    controller->onRefresh();

    struct Case {
        const char* what;
        qint64 id;
        std::optional<qint64> next;
        std::optional<qint64> last;
        bool atEnd;
    };
    // Next and previous run across volumes: after c, the last of the first volume, comes d, the
    // first of the second. An id that is not in the tree counts as standing before everything, so
    // its next is a and it has no previous.
    const Case cases[] = {
        {"first of the tree", a, b, std::nullopt, true},
        {"in between", b, c, a, false},
        {"last of a volume: the next volume's first", c, d, b, true},
        {"last of the tree", d, std::nullopt, c, true},
        {"absent: the first chapter, no previous", absent, a, std::nullopt, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(controller->findNextChapterId(row.id), row.next);
        EXPECT_EQ(controller->findLastChapterId(row.id), row.last);
        EXPECT_EQ(controller->isFirstOrLastOne(row.id), row.atEnd);
    }
    // No load is needed for this check, as the direction is read when asked. In descending order
    // even b, in the middle of its volume, counts as an end, but an absent chapter still does not.
    ctx.orderDesc = true;
    EXPECT_TRUE(controller->isFirstOrLastOne(b)) << "descending: every chapter";
    EXPECT_FALSE(controller->isFirstOrLastOne(absent));
}

TEST_F(BookMenuControllerTest, LiveCountsChangeOnlyTheChapterRow)
{
    const qint64 j = juan(u"卷"_s);
    const qint64 id = chapter(j, u"第1章"_s);
    controller->onRefresh();
    const qint64 header = loadedJuan(j).charCount;
    // Takes the count with punctuation first and the plain one second. The book total adds up the
    // chapter rows and so follows at once, while the volume's own counter stays as the last load
    // left it.
    controller->updateSelectionQty(id, 500, 400);
    EXPECT_EQ(loaded(id).charCount, 500);
    EXPECT_EQ(loaded(id).textCount, 400);
    EXPECT_EQ(loadedJuan(j).charCount, header);
    EXPECT_EQ(controller->getBookTextCount(), std::make_pair(qint64(500), qint64(400)));
}

TEST_F(BookMenuControllerTest, DetailTexts)
{
    WriteChapterBox c;
    c.name = u"第1章"_s;
    c.textCount = 100;
    c.charCount = 120;
    // Built from local date and time, so the expected 2025/01/09 08:05 is the same in every time
    // zone. The chapter's updateTime is left unset and reads as never modified.
    c.createTime = QDateTime(QDate(2025, 1, 9), QTime(8, 5)).toMSecsSinceEpoch();
    EXPECT_EQ(BookMenuController::chapterDetailText(c),
              u"章节名：第1章\n字数(纯文字)：100\n字数(带标点)：120\n修改时间：从未修改\n创建时间：2025/01/09 08:05"_s);
    WriteJuanBox j;
    j.name = u"第1卷"_s;
    j.chapterCount = 3;
    j.textCount = 7;
    j.charCount = 9;
    j.updateTime = c.createTime;
    j.createTime = c.createTime;
    EXPECT_EQ(BookMenuController::juanDetailText(j),
              u"分卷名：第1卷\n章节数：3\n字数(纯文字)：7\n字数(带标点)：9\n修改时间：2025/01/09 08:05\n创建时间：2025/01/09 08:05"_s);
    controller->showChapterDetailInfo(c);
    EXPECT_NE(top<RvMsgDialog>(), nullptr);
}

// ---- Every write of the tree against the panes and the store -------------------------------------

TEST_F(BookMenuControllerTest, EveryPaneCopyTakesWhatEachTreeWriteStoresAndKeepsItsText)
{
    // Each write runs on `target`, the first chapter of volume `j`; `other` is another volume.
    struct Write {
        const char* what;
        std::function<void(qint64 target, qint64 j, qint64 other)> run;
    };
    const Write writes[] = {
        {"rename", [this](qint64 id, qint64, qint64) { controller->storeChapterName(id, u"改过的名"_s); }},
        {"new chapter above it", [this](qint64 id, qint64, qint64) { controller->addChapterTo(stored(id), true); }},
        {"move to another volume", [this](qint64 id, qint64, qint64 other) { controller->moveChapter(id, book, other); }},
        {"renumber its volume", [this](qint64, qint64 j, qint64) { controller->resetAllChapterNum(loadedJuan(j), true); }},
        {"batch move",
         [this](qint64 id, qint64, qint64 other) {
             controller->setBatchMode(true);
             controller->flipChosen(id);
             controller->moveChosen(book, other);
         }},
    };
    for (const Write& write : writes) {
        for (Pane pane : {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft}) {
            SCOPED_TRACE(std::string(write.what) + " / pane " + std::to_string(int(pane)));
            const qint64 j = juan(u"卷"_s);
            const qint64 other = juan(u"别卷"_s);
            const qint64 target = chapter(j, u"第9章"_s, 0);
            chapter(j, u"第10章"_s, 1);
            panes.copies.clear();
            panes.open(pane, target, u"　　窗里没存的字"_s);
            controller->onRefresh();
            // Moves the clock past the set-up, so that the write gets a time of its own and is not
            // mistaken for the creation.
            ctx.advanceMillis(10);
            const WriteChapterBox before = stored(target);

            write.run(target, j, other);
            const WriteChapterBox after = stored(target);
            // Guards the comparisons that follow: if the write had done nothing, pane and row
            // would agree anyway and the test would pass for no reason.
            ASSERT_NE(after.version + after.updateTime, before.version + before.updateTime) << "the write stored";
            ASSERT_TRUE(panes.copy(pane));
            const WriteChapterBox& copy = *panes.copy(pane);
            EXPECT_EQ(copy.name, after.name);
            EXPECT_EQ(copy.sortIndex, after.sortIndex);
            EXPECT_EQ(copy.version, after.version);
            EXPECT_EQ(copy.updateTime, after.updateTime);
            EXPECT_EQ(copy.bookId, after.bookId);
            EXPECT_EQ(copy.juanId, after.juanId);
            EXPECT_EQ(copy.content, u"　　窗里没存的字"_s);

            // The pane's next save writes its text and leaves the tree's change in place.
            must(panes.flushPendingSaves());
            const WriteChapterBox saved = stored(target);
            EXPECT_EQ(saved.name, after.name);
            EXPECT_EQ(saved.sortIndex, after.sortIndex);
            EXPECT_EQ(saved.juanId, after.juanId);
            EXPECT_EQ(saved.content, u"　　窗里没存的字"_s);
            // The batch case leaves the mode on. Switching it off also drops the selection, so the
            // next pass starts without chosen chapters.
            controller->setBatchMode(false);
        }
    }
}

TEST_F(BookMenuControllerTest, EachPaneLetsGoOfAChapterGoingToTheRecycleBinAndItsTextGoesWithIt)
{
    struct Trash {
        const char* what;
        std::function<void(BookMenuController&, qint64)> run;
    };
    // The same expectations hold for a single chapter and for a batch of one. Both are called past
    // the confirmation dialog, so the result can be checked without waiting.
    const Trash trashes[] = {
        {"one chapter", [](BookMenuController& c, qint64 id) { c.trashChapter(id); }},
        {"batch",
         [](BookMenuController& c, qint64 id) {
             c.setBatchMode(true);
             c.flipChosen(id);
             c.trashChosen();
         }},
    };
    for (const Trash& trash : trashes) {
        for (Pane pane : {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft}) {
            SCOPED_TRACE(std::string(trash.what) + " / pane " + std::to_string(int(pane)));
            const qint64 j = juan(u"卷"_s);
            const qint64 target = chapter(j, u"第1章"_s);
            panes.copies.clear();
            panes.letGoIds.clear();
            // The text exists only in the pane. Finding it in the trashed row later proves that
            // the pane saved before the row went to the bin.
            panes.open(pane, target, u"　　最后写下的"_s);
            controller->onRefresh();

            trash.run(*controller, target);
            EXPECT_EQ(panes.letGoIds, QList<qint64>{target});
            EXPECT_FALSE(panes.copy(pane)) << "the pane shows the chapter no more";
            EXPECT_TRUE(stored(target).isDelete);
            EXPECT_EQ(stored(target).content, u"　　最后写下的"_s);
            controller->setBatchMode(false);
        }
    }
}

TEST_F(BookMenuControllerTest, AChapterDeletedForGoodAfterTheTreeLoadedStaysDeletedWhateverTheTreeDoesWithIt)
{
    struct Write {
        const char* what;
        std::function<void(BookMenuController&, const WriteChapterBox& gone, qint64 juanId, qint64 otherJuan)> run;
    };
    const Write writes[] = {
        {"rename", [](BookMenuController& c, const WriteChapterBox& g, qint64, qint64) { c.storeChapterName(g.id, u"新"_s); }},
        {"new chapter below it", [](BookMenuController& c, const WriteChapterBox& g, qint64, qint64) { c.addChapterTo(g); }},
        {"move", [](BookMenuController& c, const WriteChapterBox& g, qint64, qint64 o) { c.moveChapter(g.id, c.bookId, o); }},
        {"recycle bin", [](BookMenuController& c, const WriteChapterBox& g, qint64, qint64) { c.trashChapter(g.id); }},
        {"renumber",
         [](BookMenuController& c, const WriteChapterBox&, qint64 j, qint64) {
             // A copy, as the page hands over: a renumber that reloads replaces the loaded list.
             std::optional<WriteJuanBox> juan;
             for (const WriteJuanBox& loaded : c.state.juanList)
                 if (loaded.id == j)
                     juan = loaded;
             ASSERT_TRUE(juan.has_value());
             c.resetAllChapterNum(*juan);
         }},
        {"batch move", [](BookMenuController& c, const WriteChapterBox&, qint64, qint64 o) { c.moveChosen(c.bookId, o); }},
        {"batch trash", [](BookMenuController& c, const WriteChapterBox&, qint64, qint64) { c.trashChosen(); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        const qint64 j = juan(u"卷"_s);
        const qint64 other = juan(u"别卷"_s);
        const qint64 kept = chapter(j, u"第5章"_s, 0);
        const qint64 gone = chapter(j, u"第6章"_s, 1);
        panes.copies.clear();
        panes.open(Pane::FixRight, gone, u"　　窗里的旧字"_s);
        controller->onRefresh();
        // Both chapters are chosen for every case, although only the two batch writes look at the
        // selection. Each batch thus holds one chapter that exists and one that is gone.
        controller->setBatchMode(true);
        controller->flipChosen(kept);
        controller->flipChosen(gone);
        // Copied before the deletion, as a page would still hold it; after the write the tree no
        // longer has this chapter.
        const WriteChapterBox loadedGone = loaded(gone);
        // An emptied recycle bin on another device, synced in after the load.
        must(WriteChapterDao::deleteChapter(gone));
        const qsizetype chaptersBefore = must(WriteChapterDao::getAllChapterByJuanId(j, false)).size();

        write.run(*controller, loadedGone, j, other);
        EXPECT_FALSE(must(WriteChapterDao::getChapterById(gone)).has_value());
        EXPECT_NE(stored(kept).id, 0);
        EXPECT_EQ(loaded(gone).id, 0) << "the tree no longer lists it";
        // The count may fall, since a batch can take the kept chapter away, but it must not rise:
        // placing a chapter below one that is gone may not add a row.
        EXPECT_LE(must(WriteChapterDao::getAllChapterByJuanId(j, false)).size(), chaptersBefore);
        must(panes.flushPendingSaves());
        EXPECT_FALSE(must(WriteChapterDao::getChapterById(gone)).has_value()) << "nor does a pane's save bring it back";
        controller->setBatchMode(false);
    }
}

TEST_F(BookMenuControllerTest, AFailedWriteOfSeveralRowsStoresNoneOfThemShowsTheErrorAndReloads)
{
    // Each write runs on three chapters of volume `j` (sortIndex 0, 1, 2) and another volume; the
    // write of the row `failWhere` names fails, after a first row of the write went through.
    struct Write {
        const char* what;
        const char* table;
        // The write that fails: of this row, and for the volumes only of its new name (a load
        // that stores a volume's counters still goes through).
        std::function<QByteArray(const QList<qint64>& ids, qint64 other)> failWhere;
        std::function<void(const QList<qint64>& ids, qint64 other)> run;
    };
    // Each condition hits a row that is written late. With the new chapter, the insert and the
    // shift of the second chapter come before the refused third one; for the volumes 第5卷 is
    // renamed before 第9卷 is refused. Something is therefore already written that has to be taken
    // back.
    const Write writes[] = {
        {"new chapter between others: the shift fails after the insert", "WriteChapterBox",
         [](const QList<qint64>& ids, qint64) { return "$ROW.id = " + QByteArray::number(ids[2]); },
         [this](const QList<qint64>& ids, qint64) { controller->addChapterTo(stored(ids[0])); }},
        {"batch move", "WriteChapterBox",
         [](const QList<qint64>& ids, qint64) { return "$ROW.id = " + QByteArray::number(ids[2]); },
         [this](const QList<qint64>& ids, qint64 other) {
             for (qint64 id : ids)
                 controller->flipChosen(id);
             controller->moveChosen(book, other);
         }},
        {"batch trash", "WriteChapterBox",
         [](const QList<qint64>& ids, qint64) { return "$ROW.id = " + QByteArray::number(ids[2]); },
         [this](const QList<qint64>& ids, qint64) {
             for (qint64 id : ids)
                 controller->flipChosen(id);
             controller->trashChosen();
         }},
        {"renumber the volumes", "WriteJuanBox",
         [](const QList<qint64>&, qint64 other) { return "$ROW.id = " + QByteArray::number(other) + " AND $ROW.name <> '第9卷'"; },
         [this](const QList<qint64>&, qint64) { controller->resetAllJuanNum(); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        const qint64 j = juan(u"第5卷"_s);
        const qint64 other = juan(u"第9卷"_s);
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i)
            ids << chapter(j, u"第%1章"_s.arg(i + 7), i);
        controller->onRefresh();
        controller->setBatchMode(true);
        // Taken after the load, which may itself store counters, so a difference later can come
        // only from the write under test.
        const auto chaptersBefore = allRows<WriteChapterBox>();
        const auto juansBefore = allRows<WriteJuanBox>();
        failWritesWhere(write.table, write.failWhere(ids, other));
        // Compared as an object and not by its text, because the toast of the pass before may
        // still be there with the same words.
        const auto toastBefore = RvToast::lastToast();
        // Created after the set-up load, so it counts only the loads that the failed write sets
        // off.
        QSignalSpy loads(controller.get(), &BookMenuController::treeLoaded);

        write.run(ids, other);
        EXPECT_NE(RvToast::lastToast(), toastBefore) << "the error is shown";
        EXPECT_FALSE(toastText().isEmpty());
        EXPECT_EQ(allRows<WriteChapterBox>(), chaptersBefore);
        EXPECT_EQ(allRows<WriteJuanBox>(), juansBefore);
        EXPECT_GE(loads.count(), 1) << "the tree shows what is stored";
        EXPECT_EQ(loadedJuan(j).chapters.value_or(QList<WriteChapterBox>{}).size(), 3);
        controller->setBatchMode(false);
    }
}

TEST_F(BookMenuControllerTest, DismissingADialogChangesNothingAndAnEmptyNameIsStored)
{
    const qint64 j = juan(u"空卷"_s);
    const qint64 full = juan(u"有章的卷"_s);
    const qint64 id = chapter(full, u"第1章"_s);
    controller->onRefresh();
    controller->setBatchMode(true);
    // With nothing chosen the batch trash would end in a toast and open no dialog to dismiss.
    controller->flipChosen(id);
    struct Dialog {
        const char* what;
        std::function<void(BookMenuController&)> open;
    };
    // Copies, because a reference into the tree would not outlast a load. The volume to delete is
    // the empty one, since a volume with chapters is refused before any dialog opens.
    const WriteChapterBox shown = loaded(id);
    const WriteJuanBox emptyJuan = loadedJuan(j);
    const Dialog dialogs[] = {
        {"rename chapter", [shown](BookMenuController& c) { c.renameChapter(shown); }},
        {"rename volume", [emptyJuan](BookMenuController& c) { c.renameJuan(emptyJuan); }},
        {"new volume", [](BookMenuController& c) { c.addJuan(); }},
        {"recycle bin", [shown](BookMenuController& c) { c.deleteChapter(shown, [] { ADD_FAILURE(); }); }},
        {"delete volume", [emptyJuan](BookMenuController& c) { c.deleteJuan(emptyJuan); }},
        {"batch trash", [](BookMenuController& c) { c.batchMoveToTrash(); }},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        const auto chapters = allRows<WriteChapterBox>();
        const auto juans = allRows<WriteJuanBox>();
        dialog.open(*controller);
        // Input and confirm dialogs have different cancel buttons, so the type on top decides
        // which one is tapped. The recycle bin case also fails if its callback runs after the
        // cancel.
        if (auto* input = top<RvInputDialog>())
            tap(input->cancelWell());
        else if (auto* confirm = top<RvConfirmDialog>())
            tap(confirm->leftWell());
        else
            FAIL() << "no dialog";
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        EXPECT_EQ(allRows<WriteChapterBox>(), chapters);
        EXPECT_EQ(allRows<WriteJuanBox>(), juans);
    }

    struct Empty {
        const char* what;
        std::function<void(BookMenuController&)> open;
        std::function<QString()> name;
    };
    // Here the dialogs are confirmed with an empty field. The empty name is accepted and stored,
    // so code that shows names has to cope with one.
    const Empty empties[] = {
        {"chapter", [shown](BookMenuController& c) { c.renameChapter(shown); }, [&] { return stored(id).name; }},
        {"volume", [emptyJuan](BookMenuController& c) { c.renameJuan(emptyJuan); }, [&] { return storedJuan(j).name; }},
    };
    for (const Empty& empty : empties) {
        SCOPED_TRACE(empty.what);
        empty.open(*controller);
        auto* input = top<RvInputDialog>();
        ASSERT_NE(input, nullptr);
        input->field()->controller()->setText(QString());
        tap(input->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return empty.name().isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }
}

TEST_F(BookMenuControllerTest, aChapterOrVolumeDeletedSinceTheLoadIsNoLongerListedAfterRenumbering)
{
    const qint64 j = juan(u"第3卷"_s);
    const qint64 goneJuan = juan(u"第4卷"_s);
    const qint64 kept = chapter(j, u"第7章"_s, 0);
    const qint64 gone = chapter(j, u"第8章"_s, 1);
    controller->onRefresh();
    must(WriteChapterDao::deleteChapter(gone));
    controller->resetAllChapterNum(loadedJuan(j));
    // Renumbering has to drop the deleted chapter from the list as well as rename the kept one:
    // 第7章 becomes 第1章, the count falls to 1 and the volume names stay untouched.
    EXPECT_EQ(treeNames(), (QStringList{u"[第3卷]"_s, u"第1章"_s, u"[第4卷]"_s}));
    EXPECT_EQ(loadedJuan(j).chapterCount, 1);
    EXPECT_EQ(loaded(kept).name, u"第1章"_s);

    must(WriteJuanDao::deleteJuan(goneJuan));
    // The same for volumes: the deleted 第4卷 leaves the tree, and 第3卷, now the only one, becomes
    // 第1卷.
    controller->resetAllJuanNum();
    EXPECT_EQ(treeNames(), (QStringList{u"[第1卷]"_s, u"第1章"_s}));
}

} // namespace
