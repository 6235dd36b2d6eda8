/*
 * Drives the book detail controller against a real store and overlay, without the page around it.
 * A test usually stores its volumes, chapters or graphs first, then opens the controller, which
 * loads them into its state, and then calls an action as a button would. Dialogs and sheets are
 * found on top of the overlay and answered there. Results are read back from the store, the
 * controller's state, the toast and the signals meant for the chapter tree. Data stored after
 * opening reaches the state only through a reload, so the order of these steps matters.
 */
#include "app/pages/my_book/book_detail_controller.h"

#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/juan_drop_menu.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "shelf_store_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// Owns one controller at a time, plus short helpers for filling the store and for finding what the
// controller has opened.
class BookDetailControllerTest : public ShelfStoreTest {
protected:
    // The controller was built with the fixture's context, so it is destroyed before the base
    // takes its parts down.
    void TearDown() override
    {
        controller.reset();
        ShelfStoreTest::TearDown();
    }

    // Replaces the previous controller, which is destroyed here. References to it and signal spies
    // on it do not carry over, so spies are created after this call.
    BookDetailController& open(qint64 bookId, bool isGang = false)
    {
        controller = std::make_unique<BookDetailController>(context, bookId, isGang);
        controller->getBookDetail();
        return *controller;
    }

    // A book with no volume and no chapter.
    qint64 plainBook(const QString& name, bool hideJuan = false)
    {
        const qint64 id = book(name);
        // Any volume that exists right after the book is created is removed, so tests can count
        // volumes and numbers from zero.
        for (const WriteJuanBox& juan : must(WriteJuanDao::getAllByBookId(id, false)))
            must(WriteJuanDao::deleteJuan(juan.id));
        if (hideJuan) {
            // The row is read afresh and only the flag is changed, so the update writes the other
            // fields back as they are stored.
            WriteBookBox row = stored(id);
            row.hideJuan = true;
            must(WriteBookDao::update(&row));
        }
        return id;
    }
    qint64 juan(qint64 bookId, const QString& name) { return must(WriteJuanDao::addJuan(bookId, name)); }
    void chapter(qint64 bookId, qint64 juanId, const QString& name)
    {
        must(WriteChapterDao::addChapter(bookId, juanId, ToolsClock::nanoTime(), 0, false, false, name, QString()));
    }
    // Fetches the volume as a stored row, the form `createChapter` takes. A missing id is recorded
    // as a failure and gives a default row, and the calling test carries on.
    WriteJuanBox listed(qint64 bookId, qint64 juanId)
    {
        for (const WriteJuanBox& j : must(WriteJuanDao::getAllByBookId(bookId, true)))
            if (j.id == juanId)
                return j;
        ADD_FAILURE() << "no volume " << juanId;
        return {};
    }
    QList<WriteChapterBox> chaptersOf(qint64 juanId) { return must(WriteChapterDao::getAllChapterByJuanId(juanId, false)); }

    // The open new-chapter dialog, or null.
    AddChapterDialog* chapterDialog() const
    {
        // The new-chapter dialog is the content of a card, and the card is what lies on the
        // overlay. Null therefore means either no card on top or a card with other content.
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<AddChapterDialog*>(card->content()) : nullptr;
    }
    // The open action sheet's row texts.
    QStringList sheetRows() const
    {
        // Takes the first label in each row. With no sheet on top the list is empty, so a
        // comparison with expected rows fails cleanly.
        QStringList out;
        if (auto* sheet = top<RvActionListBottomSheet>())
            for (RvInkWell* row : sheet->rows())
                out << row->findChild<QLabel*>()->text();
        return out;
    }
    // The index counts from 0 and must be within the sheet's rows. The assertion leaves this
    // helper only, so the calling test still goes on after a failure.
    void pickSheetRow(int index)
    {
        auto* sheet = top<RvActionListBottomSheet>();
        ASSERT_NE(sheet, nullptr);
        tap(sheet->rows().at(index));
    }

    std::unique_ptr<BookDetailController> controller;
};

