// The recycle bin's four planning lists driven as a user does: clicks and right clicks on painted
// rows, menus, confirmations, the book chooser and the category choice answered by recording
// pages, the record pages opened in recycle-bin mode, the toasts, the editor refresh after a
// restore from the editor, and a picture of each list.
#include "planning_trash_test_support.h"

#include "app/pages/com_service/mind_map/mind_map_controller.h"
#include "app/pages/com_service/recycle_bin/card_trash_view.h"
#include "app/pages/com_service/recycle_bin/mind_map_trash_view.h"
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"
#include "app/pages/com_service/recycle_bin/time_line_trash_view.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>

namespace {

// Collects label texts from the whole subtree, however deeply nested, so a dialog's title and
// message can be checked without knowing its layout.
QStringList labelsOf(QWidget* widget)
{
    QStringList out;
    for (QLabel* label : widget->findChildren<QLabel*>())
        out << label->text();
    return out;
}

// Drives the views through their real mouse and menu paths. The helpers deal with row numbers,
// where row 0 is the most recently changed record.
class PlanningTrashViewTest : public PlanningTrashTest {
protected:
    // The view as the bin's tab shows it, loaded with the query.
    template <class V>
    V* show(V* view, const QString& text = QString())
    {
        // Returns the concrete view type, so a test can call methods such as restoreToType() that
        // the common base may not offer. The page has to be popped again before another list is
        // shown in the same test.
        navigator->pushPage(view, u"/BinTabUnderTest"_s);
        // The rising number makes every query differ from the one before, even when the text is
        // the same.
        view->setQuery({text, ++stamp});
        EXPECT_TRUE(waitUntil([&] { return view->isVisible(); }));
        // Carries out pending layout now, so that the row rectangles used for clicking are already
        // in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return view;
    }
    static QStringList titles(PlanningTrashView* view)
    {
        QStringList out;
        // Reads the model, not the painted rows, and keeps its order, so comparisons check sorting
        // too.
        for (const TrashTile& tile : view->model()->tiles())
            out << tile.title;
        return out;
    }
    static QPoint centreOf(PlanningTrashView* view, int row) { return view->rowRect(row).center(); }
    static void click(PlanningTrashView* view, int row)
    {
        // Item views take mouse input on their viewport, and the row's centre is given in viewport
        // coordinates.
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, centreOf(view, row));
    }
    static void rightClick(PlanningTrashView* view, int row)
    {
        QWidget* viewport = view->listView()->viewport();
        const QPoint at = centreOf(view, row);
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        // Mouse events that QTest sends straight to a widget bring no context-menu event with
        // them, so it is built and sent by hand after the press and release.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }
    void menuPick(PlanningTrashView* view, int row, const QString& title, bool byLeftClick = false)
    {
        // A left click opens the menu on cards only; the other lists open the record's page on it,
        // so their menu needs the right click.
        byLeftClick ? click(view, row) : rightClick(view, row);
        ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
        pick(title);
        // Waits for the menu to go, so that the next openMenu() cannot find this one still
        // closing.
        ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));
    }
    void answerTypeChoice(int index)
    {
        ASSERT_TRUE(waitUntil([&] { return top<RvReasonDialog>() != nullptr; }));
        EXPECT_TRUE(labelsOf(top<RvReasonDialog>()).contains(u"恢复到分类..."_s));
        // The index counts from 0 in the order the choices are built: 1 is the second category.
        tap(top<RvReasonDialog>()->builtCells()[index]);
    }
    static void shot(QWidget* widget, const QString& name)
    {
        // Layout and painting have to be finished before the grab, otherwise the picture could
        // show a half-arranged list. The pictures are for looking at; no check compares them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        widget->grab().save(u"/tmp/bintabs_"_s + name + u".png"_s);
    }

    qint64 stamp = 0;
    int editorRefreshes = 0;
    // Handed to the views as their editor refresh. It captures the fixture, so the counter can be
    // read after any number of restores.
    std::function<void()> countRefresh() { return [this] { ++editorRefreshes; }; }
};

