// The editor's canvas driven by real mouse events: the link-drawing states as a table of (state,
// event) → (effect, next state), dragging a person with snapping, panning, wheel zoom, links
// hit by a left press, and pictures of the editor and of a graph whose persons lie 10⁹ apart.
#include "person_graph_test_support.h"

#include "lumenkit/widgets/button/rv_icon_button.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>

namespace {

// Two persons side by side on an open editor page, with shortcuts to its canvas and controller.
// The members are public because the lambdas in the tables reach them through a reference to this
// class, which protected access from a test body would not allow.
class PersonGraphCanvasTest : public PersonGraphTest {
public:
    void SetUp() override
    {
        PersonGraphTest::SetUp();
        g = graph(u"图"_s);
        // Both persons get the same dy, so the snapping test has a line to meet, and both are
        // stored before the page opens and reads them.
        a = person(g, u"甲"_s, 100, 100);
        b = person(g, u"乙"_s, 400, 100, u"#FFED666B"_s);
        page = open(g);
        canvas = page->canvas();
        ctl = page->controller();
    }
    void rightPress(QPointF at) { QTest::mouseClick(canvas, Qt::RightButton, {}, at.toPoint()); }
    void leftClick(QPointF at) { QTest::mouseClick(canvas, Qt::LeftButton, {}, at.toPoint()); }
    // Mouse events carry whole pixels here, so fractions in the point are rounded away.
    void hover(QPointF at) { QTest::mouseMove(canvas, at.toPoint()); }
    bool drawing() const { return ctl->state.connectingNode.has_value(); }

    // The persons' centres: 30 right of and below their stored top left corners, as in 100 + 30.
    // Static, so that lambdas without a capture can name them.
    static constexpr QPointF kA{130, 130};
    static constexpr QPointF kB{430, 130};
    static constexpr QPointF kEmpty{260, 420};

