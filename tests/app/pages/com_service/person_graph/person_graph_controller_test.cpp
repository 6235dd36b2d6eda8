// The relation-graph editor's logic on a fresh store: deleting a person, delayed saves of moves and
// pans, the person and link dialogs' answers, trash mode, centring and the picture export.
#include "person_graph_test_support.h"

#include "app/database/tables/local_delete_record_box.h"
#include "app/widgets/vn_check_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "support/fake_desktop.h"

#include <QDesktopServices>
#include <QImage>

namespace {

// Links run out of 甲 and into it, and a third joins the other two persons, so both directions must
// go and the unrelated link must stay.
TEST_F(PersonGraphTest, ADeletedPersonsLinksLeaveWithADeleteRecordSoSyncDoesNotBringThemBack)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s, 200);
    const RelationNodeBox c = person(g, u"丙"_s, 400);
    const RelationLinkBox ab = link(g, a, b);
    const RelationLinkBox ca = link(g, c, a);
    const RelationLinkBox bc = link(g, b, c);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // Starts a link at the person who is about to be deleted, to see that the half-drawn link does
    // not outlive its start.
    ctl->handleNodeRightClick(a.id);
    ASSERT_EQ(ctl->state.connectingNode, a.id);

    must(ctl->removeNode(a.id));
    EXPECT_EQ(names(ctl->state.nodes), (QStringList{u"乙"_s, u"丙"_s}));
    ASSERT_EQ(ctl->state.links.size(), 1);
    EXPECT_EQ(ctl->state.links[0].id, bc.id);
    EXPECT_FALSE(ctl->state.connectingNode.has_value()) << "deleting the start person ends the drawing";
    const auto stored = persons(g.id, true);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].isDelete, 1) << "the person stays as a soft-deleted row";
    // Even the read that includes soft-deleted rows finds only the link from 乙 to 丙: the other two
    // are removed outright, while their person is only marked.
    EXPECT_EQ(links(g.id, true).size(), 1) << "its links are gone from the store";
    EXPECT_EQ(deleteRecordsFor(ab.id), 1) << "so that sync does not bring them back";
    EXPECT_EQ(deleteRecordsFor(ca.id), 1);
    // A record for the remaining link would make sync delete it elsewhere.
    EXPECT_EQ(deleteRecordsFor(bc.id), 0);
}

TEST_F(PersonGraphTest, TwoPersonsMovedWithinTheDelayAreBothStoredAndThePanIsStoredRounded)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s, 200);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // The state is changed first and the controller told afterwards, as a drag does it. The second
    // person follows before the first is stored, so one pending save must not push out the other.
    ctl->state.nodes[0].dx = 33;
    ctl->onPersonMoved(a.id);
    ctl->state.nodes[1].dy = -44;
    ctl->onPersonMoved(b.id);
    ctl->panBy(QPointF(10.5, -3.5));
    // The fractions of both calls add up in memory, 10.5 + 0.25 = 10.75, and are rounded only for
    // the store.
    ctl->panBy(QPointF(0.25, 0));
    EXPECT_EQ(persons(g.id)[0].dx, 0) << "nothing is stored before the delay";
    ASSERT_TRUE(waitUntil([&] { return persons(g.id)[0].dx == 33 && persons(g.id)[1].dy == -44; }, 3000));
    // The pan has a row of its own and may be stored at another moment than the persons, so it
    // gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return must(RelationDao::getAll()).first().canvasDx != 0; }, 3000));
    const RelationBox stored = must(RelationDao::getAll()).first();
    EXPECT_EQ(stored.canvasDx, 11) << "10.75 rounded";
    EXPECT_EQ(stored.canvasDy, -4) << "halves away from zero";
}

