// The geometry of links and persons: edge points, an opposite pair side by side, the label gap,
// circles that touch, dashes that end short, the hit band, duplicates and missing persons from a
// merge, and persons 10⁹ from the origin.
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/pages/com_service/person_graph/relation_line_painter.h"
#include "app/database/tables/record_helpers.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

namespace geo = relation_geometry;
using namespace Qt::StringLiterals;

// Checks link and person geometry on small hand-built boxes, with no store or window. linksToDraw
// picks the links and gives each its ends and sideways offset, layoutLink turns those into line
// pieces, arrow heads and a label position, and appendDashes cuts a piece into dashes.
// findLinkAtPoint and getNodeAtPosition go the other way, from a point to a list index. A person's
// dx and dy are the top-left corner of a circle of radius 30, so one at (0, 0) has its centre at
// (30, 30).
RelationNodeBox person(qint64 id, qint64 dx, qint64 dy) { return RelationNodeBox{.id = id, .dx = dx, .dy = dy}; }
RelationLinkBox link(qint64 id, qint64 from, qint64 to, const QString& label = QString())
{
    return RelationLinkBox{.id = id, .fromId = from, .toId = to, .relation = label};
}

void expectNear(QPointF actual, QPointF expected, const char* what)
{
    // The tolerance absorbs floating-point rounding. A failure is reported at this line and not at
    // the caller's, so the text in what is needed to tell which row or point failed.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

// The edge point is the centre plus 30 along the direction to the aim. For the aim (3, 4) the
// distance is 5, so the result is (0.6, 0.8) × 30 = (18, 24). The distance itself drops out, which
// is why an aim inside the circle still gives (0, 30). An aim on the centre has no direction, and
// the centre comes back instead of a division by zero.
TEST(RelationGeometryTest, EdgePointsLieOnTheCircleTowardsTheAimAndAtTheCentreWhenAimingAtIt)
{
    struct Row {
        const char* what;
        QPointF centre, aim;
        QPointF expected;
    } rows[] = {
        {"nominal: to the right", {30, 30}, {230, 30}, {60, 30}},
        {"nominal: diagonal", {0, 0}, {3, 4}, {18, 24}},
        {"edge: the aim inside the circle still gives the edge", {0, 0}, {0, 5}, {0, 30}},
        {"edge: the aim is the centre", {7, 7}, {7, 7}, {7, 7}},
    };
    for (const Row& row : rows)
        expectNear(geo::getNodeEdgePoint(row.centre, row.aim, 30), row.expected, row.what);
}

TEST(RelationGeometryTest, OppositeLinksRunFifteenToTheRightOfTheirOwnDirectionAndAreHitOnlyInTheirBand)
{
    const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, 200, 0)};
    const QList<RelationLinkBox> links{link(10, 1, 2, u"父子"_s), link(11, 2, 1, u"子父"_s)};
    const auto drawn = geo::linksToDraw(links, persons, {});
    ASSERT_EQ(drawn.size(), 2);
    // The link field is a position in the list passed in, not an id: 0 stands for link 10.
    EXPECT_EQ(drawn[0].link, 0);
    EXPECT_EQ(drawn[1].link, 1);
    // The offset found by linksToDraw has to be handed on, as layoutLink is what moves the line.
    // With y growing downwards, the right-hand side of travelling right is below, so y = 30
    // becomes 45; the way back becomes 15. Each link shifts to its own right, which keeps the pair
    // 30 apart.
    const auto first = geo::layoutLink(drawn[0].start, drawn[0].end, {}, false, false, drawn[0].offset);
    const auto second = geo::layoutLink(drawn[1].start, drawn[1].end, {}, false, false, drawn[1].offset);
    expectNear(first.start, {60, 45}, "A → B lies below the centre line (right of travelling right)");
    expectNear(first.end, {200, 45}, "A → B end");
    expectNear(second.start, {200, 15}, "B → A lies above it");
    expectNear(second.end, {60, 15}, "B → A end");

    // The band reaches about 11 to either side of the shifted line and stops at its ends. The
    // centre line at y = 30 is 15 from both links, so a point there hits neither. At x = 205 the
    // point is past the end at 200.
    struct Hit {
        const char* what;
        QPointF at;
        std::optional<int> link;
    } hits[] = {
        {"inside A → B's band", {130, 45}, 0},
        {"inside B → A's band", {130, 15}, 1},
        {"on the centre line, 15 from both", {130, 30}, std::nullopt},
        {"10.9 below A → B", {130, 55.9}, 0},
        {"11.1 below A → B", {130, 56.1}, std::nullopt},
        {"beyond the end of the band", {205, 45}, std::nullopt},
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(geo::findLinkAtPoint(links, persons, {}, hit.at), hit.link) << hit.what;
}