// Cards and timelines come back into a chosen book and one of its types: none refuses, one is
// taken without asking, several are offered; backing out of the chooser changes nothing.
TEST_F(PlanningTrashViewTest, CardsAndTimelinesAreRestoredIntoAChosenBookAndType)
{
    // Holds what differs between the two kinds, so one sequence of steps serves both: how to build
    // the view, trash a record, add a type and read the outcome.
    struct Kind {
        const char* name;
        QString noType;
        std::function<PlanningTrashView*()> make;
        std::function<qint64()> trash;            // → id
        std::function<qint64(qint64 bookId, const QString&)> addType;   // → type id
        // Gives isDelete first and the type id second; the checks below read them as .first and
        // .second.
        std::function<std::pair<qint64, qint64>(qint64)> isDeleteAndType;
        // Cards get their menu from a left click here and timelines from a right click, so both
        // ways of opening it are covered.
        bool byLeftClick;
    };
    const QList<Kind> kinds{
        {"cards", CardTrashView::kNoType,
         [this]() -> PlanningTrashView* { return new CardTrashView(false, this->countRefresh()); },
         [this] { return this->card(u"林远"_s, this->bookA).id; },
         [](qint64 book, const QString& name) { return must(CardTypeDao::addCardType(name, book)); },
         [this](qint64 id) {
             const CardBox c = *this->stored<CardBox>(id);
             return std::pair{c.isDelete, c.typeId};
         },
         true},
        {"timelines", TimeLineTrashView::kNoType,
         [this]() -> PlanningTrashView* { return new TimeLineTrashView(false, this->countRefresh()); },
         [this] { return this->timeline(u"主线"_s, this->bookA).id; },
         [](qint64 book, const QString& name) { return must(TimeLineTypeDao::add(name, book)); },
         [this](qint64 id) {
             const TimeLineBox tl = *this->stored<TimeLineBox>(id);
             return std::pair{tl.isDelete, tl.typeId};
         },
         false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The record is trashed before the view is shown, because the list loads with its query
        // and does not watch the store.
        const qint64 id = kind.trash();
        PlanningTrashView* view = show(kind.make());
        const QString restoreEntry = u"恢复到作品及分类"_s;

        // Backing out of the book chooser.
        menuPick(view, 0, restoreEntry, kind.byLeftClick);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == RouteMap::chooseBook; }));
        // Without a book the restore has to end there, with the record still trashed.
        chooseBook(std::nullopt);
        EXPECT_EQ(kind.isDeleteAndType(id).first, 1);

        // A book without a type of the kind.
        menuPick(view, 0, restoreEntry, kind.byLeftClick);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == RouteMap::chooseBook; }));
        // bookB has no type of the kind in either round: the card types added in the first round
        // are kept apart from the timeline types the second one needs.
        chooseBook(bookB);
        // The refusal shows in the toast alone, so that is what the test waits for; the record
        // must still be trashed and listed afterwards.
        ASSERT_TRUE(waitUntil([&] { return lastToastText() == kind.noType; }));
        EXPECT_EQ(kind.isDeleteAndType(id).first, 1);
        EXPECT_EQ(view->model()->rowCount(), 1);

        // Several types: the second one chosen.
        kind.addType(bookB, u"一"_s);
        // The middle one of three, so a restore that always took the first or the last type would
        // fail the check on the chosen id.
        const qint64 second = kind.addType(bookB, u"二"_s);
        kind.addType(bookB, u"三"_s);
        menuPick(view, 0, restoreEntry, kind.byLeftClick);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == RouteMap::chooseBook; }));
        chooseBook(bookB);
        answerTypeChoice(1);
        // Waits on the stored row rather than the screen, since the write follows from the tap
        // through the event loop.
        ASSERT_TRUE(waitUntil([&] { return kind.isDeleteAndType(id).first == 0; }));
        EXPECT_EQ(kind.isDeleteAndType(id).second, second);
        EXPECT_EQ(lastToastText(), u"恢复成功"_s);
        // The restored record was the only one in the bin, so a reloaded list is empty and shows
        // its empty view.
        EXPECT_EQ(view->model()->rowCount(), 0) << "the list loads again";
        EXPECT_TRUE(view->emptyView()->isVisible());
        EXPECT_EQ(editorRefreshes, 0) << "not opened from the editor";

        // One type: no question.
        const qint64 again = kind.trash();
        // bookA has had no type until now, so this is the only one and the restore can take it
        // without asking.
        const qint64 only = kind.addType(bookA, u"唯一"_s);
        // The list loaded before this record was trashed; without the reload there would be no row
        // 0 to click.
        view->reload();
        menuPick(view, 0, restoreEntry, kind.byLeftClick);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == RouteMap::chooseBook; }));
        chooseBook(bookA);
        ASSERT_TRUE(waitUntil([&] { return kind.isDeleteAndType(again).first == 0; }));
        EXPECT_EQ(kind.isDeleteAndType(again).second, only);
        EXPECT_FALSE(top<RvReasonDialog>());
        // Closes the list, so the next kind starts from the same page as this one did.
        navigator->pop();
    }
}

