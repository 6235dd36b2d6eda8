// While a person is dragged the canvas paints what stays still from layers made at the drag's
// start. What it shows must be what a full paint of the same moment shows, at every step and after
// every change during the drag (zoom, size, data, theme): layers showing something stale would
// leave old positions, names or rings on screen.
#include "person_graph_test_support.h"

#include "app/pages/com_service/person_graph/relation_geometry.h"

#include <QTest>
#include <QWheelEvent>

namespace {

namespace geo = relation_geometry;

class PersonDragLayersTest : public PersonGraphTest {
public:
    void SetUp() override
    {
        PersonGraphTest::SetUp();
        g = graph(u"图"_s);
        // 乙 is dragged: 甲 lies below it in the list, 丙 and 丁 above. Links cross each other, 甲
        // and 乙 are linked both ways, and 丙 → 丁 does not touch 乙.
        a = person(g, u"甲"_s, 40, 40);
        b = person(g, u"乙"_s, 260, 60, u"#FFED666B"_s);
        c = person(g, u"丙"_s, 150, 220, u"#FF70C497"_s);
        d = person(g, u"丁长名字的角色"_s, 330, 260, u"#FFF3AC54"_s);
        link(g, a, b, u"师徒"_s);
        link(g, b, a, u"徒师"_s);
        link(g, a, d, u"宿敌"_s);
        link(g, c, b, QString());
        link(g, b, d, u"同门"_s);
        link(g, c, d, u"旧识"_s);
        page = open(g);
        canvas = page->canvas();
        ctl = page->controller();
        at = QPointF(290, 90);
        QTest::mousePress(canvas, Qt::LeftButton, {}, at.toPoint());
    }
    void TearDown() override
    {
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at.toPoint());
        PersonGraphTest::TearDown();
    }
    void move(QPointF by)
    {
        at += by;
        QTest::mouseMove(canvas, at.toPoint());
    }

    // The canvas as it paints now (on its window's ground), and a full paint of the same moment
    // with the same view on the same ground; `lifted` as while 乙 is dragged.
    QImage shown() const { return canvas->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }
    QImage fullPaint(const QImage& like, std::optional<qint64> lifted) const
    {
        QImage full(like.size(), QImage::Format_ARGB32_Premultiplied);
        full.setDevicePixelRatio(like.devicePixelRatio());
        full.fill(canvas->palette().color(canvas->backgroundRole()));
        QPainter painter(&full);
        painter.setTransform(canvas->view().transform());
        const QRectF visible = canvas->view().toMap(QRectF(canvas->rect()));
        const PersonGraphState& s = ctl->state;
        person_graph_paint::paintGraph(painter, s.nodes, s.links, s.canvasOffset, s.connecting(),
                                       s.currentMousePosition, visible.size(), visible, lifted);
        return full;
    }
    // The largest difference of one colour channel between the two pictures.
    static int largestDifference(const QImage& x, const QImage& y)
    {
        if (x.size() != y.size())
            return 256;
        int largest = 0;
        for (int row = 0; row < x.height(); ++row) {
            const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
            const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
            for (int col = 0; col < x.width(); ++col)
                for (int shift : {0, 8, 16, 24})
                    largest = std::max(largest, std::abs(int((p[col] >> shift) & 0xFF) - int((q[col] >> shift) & 0xFF)));
        }
        return largest;
    }
    void expectShownIsFullPaint(const char* when)
    {
        SCOPED_TRACE(when);
        const QImage cached = shown();
        EXPECT_TRUE(canvas->holdsDragLayers()) << "the drag paints through its layers";
        const QImage full = fullPaint(cached, b.id);
        // Layers blended onto the canvas may round an edge pixel differently from painting it
        // there directly; anything stale differs by far more.
        EXPECT_LE(largestDifference(cached, full), 2);
    }

