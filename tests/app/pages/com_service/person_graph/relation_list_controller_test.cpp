// The relation-graph list's controller on a fresh store: every book's graphs with the host's book
// preselected for a new one, copies (ids in one block, links joined to the copied persons, nothing
// left after a failed copy), trashing after a person was deleted, search with reordering, and the
// dialogs' empty names.
#include "app/pages/com_service/person_graph/relation_list_controller.h"
#include "relation_test_support.h"

#include "app/widgets/choose_book_drop_view.h"
#include "app/pages/my_book/record_drop_menu.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "support/wait_until.h"

#include <QSet>

namespace {

// Drives the list controller the way a user would, through its calls and the input dialogs it
// opens, then compares its state with what the store holds. The fixture builds the controller
// before SetUp runs, so tests that add graphs first call refreshData to load them, while copying
// and trashing bring the shown list up to date themselves. Each test gets its own controller.
class RelationListControllerTest : public RelationStoreTest {
protected:
    RelationListController c;

    // Replaces the whole text, so a prefilled name is gone even when the new text is empty. The
    // ASSERT leaves only this helper; the calling test runs on after a missing dialog.
    void typeAndConfirm(const QString& text)
    {
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
    }
};

TEST_F(RelationListControllerTest, TheEmbeddedListShowsEveryBooksGraphsAndANewGraphTakesTheHostsBook)
{
    graph(u"无书图"_s);
    graph(u"乙书图"_s, bookB);
    // The host's book does not filter the list: the graph without a book and the one of the other
    // book both stay visible. It only decides which book a new graph starts with.
    c.setBookId(bookA);
    c.refreshData();
    EXPECT_EQ(names(c.state.relations), (QStringList{u"无书图"_s, u"乙书图"_s}));

    c.addRelation();
    ASSERT_TRUE(c.state.selectedBook.has_value());
    EXPECT_EQ(c.state.selectedBook->id, bookA) << "the host's book is preselected";
    auto* drop = top<RvInputDialog>()->findChild<ChooseBookDropView*>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->shown()->id, bookA);
    typeAndConfirm(u"新图"_s);
    // The new graph is waited for, as it need not be in the list when the tap returns.
    ASSERT_TRUE(waitUntil([&] { return c.state.relations.size() == 3; }));
    const RelationBox added = c.state.relations.last();
    EXPECT_EQ(added.name, u"新图"_s);
    EXPECT_EQ(added.bookId, bookA);
    EXPECT_EQ(added.sortIndex, 2) << "after every stored graph";
}

TEST_F(RelationListControllerTest, TheBookChoiceStartsWithThePlaceholderAndShowsBooksInBrackets)
{
    const QList<WriteBookBox> choice = RelationListController::bookChoice();
    ASSERT_EQ(choice.size(), 3);
    EXPECT_EQ(choice[0].id, 0);
    EXPECT_EQ(ChooseBookDropView::label(choice[0]), u"未关联作品"_s);
    EXPECT_EQ(ChooseBookDropView::label(choice[1]), u"《甲书》"_s) << "in shelf order";
    EXPECT_EQ(ChooseBookDropView::label(choice[2]), u"《乙书》"_s);
    // An id that matches no book falls back to the placeholder with id 0, so a graph whose book
    // has gone can still be edited.
    EXPECT_EQ(RelationListController::preselect(choice, 12345).id, 0) << "a book that is gone: the placeholder";
}

TEST_F(RelationListControllerTest, EmptyNamesAreRefusedTheNewGraphDialogStaysTheRenameDialogCloses)
{
    const RelationBox g = graph(u"原名"_s, bookA);
    c.refreshData();
    c.addRelation();
    typeAndConfirm(QString());
    EXPECT_EQ(lastToastText(), u"名称不能为空"_s);
    EXPECT_NE(top<RvInputDialog>(), nullptr) << "the new-graph dialog stays open";
    // The refused dialog stays on top, so it is closed by hand and waited out; otherwise the next
    // top() could still find it instead of the rename dialog.
    RvModalRoute::closeRouteOf(top<RvInputDialog>());
    ASSERT_TRUE(waitUntil([&] { return top<RvInputDialog>() == nullptr; }));

    c.editRelation(g);
    EXPECT_EQ(top<RvInputDialog>()->field()->controller()->text(), u"原名"_s);
    typeAndConfirm(QString());
    ASSERT_TRUE(waitUntil([&] { return top<RvInputDialog>() == nullptr; })) << "the rename dialog closes";
    EXPECT_EQ(lastToastText(), u"名称不能为空"_s);
    // Read from the store and not from the controller's state, to show that the refused rename
    // wrote nothing.
    EXPECT_EQ(names(must(RelationDao::getAll())), QStringList{u"原名"_s});

    c.copyToNew(g);
    // The suggested name is the source's name with (1) added; confirming an empty text in its
    // place closes the dialog without a copy.
    EXPECT_EQ(top<RvInputDialog>()->field()->controller()->text(), u"原名(1)"_s);
    typeAndConfirm(QString());
    ASSERT_TRUE(waitUntil([&] { return top<RvInputDialog>() == nullptr; }));
    EXPECT_EQ(must(RelationDao::getAll()).size(), 1) << "nothing copied";
}