// Opened from the editor, a restore refreshes the editor's list of the kind; the mind-map list
// has no such refresh.
TEST_F(PlanningTrashViewTest, ARestoreFromTheEditorRefreshesTheEditorsList)
{
    for (bool fromEdit : {false, true}) {
        SCOPED_TRACE(fromEdit);
        // Starts each round at zero; within a round the count adds up, 1 after the graph and 2
        // after the card when opened from the editor.
        editorRefreshes = 0;
        // The first round's graph is live by the time of the second, so row 0 is the new graph in
        // both.
        const RelationBox g = graph(u"关系"_s, bookA);
        auto* relations = show(new RelationTrashView(fromEdit, countRefresh()));
        menuPick(relations, 0, u"恢复"_s);
        ASSERT_TRUE(waitUntil([&] { return stored<RelationBox>(g.id)->isDelete == 0; }));
        EXPECT_EQ(editorRefreshes, fromEdit ? 1 : 0);
        navigator->pop();

        const CardBox c = card(u"卡"_s, bookA);
        // A single type in bookB, so the card restore goes through without the category question
        // that this test does not answer.
        must(CardTypeDao::addCardType(u"人物"_s, bookB));
        auto* cards = show(new CardTrashView(fromEdit, countRefresh()));
        menuPick(cards, 0, u"恢复到作品及分类"_s);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == RouteMap::chooseBook; }));
        chooseBook(bookB);
        ASSERT_TRUE(waitUntil([&] { return stored<CardBox>(c.id)->isDelete == 0; }));
        // Stays 0 outside the editor although the callback was passed in: the view's flag decides,
        // not the presence of a callback.
        EXPECT_EQ(editorRefreshes, fromEdit ? 2 : 0);
        navigator->pop();
        // Takes the round's type away again. Left in place, the second round would find two types
        // in bookB, the category question would open, and the wait for the restored card would run
        // out.
        must(dao::box<CardTypeBox>().remove(must(CardTypeDao::getAllCardTypesByBookId(bookB)).first().id));
    }
}

