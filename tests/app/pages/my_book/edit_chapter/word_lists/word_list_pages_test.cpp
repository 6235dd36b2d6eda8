// The list-page pattern over the four word lists (auto-replace rules, global and book phrases,
// sensitive words), each case run for every kind: picking in batch mode, the last row dragged to
// the top, deleting with its confirmation and what the store keeps, the empty page, the editor told
// when the page goes, two copies of one page sharing their controller, and the editor's 其他 tab
// opening each page.
#include "word_list_fixture.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/edit_chapter/setting/other_setting_view.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"

#include "app/widgets/floating_add_button.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "app/widgets/vn_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

namespace {

// Every test starts on a fresh store, but the kinds looped over inside one test share it. The
// rounds stay apart because each kind has its own table and each round closes its page.
class WordListPagesTest : public WordListPageFixture {};

TEST_F(WordListPagesTest, SelectAllThenOneTapDropsTheCountByOneAndClearsAllSelected)
{
    for (const WordListKind& kind : wordListKinds()) {
        SCOPED_TRACE(kind.name);
        seed(kind, {u"甲"_s, u"乙"_s, u"丙"_s});
        WordListPage& page = openPage(kind);
        WordListController& c = *page.listController();
        WordListPageFrame& frame = *page.frame();
        EXPECT_TRUE(frame.moreButton()->isVisible());
        EXPECT_FALSE(frame.batchBar()->isVisible());

        // The controller changes at once, while the frame's buttons, label and list are read only
        // after settle() has run the event loop. Checks on the controller alone, such as the one
        // after the second tap below, need no settle().
        c.startBatchMode();
        settle();
        EXPECT_TRUE(frame.batchBar()->isVisible());
        EXPECT_TRUE(frame.closeButton()->isVisible());
        EXPECT_FALSE(frame.moreButton()->isVisible());
        EXPECT_FALSE(frame.addButton()->isVisible()) << "no adding in batch mode";
        EXPECT_FALSE(frame.list()->isHandleShown(0)) << "no dragging in batch mode";
        EXPECT_EQ(frame.countLabel()->text(), u"已选中 0 条"_s);

        c.selectAll();
        settle();
        EXPECT_EQ(c.selectedCount(), 3);
        EXPECT_TRUE(c.allSelected());
        EXPECT_TRUE(frame.selectAllButton()->isChecked());

        // In batch mode a tap toggles one row, so 3 picked become 2 and row 1 is the one left out.
        // The controller, the count label, the select-all button and the list model are each
        // checked, since each could fall behind on its own.
        c.onTap(1);
        settle();
        EXPECT_EQ(c.selectedCount(), 2);
        EXPECT_FALSE(c.allSelected());
        EXPECT_FALSE(c.isSelected(1));
        EXPECT_FALSE(frame.selectAllButton()->isChecked());
        EXPECT_EQ(frame.countLabel()->text(), u"已选中 2 条"_s);
        EXPECT_FALSE(frame.model()->rows().at(1).selected);
        EXPECT_TRUE(frame.model()->rows().at(2).selected);

        c.onTap(1);
        EXPECT_TRUE(c.allSelected()) << "every row picked by hand is all selected too";

        // All three rows are picked again at this point, so the zero count below shows that
        // leaving batch mode drops the picks rather than finding none.
        c.stopBatchMode();
        settle();
        EXPECT_EQ(c.selectedCount(), 0);
        EXPECT_FALSE(c.allSelected());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(c.isSelected(i));
        EXPECT_TRUE(frame.addButton()->isVisible());
        EXPECT_TRUE(frame.list()->isHandleShown(0));
        closePage();
    }
}

TEST_F(WordListPagesTest, TheLastRowDraggedToTheTopRenumbersEveryRowWithTheClockTime)
{
    for (const WordListKind& kind : wordListKinds()) {
        SCOPED_TRACE(kind.name);
        seed(kind, {u"一"_s, u"二"_s, u"三"_s, u"四"_s});
        WordListPage& page = openPage(kind);
        // The seeds are a millisecond apart, at t to t+3, and the clock now goes to t+5004. A row
        // the drag failed to rewrite would keep its old time and fail the updateTime check.
        ctx.advanceMillis(5000);
        const int stamps = ctx.editStamps;

        // swap() moves a row and shifts those between; it does not exchange two rows. Moving index
        // 3 to 0 turns 一二三四 into 四一二三, where an exchange would give 四二三一.
        page.listController()->swap(3, 0);
        settle();
        EXPECT_EQ(shownTexts(), (QStringList{u"四"_s, u"一"_s, u"二"_s, u"三"_s}));
        EXPECT_EQ(storedOrder(kind), shownTexts());
        const QList<StoredWord> stored = kind.stored();
        for (const StoredWord& w : stored) {
            SCOPED_TRACE(w.text.toStdString());
            // The numbers must run from 0 without gaps in the shown order: 四 gets 0, 一 gets 1, 二
            // gets 2 and 三 gets 3. Equal numbers would fall back to id order in storedOrder() and
            // bring back 一二三四.
            EXPECT_EQ(w.sortIndex, shownTexts().indexOf(w.text));
            EXPECT_EQ(w.updateTime, ctx.currentTimeMillis());
        }
        // Four rows were rewritten, yet the whole reorder counts as a single edit stamp.
        EXPECT_EQ(ctx.editStamps, stamps + 1);

        // Leaving and coming back shows the new order.
        openPage(kind);
        // openPage() destroyed the earlier page before making this one, so the reference page is
        // dangling here. The texts are read through the fixture's shown pointer instead.
        EXPECT_EQ(shownTexts(), (QStringList{u"四"_s, u"一"_s, u"二"_s, u"三"_s}));
        closePage();
    }
}

// What a merge does to a list between the page's opening and the author's drag, per kind: one
// row's text changed by another device, one row deleted there (rules are flagged, the others go
// with a delete record).
template <class R>
void mergeChanges(qint64 id, const std::function<void(R&)>& set)
{
    // The id must belong to a stored row. The change goes straight through the table's box, not
    // the list's own data access or the page, so the open page keeps the copy it loaded earlier.
    R row = must(dao::box<R>().get(id)).value();
    set(row);
    // The time moves on from the row's own old value, not from the test clock. A row seeded at t+1
    // becomes t+2, which stays well below the clock once a test advances it, so a later write by
    // the page can be told apart.
    row.updateTime += 1;
    must(dao::box<R>().put(row));
}

// One kind's two outside changes, both made by record id. retext takes the text as the page would
// show it and does any conversion for storage itself.
struct MergeMeanwhile {
    std::function<void(qint64 id, const QString& text)> retext;
    std::function<void(qint64 id)> remove;
};

// The entries must stay in the order of wordListKinds(), because the test picks both with the same
// index. A kind added there needs its entry at the same place here.
QList<MergeMeanwhile> mergesMeanwhile()
{
    // The argument serves only to name the record type. decltype does not evaluate it, so the
    // inner lambda can use its type without capturing it.
    const auto removed = [](auto tag) {
        return [](qint64 id) { must(dao::box<decltype(tag)>().remove(id)); };
    };
    return {
        {[](qint64 id, const QString& t) { mergeChanges<AutoReplaceBox>(id, [&](AutoReplaceBox& r) { r.contentA = t; }); },
         [](qint64 id) { mergeChanges<AutoReplaceBox>(id, [](AutoReplaceBox& r) { r.isDelete = 1; }); }},
        {[](qint64 id, const QString& t) { mergeChanges<FastEditWordsBox>(id, [&](FastEditWordsBox& r) { r.title = t; }); },
         removed(FastEditWordsBox{})},
        {[](qint64 id, const QString& t) {
             mergeChanges<FastEditWordsBoxOfBook>(id, [&](FastEditWordsBoxOfBook& r) { r.title = t; });
         },
         removed(FastEditWordsBoxOfBook{})},
        {[](qint64 id, const QString& t) {
             // A sensitive word is stored in a converted form, so the text passes through
             // storedValue() first. The kind's stored() converts it back with shownWord(), which
             // lets the test compare plain text.
             mergeChanges<WriteMinGanWordBox>(id, [&](WriteMinGanWordBox& r) { r.value = MinGanWordManageController::storedValue(t); });
         },
         removed(WriteMinGanWordBox{})},
    };
}

TEST_F(WordListPagesTest, AMergeBetweenPageOpenAndDragKeepsTheMergedRowAndTheDeletedOneStaysDeleted)
{
    const QList<WordListKind> kinds = wordListKinds();
    const QList<MergeMeanwhile> merges = mergesMeanwhile();
    for (int k = 0; k < kinds.size(); ++k) {
        const WordListKind& kind = kinds[k];
        SCOPED_TRACE(kind.name);
        seed(kind, {u"一"_s, u"二"_s, u"三"_s});
        WordListPage& page = openPage(kind);
        // The records come sorted by id, and ids are expected to grow as rows are added. So index
        // 1 is 二, which gets the merged text, and index 2 is 三, which is deleted.
        QList<StoredWord> before = kind.stored();
        ASSERT_EQ(before.size(), 3);
        const qint64 merged = before[1].id;
        const qint64 deleted = before[2].id;
        merges[k].retext(merged, u"合并来的"_s);
        merges[k].remove(deleted);
        ctx.advanceMillis(5000);

        // The dragged row is the very one just deleted in the store. The page order becomes 三, 一,
        // 二, and with 三 gone the stored order must be 一 and then the merged row.
        page.listController()->swap(2, 0);
        settle();
        // The checks on the merged row run only if the loop meets it. Without this flag a drag
        // that lost the row altogether would pass unnoticed.
        bool sawMerged = false;
        for (const StoredWord& w : kind.stored()) {
            if (w.id == merged) {
                sawMerged = true;
                EXPECT_EQ(w.text, u"合并来的"_s) << "the merged text survives the drag";
                EXPECT_EQ(w.updateTime, ctx.currentTimeMillis());
            }
            if (w.id == deleted) {
                // Only a flagged rule may still be found here. For the other three kinds, reaching
                // this line at all means the drag wrote the removed row back, and the expectation
                // fails.
                EXPECT_TRUE(kind.deletesByFlag) << "a row deleted elsewhere is not re-created";
                EXPECT_EQ(w.isDelete, 1) << "a rule deleted elsewhere stays deleted";
            }
        }
        EXPECT_TRUE(sawMerged);
        EXPECT_EQ(storedOrder(kind), (QStringList{u"一"_s, u"合并来的"_s}));
        closePage();
        // The next kind starts from an empty store of its own list; other lists are untouched.
    }
}

// The rule's switch and its edit dialog change only what they show on the rule as stored then.
TEST_F(WordListPagesTest, ARuleSwitchedOrEditedAfterAMergeKeepsTheMergeAndADeletedRuleStaysDeleted)
{
    const WordListKind kind = wordListKinds()[0];
    seed(kind, {u"甲"_s, u"乙"_s});
    WordListPage& page = openPage(kind);
    auto& c = *static_cast<AutoReplaceController*>(page.listController());
    // These copies keep the rules as they were when the page opened. They are handed to submit()
    // further down, playing the part of an edit dialog that holds outdated data.
    const AutoReplaceBox first = c.state.list[0];
    const AutoReplaceBox second = c.state.list[1];
    mergeChanges<AutoReplaceBox>(first.id, [](AutoReplaceBox& r) { r.contentB = u"合并来的"_s; });
    mergeChanges<AutoReplaceBox>(second.id, [](AutoReplaceBox& r) { r.isDelete = 1; });

    c.setEnable(0, false);
    c.setEnable(1, false);
    // A switch is shown at once but stored a turn later, so the store is read only after the
    // events have run.
    settle();
    const AutoReplaceBox switched = must(dao::box<AutoReplaceBox>().get(first.id)).value();
    EXPECT_FALSE(switched.enable);
    EXPECT_EQ(switched.contentB, u"合并来的"_s);
    const AutoReplaceBox gone = must(dao::box<AutoReplaceBox>().get(second.id)).value();
    EXPECT_EQ(gone.isDelete, 1);
    EXPECT_TRUE(gone.enable) << "a deleted rule is not written";

    // Another outside change, made after both the copy and the switch. The edit below must take
    // over its two texts and leave this number alone.
    mergeChanges<AutoReplaceBox>(first.id, [](AutoReplaceBox& r) { r.sortIndex = 9; });
    EXPECT_TRUE(c.submit(first, u"甲改"_s, u"乙改"_s, -1));
    // submit() returns true for the deleted rule as well, so its result does not prove that
    // anything was written. The last two checks read the store to show that the flag and the old
    // text 乙 remain.
    EXPECT_TRUE(c.submit(second, u"复活"_s, u"不该"_s, -1));
    const AutoReplaceBox edited = must(dao::box<AutoReplaceBox>().get(first.id)).value();
    EXPECT_EQ(edited.contentA, u"甲改"_s);
    // The copy passed to submit() still has the switch on. Writing that copy back whole would turn
    // the rule on again.
    EXPECT_FALSE(edited.enable) << "the switch stored since the page opened is kept";
    EXPECT_EQ(edited.sortIndex, 9);
    EXPECT_EQ(must(dao::box<AutoReplaceBox>().get(second.id)).value().isDelete, 1);
    EXPECT_EQ(must(dao::box<AutoReplaceBox>().get(second.id)).value().contentA, u"乙"_s);
}

TEST_F(WordListPagesTest, AnOrderTheStoreRefusedIsToldAndTheListShowsWhatIsStored)
{
    // Table names in the order of wordListKinds(), since one index picks both.
    const char* tables[] = {"AutoReplaceBox", "FastEditWordsBox", "FastEditWordsBoxOfBook", "WriteMinGanWordBox"};
    const QList<WordListKind> kinds = wordListKinds();
    for (int k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].name);
        seed(kinds[k], {u"一"_s, u"二"_s});
        WordListPage& page = openPage(kinds[k]);
        // The failure is set up only after seeding and opening the page, because the seeds
        // themselves have to be written.
        failWritesWhere(tables[k], "1");
        page.listController()->swap(1, 0);
        settle();
        EXPECT_FALSE(lastToastText().isEmpty());
        // The move from 一二 to 二一 must be undone on the page, leaving the order the store still
        // has.
        EXPECT_EQ(shownTexts(), (QStringList{u"一"_s, u"二"_s}));
        closePage();
    }
}