// Two links with the same direction count as one, and the first in the list stands for both. A
// duplicate is not an opposite link, so the offset stays 0 and the line keeps to the centre.
TEST(RelationGeometryTest, DuplicateLinksFromAMergeAreDrawnAndHitOnce)
{
    const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, 200, 0)};
    const QList<RelationLinkBox> links{link(10, 1, 2, u"甲"_s), link(12, 1, 2, u"乙"_s)};
    const auto drawn = geo::linksToDraw(links, persons, {});
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].link, 0);
    EXPECT_EQ(drawn[0].offset, 0);
    EXPECT_EQ(geo::findLinkAtPoint(links, persons, {}, {130, 30}), 0);
}

TEST(RelationGeometryTest, LinksToAMissingPersonAreNeitherDrawnNorHit)
{
    const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, 200, 0)};
    const QList<RelationLinkBox> links{link(10, 1, 99), link(11, 1, 2)};
    const auto drawn = geo::linksToDraw(links, persons, {});
    ASSERT_EQ(drawn.size(), 1);
    // The index still counts the skipped link: the only drawn entry says 1, its place in the input
    // list, not 0.
    EXPECT_EQ(drawn[0].link, 1);
    EXPECT_EQ(geo::findLinkAtPoint({link(10, 1, 99)}, persons, {}, {130, 30}), std::nullopt);
}

// The centres are at 30 and 90, so both edge points fall on x = 60 and the line has no length.
// linksToDraw still lists the link; it is layoutLink that reports drawn as false, and the empty
// hit path keeps the shared point from matching.
TEST(RelationGeometryTest, TouchingCirclesDrawNothingAndAreNeverHit)
{
    const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, 60, 0)};
    const QList<RelationLinkBox> links{link(10, 1, 2, u"邻"_s)};
    const auto drawn = geo::linksToDraw(links, persons, {});
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_FALSE(geo::layoutLink(drawn[0].start, drawn[0].end, {20, 14}, true, true, 0).drawn);
    EXPECT_TRUE(geo::lineHitPath(drawn[0].start, drawn[0].end, 0).isEmpty());
    EXPECT_EQ(geo::findLinkAtPoint(links, persons, {}, {60, 30}), std::nullopt);
}