    RelationBox g;
    RelationNodeBox a, b, c, d;
    PersonGraphPage* page = nullptr;
    PersonGraphCanvas* canvas = nullptr;
    PersonGraphController* ctl = nullptr;
    QPointF at;
};

TEST_F(PersonDragLayersTest, EveryDragStepShowsWhatAFullPaintShows)
{
    EXPECT_FALSE(canvas->holdsDragLayers()) << "a press alone makes no layers";
    move(QPointF(20, 0));
    shown();
    expectShownIsFullPaint("the first step");
    // Slow steps down to 丙's level: 乙 snaps into line with it and 丙 wears the ring.
    for (int i = 0; i < 10; ++i) {
        move(QPointF(-3, 14));
        shown();
    }
    expectShownIsFullPaint("fast steps over the links");
    for (int i = 0; i < 30; ++i) {
        move(QPointF(0, 1));
        if (ctl->state.nodes[2].isSnapTarget)
            break;
    }
    ASSERT_TRUE(ctl->state.nodes[2].isSnapTarget) << "乙 comes into line with 丙";
    expectShownIsFullPaint("aligned with 丙: its ring and the guide");
    move(QPointF(0, 12));
    EXPECT_FALSE(ctl->state.nodes[2].isSnapTarget);
    expectShownIsFullPaint("out of line again: the ring is gone");
    // Over 丙: it stays on top of 乙 as in a full paint.
    move(QPointF(-60, 10));
    ASSERT_TRUE(geo::circleBox(ctl->state.nodes[1], {}).intersects(geo::circleBox(ctl->state.nodes[2], {})));
    expectShownIsFullPaint("under the persons after it in the list");
    host->grab().save(u"/tmp/person_graph_drag_layers.png"_s);
}

TEST_F(PersonDragLayersTest, ChangesDuringADragRepaintTheLayers)
{
    move(QPointF(20, 10));
    expectShownIsFullPaint("before the changes");

    struct Row {
        const char* what;
        std::function<void(PersonDragLayersTest&)> change;
    } rows[] = {
        {"the wheel zooms",
         [](auto& t) {
             const QPointF under(200, 150);
             QWheelEvent wheel(under, t.canvas->mapToGlobal(under), QPoint(), QPoint(0, 120), Qt::LeftButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(t.canvas, &wheel);
         }},
        {"a person is renamed", [](auto& t) { t.ctl->state.nodes[3].name = u"丁改名"_s; t.ctl->update(); }},
        {"a person is moved by the store",
         [](auto& t) { t.ctl->state.nodes[0].dx += 50; t.ctl->update(); }},
        {"a link is recoloured",
         [](auto& t) { t.ctl->state.links[5].lineColor = u"#FF000000"_s; t.ctl->update(); }},
        {"the canvas is resized", [](auto& t) { t.canvas->resize(t.canvas->size() - QSize(40, 30)); }},
        {"the theme changes", [](auto& t) {
             QPalette palette = t.canvas->palette();
             palette.setColor(QPalette::Window, Qt::darkGray);
             t.canvas->setPalette(palette);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        move(QPointF(6, 0));
        shown();
        ASSERT_TRUE(canvas->holdsDragLayers());
        row.change(*this);
        EXPECT_FALSE(canvas->holdsDragLayers()) << "the layers go with the change";
        expectShownIsFullPaint(row.what);
        move(QPointF(-6, 0));
        expectShownIsFullPaint("the next step");
    }
}

TEST_F(PersonDragLayersTest, TheLayersGoWithTheDrag)
{
    move(QPointF(20, 0));
    shown();
    EXPECT_TRUE(canvas->holdsDragLayers());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at.toPoint());
    EXPECT_FALSE(canvas->holdsDragLayers());
    // After the drag the canvas paints everything in list order again.
    const QImage after = shown();
    EXPECT_LE(largestDifference(after, fullPaint(after, std::nullopt)), 2);
    QTest::mousePress(canvas, Qt::LeftButton, {}, at.toPoint());
}

} // namespace