TEST_F(PersonGraphTest, PendingSavesAreStoredWhenThePageCloses)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s, 200);
    const RelationLinkBox ab = link(g, a, b);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // Three kinds of pending change, a moved person, a link's arrows and the pan, are left open,
    // and the page is closed at once.
    ctl->state.nodes[0].dx = 77;
    ctl->onPersonMoved(a.id);
    ctl->setLinkDoubleArrow(ab.id, true);
    ctl->panBy(QPointF(5, 6));
    // Becomes null when the page is destroyed, which is the moment the test waits for.
    QPointer<PersonGraphPage> guard(page);
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }, 3000));
    // Read without any further waiting: by the time the page is gone, its saves must have been
    // written.
    EXPECT_EQ(persons(g.id)[0].dx, 77);
    EXPECT_EQ(links(g.id)[0].doubleArrow, 1);
    EXPECT_EQ(must(RelationDao::getAll()).first().canvasDx, 5);
}

TEST_F(PersonGraphTest, AddingAPersonStoresItWhereThePointerIsWithTheLastColourChoice)
{
    const RelationBox g = graph(u"图"_s, bookA);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // The pan shifts the canvas, so the pointer's place has to be turned back into the graph's own
    // coordinates: 130.4 - 100 = 30.4 is stored as 30, and 80.6 - 50 = 30.6 as 31.
    ctl->panBy(QPointF(100, 50));
    ctl->addNewNode(QPointF(130.4, 80.6));
    EXPECT_EQ(dialogTitle(), u"新增角色"_s);
    // An empty name is refused and leaves the dialog open, so the next confirm answers the same
    // dialog.
    confirm(QString());
    EXPECT_EQ(lastToastText(), u"请输入角色名称"_s);
    EXPECT_EQ(dialogTitle(), u"新增角色"_s) << "the dialog stays";
    confirm(u"张三"_s);
    ASSERT_TRUE(waitUntil([&] { return persons(g.id).size() == 1; }));
    const RelationNodeBox added = persons(g.id).first();
    EXPECT_EQ(added.dx, 30);
    EXPECT_EQ(added.dy, 31);
    // No colour was chosen, so the first one of the palette is used.
    EXPECT_EQ(added.bgColor, PersonGraphController::colors.first());
    EXPECT_EQ(added.textColor, u"#FFFFFFFF"_s);
    EXPECT_EQ(added.bookId, bookA);
    EXPECT_EQ(added.showBg, 1);

    // A custom colour chosen in one dialog is preselected in the next.
    ctl->customColor = u"#FF123456"_s;
    // Set directly, in place of a choice in the dialog. Opening the next dialog must not put the
    // colour back to the first of the palette.
    ctl->nodeColor = u"#FF123456"_s;
    ctl->addNewNode(QPointF(300, 300));
    confirm(u"李四"_s);
    ASSERT_TRUE(waitUntil([&] { return persons(g.id).size() == 2; }));
    EXPECT_EQ(persons(g.id)[1].bgColor, u"#FF123456"_s);
}

TEST_F(PersonGraphTest, ASecondLinkInTheSameDirectionGivesTheHintAndTheOppositeOneOpensTheDialog)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s, 200);
    link(g, a, b);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // A link from 甲 to 乙 is already there, so the request ends in a hint before any dialog opens.
    ctl->createLink(a.id, b.id);
    EXPECT_EQ(dialogTitle(), QString()) << "no dialog";
    EXPECT_EQ(lastToastText(), PersonGraphController::kSameDirection);
    // Direction counts: from 乙 to 甲 is another link, and the two may stand side by side.
    ctl->createLink(b.id, a.id);
    EXPECT_EQ(dialogTitle(), u"新增连线"_s);
    // Unlike a person's name, a link's label may be left empty.
    confirm(QString());
    ASSERT_TRUE(waitUntil([&] { return links(g.id).size() == 2; })) << "an empty label is accepted";
    EXPECT_EQ(links(g.id)[1].relation, QString());
    EXPECT_EQ(links(g.id)[1].lineColor, b.bgColor) << "the start person's colour";
}