    RelationBox g;
    RelationNodeBox a, b;
    PersonGraphPage* page = nullptr;
    PersonGraphCanvas* canvas = nullptr;
    PersonGraphController* ctl = nullptr;
};

TEST_F(PersonGraphCanvasTest, TheLinkDrawingStatesFollowTheMouse)
{
    // What a left click does while drawing depends on the move before it: after a hover on another
    // person it opens the link dialog, and without one it opens the edit dialog and the drawing
    // goes on. The last row removes 甲 from the graph, and nothing brings it back, so rows that
    // press on 甲 must stand before it.
    struct Row {
        const char* what;
        bool startDrawing;                          // right-press on 甲 first
        std::function<void(PersonGraphCanvasTest&)> event;
        QString dialog;                             // the dialog that opens, empty for none
        bool drawingAfter;
    } rows[] = {
        {"idle, right-press on a person: drawing starts", false, [](auto& t) { t.rightPress(kA); }, QString(), true},
        {"idle, right-press on empty canvas: new person", false, [](auto& t) { t.rightPress(kEmpty); }, u"新增角色"_s, false},
        {"idle, left click on a person: its edit dialog", false, [](auto& t) { t.leftClick(kA); }, u"编辑角色"_s, false},
        {"drawing, pointer moves: the band follows", true, [](auto& t) { t.hover(QPointF(300, 300)); }, QString(), true},
        {"drawing, right-press on another person: link dialog", true, [](auto& t) { t.rightPress(kB); }, u"新增连线"_s, false},
        {"drawing, hover on another person and left click it: link dialog", true,
         [](auto& t) { t.hover(kB); t.leftClick(kB); }, u"新增连线"_s, false},
        {"drawing, left click on the start person without hover: its edit dialog", true,
         [](auto& t) { t.leftClick(kA); }, u"编辑角色"_s, true},
        {"drawing, hover on empty canvas and left click a person: its edit dialog", true,
         [](auto& t) { t.hover(kEmpty); t.leftClick(kB); }, u"编辑角色"_s, true},
        {"drawing, right-press on empty canvas: drawing ends without a link", true,
         [](auto& t) { t.rightPress(kEmpty); }, QString(), false},
        {"drawing, right-press on the start person: nothing", true, [](auto& t) { t.rightPress(kA); }, QString(), true},
        {"drawing, the start person is deleted: drawing ends", true,
         [](auto& t) { must(t.ctl->removeNode(t.a.id)); }, QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one page, so an open dialog, a started link or a pointer position from
        // the row before would change the state this one starts in.
        closeDialogs();
        ctl->state.connectingNode.reset();
        ctl->state.currentMousePosition.reset();
        ctl->refreshData();
        if (row.startDrawing) {
            rightPress(kA);
            ASSERT_EQ(ctl->state.connectingNode, a.id);
            EXPECT_TRUE(lastToastText().startsWith(u"已选择 甲 作为连接起点"_s)) << lastToastText().toStdString();
            // The right press sets only the start person. The band's free end is unknown until the
            // pointer moves.
            EXPECT_FALSE(ctl->state.currentMousePosition.has_value());
        }
        row.event(*this);
        // An empty title stands for no open dialog, which also catches a dialog that a row did not
        // expect.
        EXPECT_EQ(dialogTitle(), row.dialog);
        EXPECT_EQ(drawing(), row.drawingAfter);
        // This check is picked by the words in the row's text, so rewording that row would drop
        // the check without a failure.
        if (QString(row.what).contains(u"band follows"_s)) {
            EXPECT_EQ(ctl->state.currentMousePosition, QPointF(300, 300));
        }
        // The end of the drawing must clear the pointer position too, not just the start person.
        if (!row.drawingAfter) {
            EXPECT_FALSE(ctl->state.currentMousePosition.has_value());
        }
        if (row.startDrawing && QString(row.what).contains(u"band"_s)) {
            // Lets the pending repaint happen before the picture is taken.
            QTest::qWait(20);
            host->grab().save(u"/tmp/person_graph_rubber_band.png"_s);
        }
    }
    closeDialogs();
}

TEST_F(PersonGraphCanvasTest, DraggingAPersonSnapsItIntoLineAndStoresItAfterTheDelay)
{
    // 乙 at dy 100: a slow drag of 甲 downwards from dy 100 - 30 comes into line.
    ctl->state.nodes[0].dy = 60;
    // The position was written straight into the state, so the canvas has to be told to repaint.
    canvas->update();
    // The centre of 甲 at its new place: 100 + 30 across and 60 + 30 down.
    const QPointF start(130, 90);
    QTest::mousePress(canvas, Qt::LeftButton, {}, start.toPoint());
    QPointF at = start;
    // Steps of 1 are slow enough to snap. The 37th reaches 97, still 3 away from 100; the 38th
    // reaches 98, which is within 2, and is pulled to 100. A step lost at the start of the drag
    // would leave the person at 97.
    for (int i = 0; i < 38; ++i) {
        at += QPointF(0, 1);
        QTest::mouseMove(canvas, at.toPoint());
    }
    EXPECT_EQ(ctl->state.nodes[0].dy, 100) << "within 2 of 乙's dy: it takes it";
    EXPECT_TRUE(ctl->state.nodes[1].isSnapTarget);
    EXPECT_EQ(ctl->state.nodes[1].snapAxis, u"y"_s);
    host->grab().save(u"/tmp/person_graph_snap.png"_s);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at.toPoint());
    EXPECT_FALSE(ctl->state.nodes[1].isSnapTarget) << "the guide goes with the drag";
    EXPECT_EQ(dialogTitle(), QString()) << "a drag is no click";
    // The save comes after a delay, so the store is polled instead of being read once.
    ASSERT_TRUE(waitUntil([&] { return persons(g.id)[0].dy == 100; }, 3000));
}

TEST_F(PersonGraphCanvasTest, ADragOnEmptyCanvasPansTheGraphAndTheWheelZoomsAboutThePointer)
{
    QTest::mousePress(canvas, Qt::LeftButton, {}, kEmpty.toPoint());
    QTest::mouseMove(canvas, (kEmpty + QPointF(10, 0)).toPoint());
    // Moves are measured from the press, so the offset must come out as the full (40, 25), with
    // the 10 of the first move included.
    QTest::mouseMove(canvas, (kEmpty + QPointF(40, 25)).toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, (kEmpty + QPointF(40, 25)).toPoint());
    EXPECT_EQ(ctl->state.canvasOffset, QPointF(40, 25));
    EXPECT_EQ(ctl->state.relation->canvasDx, 40);

    // One notch forwards about 甲's centre: 甲 stays under the pointer.
    const QPointF under = kA + QPointF(40, 25);
    // An angle delta of 120 is one notch of a usual wheel.
    QWheelEvent wheel(under, canvas->mapToGlobal(under), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &wheel);
    // One notch multiplies the scale by e to the power 0.6, about 1.82.
    EXPECT_NEAR(canvas->view().scale(), std::exp(120.0 / 200), 1e-9);
    // The canvas point still contains the pan. At scale 1 the pointer was over (170, 155), and
    // zooming about the pointer must keep that same point there.
    const QPointF mapped = canvas->toCanvas(under);
    EXPECT_NEAR(mapped.x(), kA.x() + 40, 1e-9);
    EXPECT_NEAR(mapped.y(), kA.y() + 25, 1e-9);
    // With the first notch this makes eleven, which would give e to the power 6.6, several hundred
    // times. The limit of 4 is met at the third.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::sendEvent(canvas, &wheel);
    EXPECT_DOUBLE_EQ(canvas->view().scale(), 4.0) << "at most 4×";
}

TEST_F(PersonGraphCanvasTest, ALeftPressOnALinkOpensItsDialogAndDeletingItThereTakesItAway)
{
    const RelationLinkBox ab = link(g, a, b, u"同门"_s);
    // The link was written to the store behind the open page, which shows it only after reading
    // again.
    ctl->refreshData();
    // Halfway between the centres at 130 and 430, and 5 below them, so the press also checks that
    // a link is hit from a little beside it.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(280, 135));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(280, 135));
    EXPECT_EQ(dialogTitle(), u"编辑连线说明"_s);
    host->grab().save(u"/tmp/person_graph_link_dialog.png"_s);
    // Found by its object name, which therefore has to stay the same in the dialog.
    auto* remove = top<RvInputDialog>()->findChild<RvIconButton*>(u"relationDeleteButton"_s);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->inkWell()->toolTip(), u"删除连线"_s);
    tap(remove->inkWell());
    ASSERT_TRUE(waitUntil([&] { return dialogTitle().isEmpty(); }));
    EXPECT_TRUE(ctl->state.links.isEmpty());
    // Reads the recycle bin's rows too. A link deleted by itself stays there as a marked row,
    // unlike the links of a deleted person, which leave the store.
    const auto stored = links(g.id, true);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].isDelete, 1) << "into the recycle bin";
    (void)ab;
}