// Goes from menu to finished restore without a single question, unlike cards and timelines,
// because a graph keeps the book it had.
TEST_F(PlanningTrashViewTest, ARelationGraphIsRestoredInPlaceWithItsPersonsAndLinks)
{
    const RelationBox g = graph(u"人物关系"_s, bookA);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s);
    const RelationLinkBox ab = link(g, a, b);
    auto* view = show(new RelationTrashView(false, countRefresh()));
    rightClick(view, 0);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    // Compares the whole list, so an extra entry or another order fails as well.
    EXPECT_EQ(menuTitles(), (QStringList{u"恢复"_s, u"永久删除"_s}));
    pick(u"恢复"_s);
    ASSERT_TRUE(waitUntil([&] { return stored<RelationBox>(g.id)->isDelete == 0; }));
    // Checked once the restore is stored, when a question would already have had to appear.
    EXPECT_FALSE(top<RvListDialog>()) << "nothing is asked";
    EXPECT_EQ(stored<RelationNodeBox>(a.id)->isDelete, 0);
    EXPECT_EQ(stored<RelationLinkBox>(ab.id)->isDelete, 0);
    EXPECT_EQ(stored<RelationBox>(g.id)->bookId, bookA);
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
    EXPECT_EQ(view->model()->rowCount(), 0);
}

// The mind-map page's own choice: "不关联作品" takes a category of the unlinked maps; a map
// without its root comes back alone, and the list loads again all the same.
TEST_F(PlanningTrashViewTest, AMindMapIsRestoredUnlinkedThroughThePagesChoice)
{
    // Linked to bookA at first, so the bookId of 0 checked below must come from the restore.
    const MindMapBox m = map(u"世界观"_s, bookA);
    const MindMapNodeBox child = node(m, m.rootNodeId, u"势力"_s);
    // Belongs to book 0 and is the only category there, so choosing the unlinked entry leads
    // straight to the restore with no second question.
    const qint64 unlinked = must(MindMapTypeDao::add(u"未关联"_s, 0));
    auto* view = show(new MindMapTrashView());
    rightClick(view, 0);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(menuTitles(), (QStringList{u"恢复到作品及分类"_s, u"永久删除"_s}));
    pick(u"恢复到作品及分类"_s);
    ASSERT_TRUE(waitUntil([&] { return top<RvListDialog>() != nullptr; }));
    EXPECT_TRUE(labelsOf(top<RvListDialog>()).contains(u"不关联作品"_s));
    // The first row is the unlinked choice, as the stored bookId of 0 confirms afterwards.
    tap(top<RvListDialog>()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return stored<MindMapBox>(m.id)->isDelete == 0; }));
    EXPECT_EQ(stored<MindMapBox>(m.id)->bookId, 0);
    EXPECT_EQ(stored<MindMapBox>(m.id)->typeId, unlinked);
    EXPECT_EQ(stored<MindMapNodeBox>(child.id)->isDelete, 0);
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
    EXPECT_EQ(view->model()->rowCount(), 0);

    const MindMapBox rootless = map(u"无根"_s, bookA);
    must(dao::box<MindMapNodeBox>().remove(rootless.rootNodeId));
    view->reload();
    ASSERT_EQ(view->model()->rowCount(), 1);
    // The first half's success toast has to be gone, which can take some seconds; otherwise the
    // last check would read that old toast and fail.
    ASSERT_TRUE(waitUntil([&] { return lastToastText().isEmpty(); }, 8000));
    // Called directly, past the menu and the choice, as these were covered above. The checks right
    // after it need no waiting.
    view->restoreToType(rootless, unlinked, 0);
    EXPECT_EQ(stored<MindMapBox>(rootless.id)->isDelete, 0);
    EXPECT_EQ(view->model()->rowCount(), 0) << "the list loads again";
    // The map is live again but without its root, and that outcome must not be announced as a
    // plain success.
    EXPECT_NE(lastToastText(), u"恢复成功"_s);
}