TEST_F(PersonGraphTest, EditingAPersonWithFollowRecoloursOnlyTheLinksThatStartAtIt)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    // Given a colour of its own, so that the link starting here can be told from one recoloured
    // with 甲.
    const RelationNodeBox b = person(g, u"乙"_s, 200, 0, u"#FF70C497"_s);
    const RelationLinkBox out = link(g, a, b);
    const RelationLinkBox in = link(g, b, a);
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    ctl->editNode(a.id);
    EXPECT_EQ(dialogTitle(), u"编辑角色"_s);
    // Stands in for picking a colour in the open dialog; it takes effect with the confirm below.
    ctl->nodeColor = u"#FFED666B"_s;
    confirm(u"甲改"_s);
    // The first stored link is the one that starts at 甲. Waiting for it first makes the check on
    // the second one meaningful, since the recolouring is done by then.
    ASSERT_TRUE(waitUntil([&] { return links(g.id)[0].lineColor == u"#FFED666B"_s; }));
    EXPECT_EQ(links(g.id)[1].lineColor, u"#FF70C497"_s) << "a link ending at the person keeps its colour";
    ASSERT_TRUE(waitUntil([&] { return persons(g.id)[0].name == u"甲改"_s; }, 3000)) << "stored after the delay";
    EXPECT_EQ(persons(g.id)[0].bgColor, u"#FFED666B"_s);
    (void)out;
    (void)in;
}

TEST_F(PersonGraphTest, UncheckingTheDoubleArrowAndDismissingTheDialogStillLeavesOneHead)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s);
    const RelationNodeBox b = person(g, u"乙"_s, 200);
    RelationLinkBox ab = link(g, a, b, u"兄弟"_s);
    // Stored with two heads before the page opens, so that the dialog starts with its box checked.
    ab.doubleArrow = 1;
    must(RelationLinkDao::update(&ab));
    PersonGraphPage* page = open(g);
    PersonGraphController* ctl = page->controller();
    // Points into the controller's own list, so what the dialog changes can be read back from the
    // state below.
    ctl->editLinkText(&ctl->state.links[0]);
    EXPECT_EQ(dialogTitle(), u"编辑连线说明"_s);
    auto* box = top<RvInputDialog>()->findChild<VnCheckBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // The box acts at once. The dialog is then dismissed without a confirm, and the change must
    // hold all the same.
    box->click();
    closeDialogs();
    EXPECT_EQ(ctl->state.links[0].doubleArrow, 0);
    ASSERT_TRUE(waitUntil([&] { return links(g.id)[0].doubleArrow == 0; }, 3000));
    // Read with false as the default, so it fails only if the dialog stored true; changing one
    // link must not set the general choice.
    EXPECT_FALSE(RvSpUtil::getBool(PersonGraphController::kDoubleArrowKey, false)) << "the preference is untouched";
}

TEST_F(PersonGraphTest, InTrashModeMovesStayInMemoryAndARestoreBringsBackEveryPersonAndLink)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s, -300, -200);
    const RelationNodeBox b = person(g, u"乙"_s, -100, -120);
    const RelationNodeBox gone = person(g, u"丙"_s, -50, -50);
    link(g, a, b);
    // This person goes to the bin by itself, before the graph does, to see that the restore brings
    // it back as well.
    must(RelationNodeDao::remove(gone));
    must(RelationDao::remove(must(RelationDao::getAll()).first()));
    // Read again because the removal changed the stored row; the page must open with the trashed
    // one.
    const RelationBox trashed = must(RelationDao::getAll()).first();
    PersonGraphPage* page = open(trashed, true);
    PersonGraphController* ctl = page->controller();
    ASSERT_EQ(ctl->state.nodes.size(), 3) << "trash mode shows the soft-deleted rows too";
    QStringList menu;
    for (const RvPopMenuItemData& entry : page->moreEntries())
        menu << entry.text;
    // The trashed graph offers only these two, none of the editor's usual entries.
    EXPECT_EQ(menu, (QStringList{u"恢复"_s, u"永久删除"_s}));

    // In the normal mode these presses would open the dialog for a new person or start a pan.
    ctl->onSecondaryPress(QPointF(500, 500));
    ctl->onPrimaryPress(QPointF(500, 500));
    EXPECT_EQ(dialogTitle(), QString()) << "presses do nothing in trash mode";
    // Centring: the persons' box (-300…10, -200…10) in the middle of an 800 × 600 area.
    ctl->locationCenter(800, 600);
    // The box ends 60 past the last corner, at -50 + 60 = 10. Its middle is (-145, -95) and the
    // area's is (400, 300), so the offset is 400 + 145 = 545 and 300 + 95 = 395.
    EXPECT_EQ(ctl->state.canvasOffset, QPointF(545, 395));
    EXPECT_EQ(must(RelationDao::getAll()).first().canvasDx, 0) << "not stored in trash mode";
    // Gives a delayed save time to run, so that the zero is not merely read too early.
    QTest::qWait(400);
    EXPECT_EQ(must(RelationDao::getAll()).first().canvasDx, 0);

    ctl->restore();
    // Read straight after the call: a restore writes at once and does not go through the delayed
    // saves.
    const RelationBox restored = must(RelationDao::getAll()).first();
    EXPECT_EQ(restored.isDelete, 0);
    EXPECT_EQ(restored.canvasDx, 545) << "the restore stores the centred offset with the graph";
    EXPECT_EQ(persons(g.id).size(), 3) << "also the person deleted before the graph";
    EXPECT_EQ(links(g.id).size(), 1);
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
}