// Half the gap is half the label's width plus 3, but at most half the line less 10, and not below
// 0. A label of 20 on the line from 60 to 240 gives 13 around the middle at 150, hence the pieces
// 60 to 137 and 163 to 240. Each is 77 long and holds 7 dash periods of 10.
TEST(RelationGeometryTest, TheLabelGapFitsTheLabelAndStopsTenShortOfEachEnd)
{
    struct Row {
        const char* what;
        qint64 secondDx;   // B's left edge; A's is 0, both at dy 0
        QSizeF label;
        QList<std::pair<double, double>> pieces; // x ranges of the dashed pieces (y = 30)
        int dashes;
    } rows[] = {
        // S = 60, E = 240, m = 150, g = 10 + 3
        {"nominal: a short label", 240, {20, 14}, {{60, 137}, {163, 240}}, 7 + 7},
        // len 40: g = min(53, 10) = 10
        {"robustness: a label wider than the line", 100, {100, 14}, {{60, 70}, {90, 100}}, 1 + 1},
        // 9 between the circles: pieces of 4.5 hold no whole period
        {"edge: circles 9 apart show no dashes", 69, {20, 14}, {{60, 64.5}, {64.5, 69}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, row.secondDx, 0)};
        const auto [s, e] = geo::linkEnds(persons[0], persons[1], {});
        const auto layout = geo::layoutLink(s, e, row.label, true, false, 0);
        ASSERT_TRUE(layout.drawn);
        ASSERT_EQ(layout.pieces.size(), row.pieces.size());
        int dashes = 0;
        for (int i = 0; i < layout.pieces.size(); ++i) {
            EXPECT_NEAR(layout.pieces[i].first.x(), row.pieces[i].first, 1e-6);
            EXPECT_NEAR(layout.pieces[i].second.x(), row.pieces[i].second, 1e-6);
            QList<QLineF> out;
            geo::appendDashes(out, layout.pieces[i].first, layout.pieces[i].second, geo::kLinkGap, geo::kLinkDash);
            dashes += int(out.size());
        }
        EXPECT_EQ(dashes, row.dashes);
        // The tip comes first in the head's point list and sits on the unshifted end, because the
        // offset here is 0.
        expectNear(layout.head.first(), e, "the head's tip is at the target's edge");
        const double m = (s.x() + e.x()) / 2;
        EXPECT_NEAR(layout.labelTopLeft.x(), m - row.label.width() / 2, 1e-6) << "the label is centred";
    }
}

// The fourth argument says whether there is a label and the fifth whether the arrow is double.
// Without a label the line stays in one piece. The tail is optional and exists for a double arrow,
// with its tip at the start. The head's corner is at about (91.34, 5).
TEST(RelationGeometryTest, AnEmptyLabelDrawsOneDashedLineAndADoubleArrowHasTwoHeads)
{
    const auto layout = geo::layoutLink({0, 0}, {100, 0}, {}, false, true, 0);
    ASSERT_EQ(layout.pieces.size(), 1);
    expectNear(layout.pieces[0].first, {0, 0}, "start");
    expectNear(layout.pieces[0].second, {100, 0}, "end");
    ASSERT_TRUE(layout.tail.has_value());
    expectNear(layout.tail->first(), {0, 0}, "the tail's tip is at the source");
    // The head's back corners lie 10 behind the tip at ±30°.
    expectNear(layout.head[1], {100 - 10 * std::cos(qDegreesToRadians(-30.0)), -10 * std::sin(qDegreesToRadians(-30.0))},
               "back corner");
}

// Only whole periods of dash plus gap are drawn. A length of 25 with a period of 10 gives two, and
// the last 5 stay empty; 9.9 gives none, although a dash of 6 would fit.
TEST(RelationGeometryTest, DashesLeaveTheRestAfterTheLastWholePeriodEmpty)
{
    QList<QLineF> out;
    geo::appendDashes(out, {0, 0}, {25, 0}, 4, 6);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], QLineF(0, 0, 6, 0));
    EXPECT_EQ(out[1], QLineF(10, 0, 16, 0));
    out.clear();
    geo::appendDashes(out, {0, 0}, {9.9, 0}, 4, 6);
    EXPECT_TRUE(out.isEmpty()) << "shorter than one period";
}