TEST_F(WordListPagesTest, DeletingPickedRowsAsksFirstThenKeepsWhatSyncNeedsAndStamps)
{
    for (const WordListKind& kind : wordListKinds()) {
        SCOPED_TRACE(kind.name);
        seed(kind, {u"留"_s, u"删一"_s, u"删二"_s});
        // The ids are noted before the delete, since three of the kinds remove their rows and
        // leave nothing in the list to look them up by.
        const QList<StoredWord> before = kind.stored();
        WordListPage& page = openPage(kind);
        WordListController& c = *page.listController();
        c.startBatchMode();
        c.confirmDelete();
        EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "\"删除\" with nothing picked does nothing";

        c.onTap(1);
        c.onTap(2);
        settle();
        ASSERT_NE(page.frame()->deleteButton(), nullptr);
        tap(page.frame()->deleteButton()->inkWell());
        auto* confirm = top<RvConfirmDialog>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(labels(confirm).contains(kind.deleteTitle)) << labels(confirm).join(u'|').toStdString();
        EXPECT_TRUE(labels(confirm).contains(kind.deleteMessage));
        // The clock moves while the dialog is open, so the updateTime checked below has to be the
        // moment of confirming, not that of seeding.
        ctx.advanceMillis(1000);
        const int stamps = ctx.editStamps;
        tap(confirm->rightWell());
        settle();

        EXPECT_EQ(shownTexts(), QStringList{u"留"_s});
        EXPECT_FALSE(c.batchMode()) << "a delete ends batch mode";
        EXPECT_EQ(ctx.editStamps, stamps + 1) << "a deletion alone reaches the next backup";
        const QList<StoredWord> after = kind.stored();
        // Index 0 is 留, the row that was not picked; 1 and 2 are the deleted ones.
        for (int i = 1; i <= 2; ++i) {
            SCOPED_TRACE(i);
            const qint64 id = before[i].id;
            if (kind.deletesByFlag) {
                const auto kept = std::find_if(after.begin(), after.end(), [id](const StoredWord& w) { return w.id == id; });
                ASSERT_NE(kept, after.end()) << "a deleted rule stays stored for sync";
                EXPECT_EQ(kept->isDelete, 1);
                EXPECT_EQ(kept->updateTime, ctx.currentTimeMillis());
                // The flagged rule carries its own deletion, so it must not leave a delete record
                // too.
                EXPECT_EQ(deleteRecordsFor(id), 0);
            } else {
                EXPECT_EQ(deleteRecordsFor(id), 1);
            }
        }
        // stored() includes flagged rules, so all 3 remain for that kind, against the single
        // unpicked row for the others.
        EXPECT_EQ(after.size(), kind.deletesByFlag ? 3 : 1);
        closePage();
    }
}