TEST_F(RelationListControllerTest, ACopyTakesTheLivePersonsAndLinksJoinedToTheCopiesUnderConsecutiveIds)
{
    const RelationBox source = graph(u"源"_s, bookA);
    const RelationNodeBox p1 = person(source, u"甲"_s, 10, 20);
    const RelationNodeBox p2 = person(source, u"乙"_s, 200, 20);
    const RelationNodeBox gone = person(source, u"丙"_s, 300, 20);
    link(source, p1, p2, u"父子"_s);
    // This link loses its target when that person is removed below. Copying it would leave a link
    // to nobody, so the copy is expected to hold one link and not two.
    link(source, p2, gone, u"已删"_s);
    must(RelationNodeDao::remove(gone));
    c.refreshData();

    must(c.copyRelation(source, u"副本"_s, bookB));
    ASSERT_EQ(c.state.relations.size(), 2);
    const RelationBox copy = c.state.relations[1];
    EXPECT_EQ(copy.name, u"副本"_s);
    EXPECT_EQ(copy.bookId, bookB);
    // Passing true also returns trashed rows, so a deleted person copied by mistake would show up
    // here.
    const auto copies = persons(copy.id, true);
    ASSERT_EQ(names(copies), (QStringList{u"甲"_s, u"乙"_s})) << "the deleted person is not copied";
    // Persons take the first ids of the block and links the next ones: with two persons at N and N
    // + 1, the single link gets N + 2. The link's ends must be these new ids, not those of the
    // source.
    EXPECT_EQ(copies[1].id, copies[0].id + 1);
    EXPECT_EQ(copies[0].dx, 10);
    EXPECT_EQ(copies[0].bookId, bookA) << "persons keep their own book; only the graph moves";
    const auto copiedLinks = links(copy.id, true);
    ASSERT_EQ(copiedLinks.size(), 1);
    EXPECT_EQ(copiedLinks[0].fromId, copies[0].id);
    EXPECT_EQ(copiedLinks[0].toId, copies[1].id);
    EXPECT_EQ(copiedLinks[0].relation, u"父子"_s);
    EXPECT_EQ(copiedLinks[0].bookId, bookA);
    EXPECT_EQ(copiedLinks[0].id, copies[1].id + 1) << "the links follow the persons in the same block";
}