// The page's restore is the recycle bin's: one transaction, so a write refused half-way leaves the
// graph, its links and its persons in the bin, and the open page still shows it trashed.
TEST_F(PersonGraphTest, ARelationGraphRestoreThatFailsHalfWayChangesNothing)
{
    const RelationBox g = graph(u"图"_s);
    const RelationNodeBox a = person(g, u"甲"_s, -300, -200);
    const RelationNodeBox b = person(g, u"乙"_s, -100, -120);
    link(g, a, b);
    must(RelationDao::remove(must(RelationDao::getAll()).first()));
    PersonGraphPage* page = open(must(RelationDao::getAll()).first(), true);
    QPointer<PersonGraphPage> guard(page);
    PersonGraphController* ctl = page->controller();
    // Only the row of 乙 is refused, so the restore gets under way and fails in the middle, with
    // other rows already written.
    failWritesWhere("RelationNodeBox", "$ROW.name = '乙'");

    ctl->restore();
    EXPECT_EQ(must(RelationDao::getAll()).first().isDelete, 1);
    EXPECT_EQ(links(g.id, true).first().isDelete, 1) << "the links written before the refusal are rolled back";
    for (const RelationNodeBox& p : persons(g.id, true))
        EXPECT_EQ(p.isDelete, 1);
    // The page works on its own copies. Had they been changed before the commit, the page would
    // show a restored graph that the store still holds as trashed.
    EXPECT_EQ(ctl->state.relation->isDelete, 1) << "memory changes only after the commit";
    for (const RelationLinkBox& l : ctl->state.links)
        EXPECT_EQ(l.isDelete, 1);
    EXPECT_NE(lastToastText(), u"恢复成功"_s);
    // Gives queued events a turn before the page is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(guard.isNull()) << "the page stays open";
}

// A merge between opening the page and the restore: the graph is read again, so the merged name
// survives; the offset centred on the page is stored with it.
TEST_F(PersonGraphTest, ARelationGraphRestoreKeepsWhatAMergeChangedMeanwhile)
{
    const RelationBox g = graph(u"图"_s);
    person(g, u"甲"_s, -300, -200);
    must(RelationDao::remove(must(RelationDao::getAll()).first()));
    PersonGraphPage* page = open(must(RelationDao::getAll()).first(), true);
    PersonGraphController* ctl = page->controller();
    ctl->locationCenter(800, 600);
    // The single person's box is -300…-240 across with its middle at -270, so this is 400 + 270 =
    // 670.
    const qint64 centred = ctl->state.relation->canvasDx;
    // With a zero here the last check on the offset would also pass if the restore had stored
    // nothing.
    ASSERT_NE(centred, 0);
    // Changes the stored row behind the open page, whose copy keeps the old name. A restore that
    // wrote that copy back would undo the merge.
    RelationBox merged = must(RelationDao::getAll()).first();
    merged.name = u"合并后的名字"_s;
    must(RelationDao::update(&merged));

    ctl->restore();
    const RelationBox restored = must(RelationDao::getAll()).first();
    EXPECT_EQ(restored.isDelete, 0);
    EXPECT_EQ(restored.name, u"合并后的名字"_s);
    EXPECT_EQ(restored.canvasDx, centred);
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
}