// The link is almost 2·10⁹ long, about 200 million dashes at a period of 10, so the clip rectangle
// has to limit the work and not just the painting. Clicks must stay exact this far out too: the
// second point is 15 right of and 10 below its person's centre, about 18 away and inside the
// circle.
TEST(RelationGeometryTest, PersonsAFarOutAreFoundAndTheirLongLinkMakesOnlyTheDashesOnScreen)
{
    const QList<RelationNodeBox> persons{person(1, -1'000'000'000, 0), person(2, 1'000'000'000, 0)};
    EXPECT_EQ(geo::getNodeAtPosition(persons, {}, {-1'000'000'000 + 30, 30}), 0);
    EXPECT_EQ(geo::getNodeAtPosition(persons, {}, {1'000'000'000 + 45, 40}), 1);
    const QList<RelationLinkBox> links{link(10, 1, 2)};
    EXPECT_EQ(geo::findLinkAtPoint(links, persons, {}, {0, 35}), 0);
    const auto [s, e] = geo::linkEnds(persons[0], persons[1], {});
    QList<QLineF> out;
    geo::appendDashes(out, s, e, geo::kLinkGap, geo::kLinkDash, QRectF(0, 0, 100, 100));
    // A clip 100 wide covers ten periods; the upper bound leaves room for a few more at its
    // borders.
    EXPECT_GE(out.size(), 10);
    EXPECT_LE(out.size(), 14);
    for (const QLineF& dash : out)
        EXPECT_TRUE(QRectF(-20, -20, 140, 140).contains(dash.p1())) << dash.p1().x();
}

// The centres are at x = 30 and x = 50. The point at 45 is nearer to the second, yet the first
// wins, so list order decides and not distance. An offset of (100, 50) moves the first centre to
// (130, 80), and its old place at (30, 30) is then empty.
TEST(RelationGeometryTest, TheFirstPersonUnderThePointWinsAndTheOffsetMovesEveryone)
{
    const QList<RelationNodeBox> persons{person(1, 0, 0), person(2, 20, 0)};
    EXPECT_EQ(geo::getNodeAtPosition(persons, {}, {45, 30}), 0) << "both circles hold it: the first in list order";
    EXPECT_EQ(geo::getNodeAtPosition(persons, {}, {75, 30}), 1);
    EXPECT_EQ(geo::getNodeAtPosition(persons, {}, {61, 30}), 1) << "31 from the first centre";
    EXPECT_EQ(geo::getNodeAtPosition(persons, {100, 50}, {130, 80}), 0);
    EXPECT_EQ(geo::getNodeAtPosition(persons, {100, 50}, {30, 30}), std::nullopt);
}

// The same text is read as link, background and name colour, because the fallbacks differ: blue
// for the first two, white for the name. Comparing rgba() includes the alpha, so 0x80 must survive
// and six digits must give 0xFF.
TEST(RelationGeometryTest, UnreadableColoursShowPersonsBlueWithWhiteTextAndLinksBlue)
{
    struct Row {
        const char* what;
        std::optional<QString> text;
        QRgb link, background, name;
    } rows[] = {
        {"nominal: eight digits, alpha first", u"#80112233"_s, 0x80112233, 0x80112233, 0x80112233},
        {"nominal: six digits are opaque", u"#112233"_s, 0xFF112233, 0xFF112233, 0xFF112233},
        {"robustness: not a colour", u"#GG"_s, 0xFF2196F3, 0xFF2196F3, 0xFFFFFFFF},
        {"robustness: missing", std::nullopt, 0xFF2196F3, 0xFF2196F3, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(RelationLinePainter::linkColor(RelationLinkBox{.lineColor = row.text}).rgba(), row.link);
        const RelationNodeBox p{.bgColor = row.text, .textColor = row.text};
        EXPECT_EQ(RecordHelpers::toBgColor(p).rgba(), row.background);
        EXPECT_EQ(RecordHelpers::toTextColor(p).rgba(), row.name);
    }
}

TEST(RelationGeometryTest, RoundingTakesHalvesAwayFromZero)
{
    EXPECT_EQ(geo::roundHalfAway(2.5), 3);
    EXPECT_EQ(geo::roundHalfAway(-2.5), -3);
    EXPECT_EQ(geo::roundHalfAway(2.49), 2);
    // Adding a half and rounding down would give -1'000'000'000 here, one off from the expected
    // value.
    EXPECT_EQ(geo::roundHalfAway(-1'000'000'000.5), -1'000'000'001);
}

} // namespace