TEST_F(PersonGraphCanvasTest, PicturesOfTheEditorAndOfPersonsFarOut)
{
    // This person's colour and the line colour of one link below cannot be parsed; the picture
    // must still be drawn with both on it.
    const RelationNodeBox c = person(g, u"丙长名字"_s, 250, 300, u"not a colour"_s);
    link(g, a, b, u"师徒"_s);
    link(g, b, a, u"徒师"_s);
    link(g, a, c, QString());
    RelationLinkBox unreadable = link(g, c, b, u"宿敌"_s);
    unreadable.lineColor = u"#GG"_s;
    must(RelationLinkDao::update(&unreadable));
    ctl->refreshData();
    QTest::qWait(30);
    EXPECT_TRUE(host->grab().save(u"/tmp/person_graph_editor.png"_s));
    const QImage shot = canvas->grab().toImage();
    // The picture is in device pixels, so the point is scaled by the pixel ratio. It lies 5 below
    // the top of the circle and in the middle across, where the fill shows and the name does not
    // cover it.
    EXPECT_EQ(QColor(shot.pixel(QPoint(280, 305) * shot.devicePixelRatio())), QColor(0x21, 0x96, 0xF3))
        << "an unreadable person colour shows blue";

    const RelationBox far = graph(u"远"_s);
    // The two lie 2·10⁹ apart, and the link between them crosses the whole way. The time limit
    // below catches painting whose work grows with that length instead of with the visible part.
    const RelationNodeBox left = person(far, u"左"_s, -1'000'000'000, 0);
    const RelationNodeBox right = person(far, u"右"_s, 1'000'000'000, 0);
    link(far, left, right, u"极远"_s);
    PersonGraphPage* farPage = open(far);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(farPage->canvas()->grab().isNull());
    EXPECT_LT(timer.elapsed(), 5000) << "only what is on screen is drawn";
}

} // namespace