TEST_F(PersonGraphTest, InsideTheSidePanelThereIsNoMenu)
{
    const RelationBox g = graph(u"图"_s);
    // The colour given here is what makes the page a side panel; the second page below is opened
    // without one and has the full menu.
    PersonGraphPage* page = open(g, false, QColor(0x33, 0x33, 0x33));
    EXPECT_TRUE(page->moreEntries().isEmpty());
    PersonGraphPage* full = open(g);
    QStringList menu;
    for (const RvPopMenuItemData& entry : full->moreEntries())
        menu << entry.text;
    EXPECT_EQ(menu, (QStringList{u"关闭节点吸附对齐"_s, u"导出为图片"_s, u"操作说明"_s}));
    // The argument is the entry's own number and not its place in the list: 2 belongs to the
    // snapping entry, which stands first.
    full->chooseMore(2);
    EXPECT_FALSE(full->controller()->state.snapEnabled);
    // The default is true, so the false must come from the stored preference.
    EXPECT_FALSE(RvSpUtil::getBool(PersonGraphController::kSnapKey, true));
    // The entry names what a press will do next, so its text turns round with the setting.
    EXPECT_EQ(full->moreEntries().first().text, u"打开节点吸附对齐"_s);
}

TEST_F(PersonGraphTest, AMissingGraphIsToldAndThePageCloses)
{
    // Default options carry no graph, so the page finds nothing to show. It is pushed directly,
    // since the helper used elsewhere opens a given graph.
    auto* page = new PersonGraphPage(PersonGraphPage::Options{});
    QPointer<PersonGraphPage> guard(page);
    navigator->pushPage(page, u"/PersonGraphUnderTest"_s);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(lastToastText(), PersonGraphController::kNoGraph);
}

TEST_F(PersonGraphTest, TheHelpShowsAtEveryOpeningUntilItsButtonIsPressed)
{
    // True means that the help is still due.
    must(RvSpUtil::setBool(PersonGraphController::kFirstKey, true));
    const RelationBox g = graph(u"图"_s);
    open(g);
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() != nullptr; }));
    // Opening the page and showing the help must leave the flag as it is; only the button in the
    // help clears it, so the next opening shows it again.
    EXPECT_TRUE(RvSpUtil::getBool(PersonGraphController::kFirstKey, true));
    saveScreenshot(host.get(), u"person_graph_help"_s);
}

class PersonGraphExportTest : public PersonGraphTest {
protected:
    void SetUp() override
    {
        PersonGraphTest::SetUp();
        desktop.install();
        // While a handler is registered, file URLs go to it, so an export that opens its result
        // does not reach the real desktop.
        QDesktopServices::setUrlHandler(u"file"_s, &sink, "deleteLater");
    }
    void TearDown() override
    {
        // The handler is registered for the whole process and points to a member of this fixture,
        // so it has to go before the fixture is destroyed.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        PersonGraphTest::TearDown();
    }
    fakes::FakeDesktop desktop;
    QObject sink;
};