// A click on a timeline, a relation graph or a mind map opens its page in recycle-bin mode; the
// list loads again when the page closes.
TEST_F(PlanningTrashViewTest, AClickOpensTheRecordsPageFromTrashAndItsClosingReloads)
{
    // Cards are left out because a click on a card opens its menu, not a page.
    struct Kind {
        const char* name;
        QString route;
        QString argument;
        std::function<PlanningTrashView*()> make;
        std::function<qint64()> trash;
        // Changes the row straight in the store without telling the view, so the entry can leave
        // the list only through a reload.
        std::function<void(qint64)> restoreOutside;
    };
    const QList<Kind> kinds{
        {"timelines", RouteMap::timelineEvent, RouteMap::argTimeline,
         [] { return new TimeLineTrashView(false, {}); }, [this] { return this->timeline(u"主线"_s).id; },
         [](qint64 id) {
             TimeLineBox tl = *must(dao::box<TimeLineBox>().get(id));
             tl.isDelete = 0;
             must(dao::box<TimeLineBox>().put(tl));
         }},
        {"relation graphs", RouteMap::personGraph, RouteMap::argRelation,
         [] { return new RelationTrashView(false, {}); }, [this] { return this->graph(u"关系"_s).id; },
         [](qint64 id) {
             RelationBox g = *must(dao::box<RelationBox>().get(id));
             g.isDelete = 0;
             must(dao::box<RelationBox>().put(g));
         }},
        {"mind maps", RouteMap::mindMap, RouteMap::argMap, [] { return new MindMapTrashView(); },
         [this] { return this->map(u"导图"_s).id; },
         [](qint64 id) {
             MindMapBox m = *must(dao::box<MindMapBox>().get(id));
             m.isDelete = 0;
             must(dao::box<MindMapBox>().put(m));
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const qint64 id = kind.trash();
        PlanningTrashView* view = show(kind.make());
        click(view, 0);
        ASSERT_TRUE(waitUntil([&] { return topRouteName() == kind.route; }));
        // The flag that tells the page it was opened from the bin; the record itself travels under
        // a key that differs by kind.
        EXPECT_TRUE(topArguments().value(RouteMap::argFromTrash).toBool());
        EXPECT_TRUE(topArguments().contains(kind.argument));
        EXPECT_FALSE(openMenu()) << "a click opens the page, not the menu";
        kind.restoreOutside(id); // the page's own restore
        // Closes the record page with true as its answer, while the list below it is still open.
        navigator->pop(true);
        ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 0; }));
        // This second pop closes the list itself.
        navigator->pop();
    }
}

// Every purge asks first; a confirmed one removes the record for good, the card and mind-map
// lists say so; cancelling changes nothing.
TEST_F(PlanningTrashViewTest, APurgeAsksThenDeletesForGoodWithEachKindsToast)
{
    // An empty toast is an expectation too: timelines and graphs are purged without a message.
    struct Kind {
        const char* name;
        std::function<PlanningTrashView*()> make;
        std::function<qint64()> trash;
        QString title, message, toast;
        std::function<bool(qint64)> exists;
    };
    const QList<Kind> kinds{
        {"cards", [] { return new CardTrashView(false, {}); }, [this] { return this->card(u"卡"_s).id; },
         u"永久删除"_s, u"确定将该卡片永久删除么？"_s, u"已永久删除～"_s,
         [this](qint64 id) { return this->stored<CardBox>(id).has_value(); }},
        {"timelines", [] { return new TimeLineTrashView(false, {}); },
         [this] { return this->timeline(u"线"_s).id; }, u"永久删除时间轴"_s,
         u"确定永久删除该时间轴么？(不可撤回)"_s, QString(),
         [this](qint64 id) { return this->stored<TimeLineBox>(id).has_value(); }},
        {"relation graphs", [] { return new RelationTrashView(false, {}); },
         [this] { return this->graph(u"图"_s).id; }, u"永久删除关系图"_s,
         u"确定永久删除该角色关系图么？(不可撤回)"_s, QString(),
         [this](qint64 id) { return this->stored<RelationBox>(id).has_value(); }},
        {"mind maps", [] { return new MindMapTrashView(); }, [this] { return this->map(u"导图"_s).id; },
         MindMapController::kDeleteForeverTitle, MindMapController::kDeleteForeverMessage, u"删除成功"_s,
         [this](qint64 id) { return this->stored<MindMapBox>(id).has_value(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const qint64 id = kind.trash();
        PlanningTrashView* view = show(kind.make());
        // Taken before the cancelled attempt, so the +1 at the end also proves that cancelling
        // stamped nothing.
        const int stamps = ctx.editStamps;

        menuPick(view, 0, u"永久删除"_s);
        ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
        const QStringList shown = labelsOf(top<RvConfirmDialog>());
        EXPECT_TRUE(shown.contains(kind.title)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(kind.message)) << shown.join(u'|').toStdString();
        // The left button cancels. The record must then remain both in the store and in the list.
        tap(top<RvConfirmDialog>()->leftWell());
        ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() == nullptr; }));
        EXPECT_TRUE(kind.exists(id));
        EXPECT_EQ(view->model()->rowCount(), 1);

        // Waits out a toast left by the previous kind. The card round's "已永久删除～", for one, would
        // otherwise be read in the timeline round, which expects no text.
        ASSERT_TRUE(waitUntil([&] { return lastToastText().isEmpty(); }, 8000));
        menuPick(view, 0, u"永久删除"_s);
        confirm();
        ASSERT_TRUE(waitUntil([&] { return !kind.exists(id); }));
        EXPECT_EQ(deleteRecordsFor(id), 1);
        // One more stamp whatever the kind, even for the mind map, where the root node is purged
        // along with the map.
        EXPECT_EQ(ctx.editStamps, stamps + 1);
        EXPECT_EQ(view->model()->rowCount(), 0);
        EXPECT_EQ(lastToastText(), kind.toast);
        navigator->pop();
    }
}