TEST_F(BookDetailControllerTest, LoadsTheBookItsGraphsAndCoverAndOpensOnTheOutlineTabForIsGang)
{
    const qint64 id = plainBook(u"书"_s);
    // Stored before opening, because the graphs are read into the state when the book is loaded.
    must(RelationDao::add(id, u"人物图"_s));
    open(id);
    ASSERT_TRUE(controller->state.book.has_value());
    EXPECT_EQ(controller->state.book->name, u"书"_s);
    EXPECT_EQ(controller->state.relations.size(), 1);
    EXPECT_EQ(controller->state.tabIndex, BookDetailController::kChapterTab);
    EXPECT_TRUE(controller->state.coverPath.isEmpty()) << "a book without a cover";

    open(id, true);
    EXPECT_EQ(controller->state.tabIndex, BookDetailController::kGangTab);

    // With no such book the state stays without one, and both add flows must then return without
    // opening anything.
    open(id + 12345);
    EXPECT_FALSE(controller->state.book.has_value()) << "no book has the id";
    EXPECT_TRUE(controller->state.coverPath.isEmpty());
    controller->addChapter();
    controller->addJuan();
    EXPECT_EQ(overlay->topRoute(), nullptr) << "the add flows need a loaded book";
}

TEST_F(BookDetailControllerTest, TheNewChapterDialogProposesTheNumberAfterTheVolumesLastChapter)
{
    struct Case {
        const char* what;
        QStringList chapters;
        QString proposed;
    };
    // The last chapter's number is raised by one in its own style. Padding keeps its width, so 009
    // becomes 010 and 099 becomes 100, while Chinese numerals stay Chinese. Text after 章 is not
    // carried over.
    const Case cases[] = {
        {"nominal: 099 continues with three digits", {u"第098章"_s, u"第099章"_s}, u"第100章"_s},
        {"nominal: leading zeros are kept", {u"第009章"_s}, u"第010章"_s},
        {"nominal: Chinese numerals", {u"第十二章"_s}, u"第十三章"_s},
        {"nominal: the rest of the title is dropped", {u"第12章 风起"_s}, u"第13章"_s},
        {"edge: an empty volume starts at 1", {}, u"第1章"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name repeats, but each round has a new book id and its own volume, so earlier
        // chapters do not affect the proposal.
        const qint64 id = plainBook(u"书"_s);
        const qint64 juanId = juan(id, u"卷"_s);
        for (const QString& name : c.chapters)
            chapter(id, juanId, name);
        open(id);
        controller->addChapter();
        AddChapterDialog* dialog = chapterDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->name(), c.proposed);
        // Closed by hand so that the next round finds its own dialog on top and not this one.
        RvModalRoute::closeRouteOf(dialog);
    }
}

TEST_F(BookDetailControllerTest, ANewVolumeIsProposedAfterTheFirstListedVolumeAndAnyNameIsStored)
{
    struct Case {
        const char* what;
        QStringList juans;
        QString proposed;
        QString typed;
    };
    // The proposal differs from the typed name in the last two cases, which shows that the field's
    // text is stored and not the proposal. 第五卷 leads to 第六卷, so volumes keep Chinese numerals too.
    const Case cases[] = {
        {"edge: a book without volumes starts at 1", {}, u"第1卷"_s, u"第1卷"_s},
        {"nominal: after the highest sort index", {u"第1卷"_s, u"第2卷"_s}, u"第3卷"_s, u"第3卷 终"_s},
        {"nominal: an empty name is accepted", {u"第五卷"_s}, u"第六卷"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = plainBook(u"书"_s);
        for (const QString& name : c.juans)
            juan(id, name);
        open(id);
        // Made anew in each round because `open` has just replaced the controller.
        QSignalSpy refresh(controller.get(), &BookDetailController::treeRefreshRequested);
        controller->addJuan();
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->controller()->text(), c.proposed);
        dialog->field()->controller()->setText(c.typed);
        tap(dialog->confirmWell());
        const auto juans = must(WriteJuanDao::getAllByBookId(id, true));
        // Asserted before the first row is read. The new volume has the highest sort index and is
        // therefore listed first.
        ASSERT_EQ(juans.size(), c.juans.size() + 1);
        EXPECT_EQ(juans.first().name, c.typed);
        EXPECT_EQ(refresh.count(), 1);
        EXPECT_EQ(controller->state.book->juanCount, juans.size()) << "the header shows the new count";
    }
}