TEST_F(WordListPagesTest, AnEmptyListShowsOnlyTheEmptyViewAndThePlusButton)
{
    for (const WordListKind& kind : wordListKinds()) {
        SCOPED_TRACE(kind.name);
        // Nothing is seeded, and the store is fresh for this test, so each kind's list is empty
        // when its page opens.
        WordListPage& page = openPage(kind);
        WordListPageFrame& frame = *page.frame();
        EXPECT_TRUE(frame.emptyView()->isVisible());
        EXPECT_FALSE(frame.list()->isVisible());
        EXPECT_FALSE(frame.moreButton()->isVisible());
        EXPECT_FALSE(frame.closeButton()->isVisible());
        EXPECT_FALSE(frame.batchBar()->isVisible());
        EXPECT_TRUE(frame.addButton()->isVisible());
        closePage();
    }
}

TEST_F(WordListPagesTest, TheOpenEditorIsToldWhenThePageGoesHoweverItIsPopped)
{
    // The navigator is given the address of this local table. It has to be set back to null before
    // the test returns, or it would point at a destroyed object.
    const platform::state::RouteTable table = RouteMap::routeTable(app);
    navigator->setRouteTable(&table);
    // Each entry pairs the expected title with the call that opens the page, in the order of
    // wordListKinds(). The two phrase pages share a title and differ only in the book passed.
    const QList<std::pair<QString, std::function<void()>>> opens = {
        {u"自动替换规则管理"_s, [] { RouteMap::goAutoReplacePage(); }},
        {u"快捷短语管理"_s, [] { RouteMap::goShortWordManagePage(); }},
        {u"快捷短语管理"_s, [] { RouteMap::goShortWordManagePage(kWordListBook, u"长夜"_s); }},
        {u"本地敏感词管理"_s, [] { RouteMap::goMinGanWordManagePage(); }},
    };
    const QList<WordListKind> kinds = wordListKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        for (bool byBackButton : {true, false}) {
            SCOPED_TRACE(byBackButton);
            editor.log.clear();
            opens[i].second();
            settle();
            auto* page = qobject_cast<WordListPage*>(navigator->current()->page);
            ASSERT_NE(page, nullptr);
            auto* title = page->frame()->headBar()->findChild<RvAppBarTitle*>();
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), opens[i].first);
            EXPECT_TRUE(editor.log.isEmpty());
            // Without the reset, the back button's click could be taken for a repeat of an earlier
            // one and be ignored.
            RvMultiClickUtil::reset();
            if (byBackButton)
                tap(page->frame()->headBar()->backButton()->inkWell());
            else
                navigator->pop();
            settle();
            EXPECT_EQ(navigator->depth(), 1);
            // For the sensitive words the expected log is empty: leaving that page tells the
            // editor nothing.
            EXPECT_EQ(editor.log, kinds[i].editorLog);
        }
    }
    // Without an editor the pages only store.
    app.wordListsEditor = nullptr;
    // Nothing is compared in this last round; it passes if the page can be opened and left with a
    // null editor. The fixture installs the editor anew for each test, so it need not be put back.
    RouteMap::goAutoReplacePage();
    settle();
    navigator->pop();
    settle();
    navigator->setRouteTable(nullptr);
}