// A store that refuses the restore half-way: the record stays in the bin, the list says so.
TEST_F(PlanningTrashViewTest, aRestoreRefusedByTheStoreToastsAndKeepsTheRecordListed)
{
    const RelationBox g = graph(u"关系"_s, bookA);
    person(g, u"甲"_s);
    // Set up after the person is stored, so the setup is not refused. The graph's own table stays
    // writable, which leaves the transaction to keep the graph trashed.
    failWritesTo("RelationNodeBox");
    // Opened as from the editor, because otherwise the refresh count of 0 below would prove
    // nothing about the failure.
    auto* view = show(new RelationTrashView(true, countRefresh()));
    menuPick(view, 0, u"恢复"_s);
    ASSERT_TRUE(waitUntil([&] { return lastToastText() == u"操作失败，请重试"_s; }));
    EXPECT_EQ(stored<RelationBox>(g.id)->isDelete, 1);
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(editorRefreshes, 0);
}

// The list closed while its confirmation was up: the answer still stores, and nothing is shown.
TEST_F(PlanningTrashViewTest, AConfirmationAnsweredAfterTheListClosedStillPurges)
{
    const CardBox c = card(u"卡"_s);
    auto* view = show(new CardTrashView(false, {}));
    menuPick(view, 0, u"永久删除"_s);
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    // Closes the list page while the dialog stays up, as overlays are separate from pages. From
    // here on the test does not touch view again.
    navigator->pop();
    // A depth of 1 means just the page at the bottom is left, so the answer below arrives with the
    // list gone.
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    confirm();
    // The purge must not depend on the view being there: what the dialog calls has to carry the
    // card itself.
    EXPECT_FALSE(stored<CardBox>(c.id));
}

// The same for a restore: the mind-map choice answered after the list closed still restores.
TEST_F(PlanningTrashViewTest, ARestoreChoiceAnsweredAfterTheListClosedStillRestores)
{
    const MindMapBox m = map(u"导图"_s, bookA);
    // The only category for unlinked maps, so the one tap below settles both the book and the
    // category.
    must(MindMapTypeDao::add(u"未关联"_s, 0));
    auto* view = show(new MindMapTrashView());
    menuPick(view, 0, u"恢复到作品及分类"_s);
    ASSERT_TRUE(waitUntil([&] { return top<RvListDialog>() != nullptr; }));
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    // The choice is still open although its list is closed; row 0 is the unlinked entry.
    tap(top<RvListDialog>()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return stored<MindMapBox>(m.id)->isDelete == 0; }));
    // The root is revived as well, so the late answer runs the full restore and not just a write
    // to the map row.
    EXPECT_EQ(stored<MindMapNodeBox>(m.rootNodeId)->isDelete, 0);
}