TEST_F(PersonGraphExportTest, OnePersonGivesA276PixelSquareNamedAfterTheGraphAndTheTime)
{
    const RelationBox g = graph(u"甲"_s);
    // The position must not matter: the picture is cut to the persons, wherever they lie.
    person(g, u"张三"_s, -40, 70);
    // Sets the clock that the proposed file name is made from, with single digits to show the
    // padding: 3 becomes 03.
    ctx.setLocal(QDate(2024, 3, 5), QTime(9, 7, 3));
    PersonGraphPage* page = open(g);
    const QString path = dir.filePath(u"out.png"_s);
    desktop.fileDialogs->answers = {path};
    page->controller()->exportImg();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出角色关系图"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"甲_2024年03月05日09时07分03秒.png"_s);
    const QImage image(path);
    // The person is 60 wide and gets 16 on each side, so 92 at ratio 1 and 3 × 92 = 276 at the
    // full ratio.
    EXPECT_EQ(image.size(), QSize(276, 276));
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(0xF5, 0xF6, 0xF9)) << "the light background";
    // 60 pixels above the middle are 20 units at ratio 3. That is inside the circle, whose radius
    // is 30, and clear of the name.
    EXPECT_EQ(QColor(image.pixel(138, 138 - 60)), QColor(0x5E, 0x96, 0xF7)) << "the person's circle";
    EXPECT_FALSE(RvDialog::isLoadingShown());
    image.save(u"/tmp/person_graph_export.png"_s);
}

TEST_F(PersonGraphExportTest, APictureOverTheCapIsRefusedAndALargeOneTakesAFittingRatio)
{
    // The width is the distance plus 92. At 40,092 the picture is over 32,767 even at ratio 1. At
    // 12,092 the ratio 3 would give 36,276, which is too wide, while 2 gives 24,184, so a ratio
    // between the two is left.
    struct Row {
        const char* what;
        qint64 farDx;
        bool written;
    } rows[] = {
        {"robustness: persons 10⁹ apart after a sync", 1'000'000'000, false},
        {"robustness: 40,000 wide does not fit even at ratio 1", 40'000, false},
        {"edge: 12,000 wide drops the ratio below 3", 12'000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RelationBox g = graph(QString::fromUtf8(row.what));
        person(g, u"左"_s, 0, 0);
        person(g, u"右"_s, row.farDx, 0);
        PersonGraphPage* page = open(g);
        const QString path = dir.filePath(QString::number(row.farDx) + u".png"_s);
        // The fake keeps its records from row to row, and the refused rows check that none was
        // added.
        desktop.fileDialogs->requests.clear();
        desktop.fileDialogs->answers = {path};
        page->controller()->exportImg();
        if (!row.written) {
            // The size is worked out before the file dialog, so the user is not asked for a name
            // that cannot be used.
            EXPECT_EQ(lastToastText(), u"图片尺寸过大，无法导出"_s);
            EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty()) << "nothing is asked for";
            EXPECT_FALSE(QFile::exists(path));
        } else {
            ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }, 10000));
            const QImage image(path);
            EXPECT_LE(image.width(), 32767);
            // 12,092 is the width at ratio 1, so the picture must be drawn at more than ratio 2
            // and may not simply fall back to a low one.
            EXPECT_GT(image.width(), 2 * 12092);
        }
        EXPECT_FALSE(RvDialog::isLoadingShown()) << "the overlay always closes";
        // Clears this row's page away before the next row opens its own.
        navigator->closeAll();
    }
}

TEST_F(PersonGraphExportTest, ACancelledDialogWritesNothingAndAGraphWithoutPersonsIsNotExported)
{
    const RelationBox empty = graph(u"空"_s);
    PersonGraphPage* page = open(empty);
    // Without persons there is no box to draw, so the export stops with a hint before any dialog.
    page->controller()->exportImg();
    EXPECT_EQ(lastToastText(), u"请先添加角色"_s);
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty());

    const RelationBox g = graph(u"图"_s);
    person(g, u"甲"_s);
    PersonGraphPage* second = open(g);
    // No answer was put into the fake dialog, which then counts as cancelled.
    second->controller()->exportImg();
    ASSERT_TRUE(waitUntil([&] { return lastToastText() == u"已取消导出"_s; }));
    // The loading overlay must also go when the export ends without a file; left open it would
    // stay over the page.
    EXPECT_FALSE(RvDialog::isLoadingShown());
}

} // namespace