TEST_F(WordListPagesTest, TwoCopiesOfAPageShareTheirControllerAndClosingTheUpperOneLeavesTheLowerWhole)
{
    const platform::state::RouteTable table = RouteMap::routeTable(app);
    navigator->setRouteTable(&table);
    const QList<WordListKind> kinds = wordListKinds();
    // The rules page is not among these, so entry i belongs to kinds[i + 1].
    const QList<std::function<void()>> opens = {
        [] { RouteMap::goShortWordManagePage(); },
        [] { RouteMap::goShortWordManagePage(kWordListBook, u"长夜"_s); },
        [] { RouteMap::goMinGanWordManagePage(); },
    };
    for (int i = 0; i < opens.size(); ++i) {
        const WordListKind& kind = kinds[i + 1];
        SCOPED_TRACE(kind.name);
        seed(kind, {u"甲"_s, u"乙"_s});
        opens[i]();
        opens[i]();
        settle();
        // The root route plus two copies makes 3, with the lower copy at index 1 and the upper at
        // index 2.
        ASSERT_EQ(navigator->depth(), 3);
        auto* lower = qobject_cast<WordListPage*>(navigator->routeAt(1)->page);
        auto* upper = qobject_cast<WordListPage*>(navigator->routeAt(2)->page);
        ASSERT_TRUE(lower && upper);
        EXPECT_EQ(lower->listController(), upper->listController());

        navigator->pop();
        settle();
        ASSERT_NE(lower->listController(), nullptr);
        EXPECT_FALSE(lower->listController()->isClosed());
        // The row goes into the store behind the page's back, so the lower copy can reach 3 rows
        // only if its shared controller still loads and still drives its view.
        kind.add(u"丙"_s);
        lower->listController()->onRefresh();
        settle();
        EXPECT_EQ(lower->frame()->model()->rows().size(), 3) << "the lower copy still shows and rebuilds";

        navigator->pop();
        settle();
        EXPECT_EQ(navigator->depth(), 1);
    }
    navigator->setRouteTable(nullptr);
}

} // namespace