// Complements the DAO test of the same rule by checking that each view passes its text on
// unchanged and shows what comes back.
TEST_F(PlanningTrashViewTest, TheSearchTextFiltersEachListCaseSensitively)
{
    card(u"Abel"_s);
    card(u"abel"_s);
    // Timelines exist here in upper case only and maps in lower case only, and each is searched in
    // the other case. A search that ignored case would show one row instead of none.
    timeline(u"Abel 线"_s);
    graph(u"Abel 图"_s);
    graph(u"abel 图"_s);
    map(u"abel 导图"_s);
    auto* cards = show(new CardTrashView(false, {}), u"Abel"_s);
    EXPECT_EQ(titles(cards), QStringList{u"Abel"_s});
    // A new query on a view already open replaces its rows; the empty text brings both cards back,
    // the later one first.
    cards->setQuery({QString(), ++stamp});
    EXPECT_EQ(titles(cards), (QStringList{u"abel"_s, u"Abel"_s}));
    navigator->pop();
    auto* timelines = show(new TimeLineTrashView(false, {}), u"abel"_s);
    EXPECT_EQ(timelines->model()->rowCount(), 0);
    EXPECT_TRUE(timelines->emptyView()->isVisible());
    navigator->pop();
    auto* graphs = show(new RelationTrashView(false, {}), u"abel"_s);
    EXPECT_EQ(titles(graphs), QStringList{u"abel 图"_s});
    navigator->pop();
    auto* maps = show(new MindMapTrashView(), u"Abel"_s);
    EXPECT_EQ(maps->model()->rowCount(), 0);
}

// A bin of hundreds of entries, each measured by its wrapped text, shows its first batch without
// measuring the rest; the rest is laid out from the event loop, after which the list scrolls to
// its last entry and the free space below it.
TEST_F(PlanningTrashViewTest, ALongListIsLaidOutABatchAtATimeAndScrollsToItsEndOnceDone)
{
    // Five rows more than two batches, so the layout needs at least three passes: a batch of 50
    // would give 105 rows. The last row is then well outside the first batch.
    constexpr int kRows = 2 * PlanningTrashView::kLayoutBatch + 5;
    for (int i = 0; i < kRows; ++i) {
        card(u"角色%1"_s.arg(i));
        graph(u"关系图%1"_s.arg(i));
    }
    struct Case {
        const char* what;
        std::function<PlanningTrashView*()> make;
    };
    const std::vector<Case> cases = {
        {"cards, one under another", [] { return new CardTrashView(false, {}); }},
        {"relation graphs in a wrapping grid", [] { return new RelationTrashView(false, {}); }},
    };
    // A fixed size keeps text wrapping, grid columns and scroll range independent of the host's
    // default size.
    host->resize(760, 620);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanningTrashView* view = show(c.make());
        PlanningListView* list = view->listView();
        // A row without a valid rectangle counts as not laid out yet.
        const auto placed = [&](int row) { return list->visualRect(view->model()->index(row)).isValid(); };
        // The first pass of the event loop lays out the first batch only.
        QCoreApplication::processEvents();
        // Counts the placed rows instead of looking at the last one alone; the exact number after
        // one pass is left open, as long as some rows are still missing.
        int placedRows = 0;
        for (int row = 0; row < kRows; ++row)
            placedRows += placed(row) ? 1 : 0;
        EXPECT_TRUE(placed(0));
        EXPECT_LT(placedRows, kRows) << "the first layout measured every entry";

        // Batches are laid out in row order, so once the last row has its place the others have
        // theirs.
        ASSERT_TRUE(waitUntil([&] { return placed(kRows - 1); }));
        // One more pass lets the scroll range catch up with the finished layout before maximum()
        // is read.
        QApplication::processEvents();
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The rectangle is relative to the viewport after scrolling, so a bottom edge within the
        // viewport's height means the last entry is fully reachable downwards.
        const QRect last = list->visualRect(view->model()->index(kRows - 1));
        EXPECT_LE(last.bottom(), list->viewport()->height()) << "the last entry is reachable";
        // Only the one-column list has an exact formula here: with a content extent of 1000 and a
        // viewport of 600 the maximum is 1000 + 12 - 600 = 412. The grid is held to the
        // reachability check alone.
        if (list->viewMode() == QListView::ListMode)
            EXPECT_EQ(bar->maximum(), list->contentExtent() + 12 - list->viewport()->height());
        navigator->pop();
    }
}