TEST_F(RelationListControllerTest, AThousandPersonCopyHasDistinctConsecutiveIdsAndAFailedOneLeavesNothing)
{
    const RelationBox source = graph(u"大图"_s);
    QList<RelationNodeBox> many;
    QList<RelationLinkBox> joined;
    // Reserves 1000 ids in a row, so that person i has the id first + i and the links below can be
    // built without looking anything up.
    const qint64 first = Tools::nanoTimeBlock(1000);
    for (int i = 0; i < 1000; ++i)
        many.append(RelationNodeBox{.id = first + i, .name = QString::number(i), .dx = i, .relationId = source.id,
                                    .createTime = i, .updateTime = i});
    // Stepping by two pairs 0 with 1, 2 with 3 and so on up to 998 with 999, which makes 500 links
    // that share no person.
    for (int i = 0; i + 1 < 1000; i += 2)
        joined.append(RelationLinkBox{.id = Tools::nanoTime(), .fromId = first + i, .toId = first + i + 1,
                                      .relationId = source.id, .createTime = i, .updateTime = i});
    must(RelationNodeDao::putAll(many));
    must(RelationLinkDao::putAll(joined));

    must(c.copyRelation(source, u"大图(1)"_s, 0));
    const RelationBox copy = c.state.relations.last();
    const auto copies = persons(copy.id);
    ASSERT_EQ(copies.size(), 1000);
    QSet<qint64> ids;
    for (int i = 0; i < copies.size(); ++i) {
        ids.insert(copies[i].id);
        EXPECT_EQ(copies[i].id, copies[0].id + i);
    }
    EXPECT_EQ(ids.size(), 1000);
    QSet<qint64> sourceIds;
    for (const RelationNodeBox& p : many)
        sourceIds.insert(p.id);
    // A copy that reused a source id would clash with the person it was copied from.
    EXPECT_FALSE(ids.intersects(sourceIds));
    const auto copiedLinks = links(copy.id);
    ASSERT_EQ(copiedLinks.size(), 500);
    // The source's ends differ by one, and copies are numbered in the same order, so the
    // difference must survive the copy. A link joined to the wrong copy breaks it.
    for (const RelationLinkBox& l : copiedLinks)
        EXPECT_TRUE(ids.contains(l.fromId) && ids.contains(l.toId) && l.toId == l.fromId + 1);

    // With the first copy stored there are 2 graphs and 2000 persons. Only the writing of links is
    // made to fail, and both counts must stay as they are: graph, persons and links are kept
    // together or not at all.
    failWritesTo("RelationLinkBox");
    EXPECT_FALSE(c.copyRelation(source, u"失败"_s, 0).ok());
    EXPECT_EQ(must(RelationDao::getAll()).size(), 2) << "the graph of a failed copy is not kept";
    EXPECT_EQ(must(RelationNodeDao::getAll()).size(), 2000) << "nor its persons";
}

// Deleting a person leaves a row that trashing the graph would otherwise mix with the persons it
// trashes itself. The earlier deleted one is therefore removed for good, with one delete record,
// while the live one is kept with isDelete set to 1 for a later restore.
TEST_F(RelationListControllerTest, TrashingAfterAPersonWasDeletedRemovesThatPersonForGood)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox kept = person(g, u"留"_s);
    const RelationNodeBox gone = person(g, u"去"_s, 100);
    link(g, kept, gone);
    must(RelationNodeDao::remove(gone));
    c.refreshData();

    must(c.trashRelation(g));
    EXPECT_TRUE(c.state.relations.isEmpty());
    EXPECT_EQ(deleteRecordsFor(gone.id), 1);
    const auto left = persons(g.id, true);
    ASSERT_EQ(names(left), QStringList{u"留"_s}) << "a restore can bring back only the live person";
    EXPECT_EQ(left[0].isDelete, 1);
    EXPECT_EQ(must(RelationDao::getTrash(QString())).size(), 1);
}

TEST_F(RelationListControllerTest, SearchShowsMatchingNamesAndReorderingRenumbersOnlyThoseShown)
{
    for (const QString& name : {u"主角关系"_s, u"配角"_s, u"主线人物"_s, u"反派"_s})
        graph(name);
    c.refreshData();
    c.startSearch();
    EXPECT_EQ(c.state.titleMode, TitleBarShowMode::search);
    c.setSearchText(u"主"_s);
    EXPECT_EQ(names(c.state.relations), (QStringList{u"主角关系"_s, u"主线人物"_s}));
    // The positions count within the search result, not the full list: 1 is the third stored
    // graph, which moves ahead of the first.
    c.swap(1, 0);
    EXPECT_EQ(names(c.state.relations), (QStringList{u"主线人物"_s, u"主角关系"_s}));
    c.cancelSearch();
    EXPECT_EQ(c.state.titleMode, TitleBarShowMode::normal);
    // The four graphs start with the numbers 0 to 3. Only the two shown are renumbered, to 0 and
    // 1, so the second stored graph, which keeps its 1, now shares that number. Sort numbers are
    // therefore not unique after a reorder during a search.
    const auto all = must(RelationDao::getAllByTypeId(QString()));
    QStringList order;
    for (const RelationBox& g : all)
        order << g.name + u":"_s + QString::number(g.sortIndex);
    EXPECT_EQ(order, (QStringList{u"主线人物:0"_s, u"主角关系:1"_s, u"配角:1"_s, u"反派:3"_s}))
        << "the graphs not shown keep their numbers";
}

} // namespace