namespace {

// The links of the editor's 其他 tab, with the program's route table: each opens its page; the
// phrase link opens the open book's page while the book uses its own phrases.
TEST_F(WordListPagesTest, TheOtherTabsLinksOpenThePages)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"长夜"_s, QString(), QString(), QString(), QString(), 0)));
    qint64 book = 0;
    for (const WriteBookBox& row : must(WriteBookDao::getAll(true)))
        if (row.name == u"长夜"_s && !row.isType)
            book = row.id;
    const platform::state::RouteTable table = RouteMap::routeTable(app);
    navigator->setRouteTable(&table);
    QStringList log;
    RecordingSettingsEditor settings(log);
    app.settingsEditor = &settings;
    struct Case {
        QString link;
        bool ownPhrases;
        const char* page;
    };
    // The last two cases click the same link text; only the book's switch decides which page
    // opens.
    for (const Case& c : {Case{u"自动替换规则管理"_s, false, "AutoReplacePage"},
                          Case{u"本地敏感词管理"_s, false, "MinGanWordManagePage"},
                          Case{u"快捷短语管理"_s, false, "ShortWordManagePage"},
                          Case{u"快捷短语管理"_s, true, "ShortWordOfBookManagePage"}}) {
        SCOPED_TRACE(c.page);
        // The panel reads the book's switch from the editor when it is made.
        settings.wordBookEnable = c.ownPhrases;
        auto view = std::make_unique<OtherSettingView>(app, QColor(0xFF4CAF50), std::nullopt, book);
        view->resize(320, 1200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QWidget* row = nullptr;
        // Rows are found by object name and then by label text. If no label matches, row stays
        // null when it reaches tap().
        for (QWidget* candidate : view->findChildren<QWidget*>(u"linkRow"_s))
            if (labels(candidate).contains(c.link))
                row = candidate;
        RvMultiClickUtil::reset();
        tap(row);
        settle();
        ASSERT_EQ(navigator->depth(), 2);
        EXPECT_STREQ(navigator->current()->page->metaObject()->className(), c.page);
        // The cast succeeds only in the last case, where the page must have received both the id
        // of the open book and its name.
        if (auto* bookPage = qobject_cast<ShortWordOfBookManagePage*>(navigator->current()->page)) {
            EXPECT_EQ(bookPage->controller()->bookId(), book);
            EXPECT_EQ(bookPage->controller()->bookLine(), u"作品：《长夜》专用短语"_s);
        }
        navigator->pop();
        settle();
    }
    // The context holds the address of a local editor, so the pointer is cleared before that
    // object goes out of scope.
    app.settingsEditor = nullptr;
    navigator->setRouteTable(nullptr);
}

} // namespace