// Fills the lists with short, long, linked and unlinked records, so that the pictures show the
// different forms an entry can take.
TEST_F(PlanningTrashViewTest, EachListAsItIsShown)
{
    host->resize(760, 620);
    CardBox rich = card(u"林远"_s, bookA);
    rich.aliasName = u"远哥|小林"_s;
    rich.remark = u"青石镇出身的少年剑客，性子沉稳，话不多，但一旦认定了的事情就会坚持到底。"_s;
    // The attributes are a JSON array of name and value pairs, while aliases and labels are joined
    // by '|'. An entry that shows them has to take each form apart.
    rich.customAttrs = u"[{\"name\":\"年龄\",\"value\":\"十七\"},{\"name\":\"武器\",\"value\":\"青锋剑\"}]"_s;
    rich.labels = u"主角|剑客|青石镇|少年"_s;
    ctx.advanceMillis(5);
    // The next card is stamped 1 ms after this time, so it is the newer one and comes first in the
    // list.
    rich.updateTime = ctx.currentTimeMillis();
    must(dao::box<CardBox>().put(rich));
    card(u"苏晚晴"_s, bookA);
    TimeLineBox main = timeline(u"主线时间轴"_s, bookA);
    main.remark = u"从少年离乡到青云大比的主要事件，按章节顺序排列。"_s;
    must(dao::box<TimeLineBox>().put(main));
    timeline(u"支线：苏家旧案"_s, bookA);
    graph(u"青石镇人物关系"_s, bookA);
    graph(u"未关联作品的一张关系图"_s);
    // Long enough to wrap over several lines, so its tile grows taller than its neighbours in the
    // grid.
    graph(u"一张名字很长很长的角色关系图，长到一行放不下，要折成好几行才能显示完整"_s, bookA);
    // Odd i gives a graph in bookA and even i an unlinked one, so tiles with and without a book
    // stand side by side.
    for (int i = 0; i < 5; ++i)
        graph(u"关系图 %1"_s.arg(i + 1), i % 2 ? bookA : 0);
    MindMapBox world = map(u"世界观设定"_s, bookA);
    world.remark = u"门派、地理与修炼体系。"_s;
    must(dao::box<MindMapBox>().put(world));
    map(u"第一卷大纲"_s, bookA);

    PlanningTrashView* cards = show(new CardTrashView(false, {}));
    shot(host.get(), u"cards"_s);
    navigator->pop();
    PlanningTrashView* timelines = show(new TimeLineTrashView(false, {}));
    shot(host.get(), u"timelines"_s);
    navigator->pop();
    // Every graph title above contains the search text, so none is filtered out: three named
    // graphs and five numbered ones make the 8 expected below.
    PlanningTrashView* graphs = show(new RelationTrashView(false, {}), u"关系"_s);
    shot(host.get(), u"relations"_s);
    EXPECT_EQ(graphs->model()->rowCount(), 8);
    navigator->pop();
    PlanningTrashView* maps = show(new MindMapTrashView());
    shot(host.get(), u"mindmaps"_s);
    EXPECT_EQ(maps->model()->rowCount(), 2);
    Q_UNUSED(cards);
    Q_UNUSED(timelines);
}

} // namespace