TEST_F(BookDetailControllerTest, ANewChapterTakesTheNumberInItsTitleElseItsPlaceAndNeedsAVolumeThatStillExists)
{
    const qint64 id = plainBook(u"书"_s);
    const qint64 juanId = juan(id, u"第1卷"_s);
    chapter(id, juanId, u"第1章"_s);
    chapter(id, juanId, u"第2章"_s);
    open(id);
    const WriteJuanBox volume = listed(id, juanId);

    struct Case {
        const char* what;
        QString name;
        qint64 sortIndex;
    };
    // The cases build on each other, so their order matters. Two chapters exist at the start. The
    // first case takes 13 from its title and makes three live chapters, so 楔子 gets 3; that makes
    // four, so the empty name gets 4.
    const Case cases[] = {
        {"nominal: the number in the title", u"第13章 夜"_s, 13},
        {"nominal: no number takes the count of live chapters", u"楔子"_s, 3},
        {"edge: an empty name is stored as typed", QString(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 newId = 0;
        // The callback delivers the new chapter's id, which the lookup below depends on; if it
        // were not called, id 0 would be looked up.
        ASSERT_TRUE(controller->createChapter(volume, c.name, [&](qint64 created) { newId = created; }));
        const auto created = must(WriteChapterDao::getChapterById(newId));
        ASSERT_TRUE(created.has_value());
        EXPECT_EQ(created->name, c.name);
        EXPECT_EQ(created->juanId, juanId);
        EXPECT_EQ(created->sortIndex, c.sortIndex);
    }
    // Two chapters from the setup plus three created here.
    EXPECT_EQ(controller->state.book->chapterCount, 5) << "the header reloaded";

    struct Refusal {
        const char* what;
        std::optional<WriteJuanBox> juan;
        QString toast;
    };
    // A copy whose id matches no stored volume stands for one deleted in the meantime.
    WriteJuanBox gone = volume;
    gone.id = volume.id + 999;
    const Refusal refusals[] = {
        {"robustness: no volume chosen", std::nullopt, BookDetailController::kChooseJuan},
        {"robustness: the volume was deleted while the dialog was open", gone, BookDetailController::kJuanGone},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // Counts the chapters of the whole store, so a chapter filed under a wrong book or volume
        // would show as well.
        const qint64 before = must(WriteChapterDao::count());
        bool called = false;
        EXPECT_FALSE(controller->createChapter(r.juan, u"第9章"_s, [&](qint64) { called = true; }));
        EXPECT_EQ(toastText(), r.toast);
        EXPECT_EQ(must(WriteChapterDao::count()), before) << "nothing stored";
        EXPECT_FALSE(called);
    }
}

TEST_F(BookDetailControllerTest, WithoutVolumesTheAddFlowRefusesOrMakesTheDefaultVolumeWhenTheyAreHidden)
{
    const qint64 shown = plainBook(u"显示分卷"_s);
    open(shown);
    controller->addChapter();
    EXPECT_EQ(toastText(), BookDetailController::kAddJuanFirst);
    EXPECT_EQ(overlay->topRoute(), nullptr);
    EXPECT_TRUE(must(WriteJuanDao::getAllByBookId(shown, true)).isEmpty()) << "no volume made while they are shown";

    // With volumes hidden the user cannot be asked to add one, so the flow makes a default volume
    // itself.
    const qint64 hidden = plainBook(u"隐藏分卷"_s, true);
    open(hidden);
    qint64 created = 0;
    // Here the menu skips its sheet, since a choice between volume and chapter makes no sense
    // while volumes are hidden.
    controller->addMenu();
    AddChapterDialog* dialog = chapterDialog();
    ASSERT_NE(dialog, nullptr) << "hidden volumes go straight to the new chapter";
    EXPECT_EQ(dialog->juanMenu(), nullptr) << "no drop-down while volumes are hidden";
    const auto juans = must(WriteJuanDao::getAllByBookId(hidden, true));
    ASSERT_EQ(juans.size(), 1);
    EXPECT_EQ(juans.first().name, u"默认分卷"_s);
    EXPECT_EQ(dialog->name(), u"第1章"_s);

    // Confirmed with the preselected volume, the callback given to the flow gets the new id.
    RvModalRoute::closeRouteOf(dialog);
    // The second run has to use the volume made by the first one; the chapter's volume id is
    // compared with it below.
    controller->addChapter([&](qint64 id) { created = id; });
    dialog = chapterDialog();
    ASSERT_NE(dialog, nullptr);
    tap(top<RvCustomDialog>()->rightWell());
    const auto chapter = must(WriteChapterDao::getChapterById(created));
    ASSERT_TRUE(chapter.has_value());
    EXPECT_EQ(chapter->juanId, juans.first().id);
    EXPECT_EQ(chapter->name, u"第1章"_s);
}

TEST_F(BookDetailControllerTest, TheChapterIsStoredInThePickedVolumeOnceAndTheTreeFollowsEveryClosing)
{
    const qint64 id = plainBook(u"书"_s);
    const qint64 first = juan(id, u"第一卷"_s);
    const qint64 second = juan(id, u"第二卷"_s);
    juan(id, u"第三卷"_s);
    chapter(id, first, u"第三十章"_s);
    chapter(id, second, u"第5章"_s);
    open(id);
    QSignalSpy refresh(controller.get(), &BookDetailController::treeRefreshRequested);
    int calls = 0;
    qint64 created = 0;
    // The second argument names the volume to preselect. Its last chapter is 第5章, so 第6章 is
    // proposed; the first volume would have led to 第三十一章.
    controller->addChapter(
        [&](qint64 newId) {
            ++calls;
            created = newId;
        },
        second);
    AddChapterDialog* dialog = chapterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->juanMenu(), nullptr);
    EXPECT_EQ(dialog->name(), u"第6章"_s) << "the given volume is preselected";
    EXPECT_EQ(dialog->juanMenu()->currentText(), u"第二卷"_s);
    EXPECT_EQ(dialog->juanMenu()->count(), 3);
    EXPECT_EQ(dialog->juanMenu()->itemText(0), u"第三卷"_s) << "highest sort index first";

    // Rows are looked up by volume id, because the menu lists the highest sort index first and the
    // row does not follow the order of creation.
    const int firstRow = dialog->juanMenu()->findData(first);
    dialog->juanMenu()->setCurrentIndex(firstRow);
    // Qt does not emit this signal when the index is set from code, only when a user picks a row,
    // so the test emits it to complete the pick.
    Q_EMIT dialog->juanMenu()->activated(firstRow);
    dialog->nameField()->controller()->setText(u"第三十一章 归来"_s);
    // The line edit must have focus before the key is sent, so that Enter arrives as it would from
    // a user typing the name.
    ASSERT_TRUE(waitUntil([&] { return dialog->nameField()->lineEdit()->hasFocus(); }));
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    // The refresh comes after the dialog has closed, not during the key press, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return refresh.count() == 1; })) << "the tree follows once the dialog closed";
    EXPECT_EQ(calls, 1) << "Enter confirms once";
    const auto stored = must(WriteChapterDao::getChapterById(created));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->juanId, first);
    EXPECT_EQ(stored->name, u"第三十一章 归来"_s);
    EXPECT_EQ(chaptersOf(first).size(), 2);

    // Closed by a click outside: dismissed, nothing created.
    const qint64 before = must(WriteChapterDao::count());
    controller->addChapter([&](qint64) { ++calls; });
    ASSERT_NE(chapterDialog(), nullptr);
    // Two pixels from the left and bottom edges of the host, which lies outside the dialog card.
    clickAt(QPoint(2, host->height() - 2));
    // Dismissing the dialog also refreshes the tree, so the count rises to 2 while the callback
    // count stays at 1.
    ASSERT_TRUE(waitUntil([&] { return refresh.count() == 2; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(must(WriteChapterDao::count()), before);
}

TEST_F(BookDetailControllerTest, HidingVolumesTwiceRestoresTheFlagWithANewerTimeAndADeletedBookStaysDeleted)
{
    const qint64 id = plainBook(u"书"_s);
    open(id);
    QSignalSpy refresh(controller.get(), &BookDetailController::treeRefreshRequested);
    const qint64 before = stored(id).updateTime;
    // Changed elsewhere after the page loaded: kept.
    WriteBookBox meanwhile = stored(id);
    meanwhile.author = u"别处改的"_s;
    must(WriteBookDao::update(&meanwhile));

    // Moves the test clock on by five seconds, so the new update time is strictly later than the
    // old one.
    ctx.micros += 5'000'000;
    controller->hideOrShowJuan();
    EXPECT_TRUE(stored(id).hideJuan);
    EXPECT_EQ(toastText(), BookDetailController::kJuanHidden);
    EXPECT_EQ(stored(id).author, u"别处改的"_s);
    // A marker toast: if showing the volumes raised a toast of its own, the text read below would
    // no longer be x.
    RvToast::showNormal(u"x"_s);
    ctx.micros += 5'000'000;
    controller->hideOrShowJuan();
    EXPECT_FALSE(stored(id).hideJuan);
    EXPECT_EQ(toastText(), u"x"_s) << "no toast when showing";
    EXPECT_GT(stored(id).updateTime, before);
    EXPECT_EQ(refresh.count(), 2);

    // The controller still has the book in its state, so this checks that the switch does not
    // write the deleted row back.
    must(WriteBookDao::deleteBook(id));
    controller->hideOrShowJuan();
    EXPECT_FALSE(must(WriteBookDao::getBookById(id)).has_value()) << "not created again";
}

TEST_F(BookDetailControllerTest, MovingToTheOutlineTabEndsBatchModeOtherTabsKeepIt)
{
    open(plainBook(u"书"_s));
    QSignalSpy ended(controller.get(), &BookDetailController::batchModeEnded);
    struct Step {
        const char* what;
        int tab;
        bool batchAfter;
        int endedCount;
    };
    controller->setBatchMode(true);
    // The steps run in sequence on one controller, each starting from the state the last one left.
    // The signal count is a running total: it reaches 1 when 大纲 ends batch mode and stays there,
    // as the second visit has nothing to end.
    const Step steps[] = {
        {"卡片 keeps batch mode", 2, true, 0},
        {"目录 keeps batch mode", 0, true, 0},
        {"an index out of range changes nothing", 9, true, 0},
        {"大纲 ends it here and in the tree", BookDetailController::kGangTab, false, 1},
        {"大纲 again without batch mode tells nobody", BookDetailController::kGangTab, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        controller->changeTab(s.tab);
        EXPECT_EQ(controller->state.batchMode, s.batchAfter);
        EXPECT_EQ(ended.count(), s.endedCount);
    }
    EXPECT_EQ(controller->state.tabIndex, BookDetailController::kGangTab);
}

TEST_F(BookDetailControllerTest, TheMenuSwitchesStoreTheGlobalOrderAndHeaderAndTellTheTree)
{
    open(plainBook(u"书"_s));
    QSignalSpy refresh(controller.get(), &BookDetailController::treeRefreshRequested);
    QSignalSpy reversed(controller.get(), &BookDetailController::orderReversed);

    // Set to 2 first, so that picking row 1 is a real change and not the value already stored.
    ASSERT_TRUE(WriteSpUtil::setChapterSortType(2).ok());
    controller->chooseChapterSortType();
    EXPECT_EQ(sheetRows(), BookDetailController::chapterSortTypes());
    pickSheetRow(1);
    EXPECT_EQ(WriteSpUtil::getChapterSortType(), 1);
    EXPECT_EQ(refresh.count(), 1);

    // The starting value is read, not assumed, and the check is for its opposite.
    const bool desc = WriteSpUtil::getBookOrderDesc();
    controller->reverseOrder();
    EXPECT_EQ(WriteSpUtil::getBookOrderDesc(), !desc);
    // The total is one refresh from the sort type and one from the order; the order also has a
    // signal of its own.
    EXPECT_EQ(refresh.count(), 2);
    EXPECT_EQ(reversed.count(), 1);

    const bool hidden = controller->state.headerHidden;
    controller->hideBookHeader();
    EXPECT_EQ(controller->state.headerHidden, !hidden);
    EXPECT_EQ(WriteSpUtil::getHideBookHeader(), !hidden);
    // A second call brings the header back, so the switch is a plain toggle.
    controller->hideBookHeader();
    EXPECT_EQ(controller->state.headerHidden, hidden);
}

TEST_F(BookDetailControllerTest, TheAddMenusOfferTheirChoicesAndTheOutlineOnesGoToTheOutlineTab)
{
    const qint64 id = plainBook(u"书"_s);
    // The new-chapter choice needs a volume while volumes are shown; without one it would end in a
    // toast and no dialog.
    juan(id, u"第1卷"_s);
    open(id);
    controller->addMenu();
    EXPECT_EQ(sheetRows(), (QStringList{u"新建卷"_s, u"新建章"_s}));
    pickSheetRow(1);
    // The dialog may open only after the sheet has gone, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return chapterDialog() != nullptr; }));
    RvModalRoute::closeRouteOf(chapterDialog());
    // The overlay must be empty again before the next menu, or the helpers could find the closing
    // dialog on top.
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));

    QSignalSpy types(controller.get(), &BookDetailController::addGangTypeRequested);
    QSignalSpy items(controller.get(), &BookDetailController::addGangChapterRequested);
    controller->addGang();
    EXPECT_EQ(sheetRows(), (QStringList{u"新建分类"_s, u"新建大纲"_s}));
    // The outline choices create nothing here; the controller only raises a signal for each, so
    // the test counts signals.
    pickSheetRow(0);
    EXPECT_EQ(types.count(), 1);
    controller->addGang();
    pickSheetRow(1);
    EXPECT_EQ(items.count(), 1);
}

TEST_F(BookDetailControllerTest, TheRelationGraphEntryOpensTheOnlyGraphOrAsksAmongSeveral)
{
    const qint64 id = plainBook(u"书"_s);
    open(id);
    controller->goRelationMap();
    EXPECT_EQ(overlay->topRoute(), nullptr) << "no graph: nothing";
    must(RelationDao::add(id, u"甲"_s));
    // The graph list lives in the loaded state, so a graph added to the store is seen only after
    // this reload.
    controller->getBookDetail();
    controller->goRelationMap();
    EXPECT_EQ(top<RvListDialog>(), nullptr) << "one graph opens directly";
    must(RelationDao::add(id, u"乙"_s));
    controller->getBookDetail();
    controller->goRelationMap();
    EXPECT_NE(top<RvListDialog>(), nullptr) << "two graphs: the user picks";
}


TEST_F(BookDetailControllerTest, TheSyncButtonTurnsWhileASyncRunsAndShowsTheDueMarkOnlyForHandOnlySync)
{
    open(plainBook(u"书"_s));
    context.sync.setIsSyncing(true);
    EXPECT_TRUE(controller->isSyncSpinning());
    context.sync.setIsSyncing(false);
    EXPECT_FALSE(controller->isSyncSpinning());

    // The mark needs two conditions at once: a sync is due, and syncing is set to be done by hand
    // only. The steps turn on the first, then the second, then take the first away, and the mark
    // shows only in the middle.
    context.sync.setNeedSync(true);
    EXPECT_FALSE(controller->showSyncDot()) << "automatic sync: no mark";
    ASSERT_TRUE(context.settings.setOnlyHandSync(true).ok());
    EXPECT_TRUE(controller->showSyncDot());
    context.sync.setNeedSync(false);
    EXPECT_FALSE(controller->showSyncDot()) << "nothing due";
}

} // namespace
