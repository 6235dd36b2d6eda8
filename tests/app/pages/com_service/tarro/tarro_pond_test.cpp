// The pond on a hand-moved clock: the sizes of each level, the body parts of each stage, the
// headings and swims with their 4.19 R floor, the bites at the pellets and their cap, speech, the
// head picture, and the view's frames, taps and looks.
#include "app/pages/com_service/tarro/tarro_animation.h"
#include "app/pages/com_service/tarro/tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_painter.h"
#include "app/pages/com_service/tarro/tarro_view.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/overlay_fixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Tolerance for values that come from a few multiplications. Points that went through sines,
// cosines or a glide use the looser default of expectPoint.
constexpr double kNear = 1e-9;

void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// A started animation whose head has been placed (the first step done), at time 0.
TarroAnimation startedAt(qint64 drawingLevel, quint32 seed = 1)
{
    // A fixed seed keeps the random swim targets and pellets the same from run to run.
    TarroAnimation animation(seed);
    animation.setDrawingLevel(drawingLevel);
    animation.start(0);
    // Starting alone leaves the head point empty. This step places it, and tests that dereference
    // headPoint() straight after this helper depend on it.
    animation.advanceTo(0);
    return animation;
}

// Collects the names of the pet's own parts. Ripple and food belong to the pond and are left out,
// and a part drawn as several shapes counts once because the result is a set.
QSet<QString> bodyParts(const TarroFrame& frame)
{
    QSet<QString> names;
    for (const TarroShape& shape : TarroPainter::shapes(frame))
        if (shape.name != u"ripple"_s && shape.name != u"food"_s)
            names.insert(shape.name);
    return names;
}

// Returns the first shape of that name, or null when there is none. The pointer refers into the
// caller's vector, so that vector must outlive it and stay unchanged.
const TarroShape* shapeNamed(const std::vector<TarroShape>& shapes, const QString& name)
{
    for (const TarroShape& shape : shapes)
        if (shape.name == name)
            return &shape;
    return nullptr;
}

} // namespace

// The sine is subtracted from y because y grows downwards. From (5, 20) with radius 10, 90 degrees
// gives y = 20 - 10 = 10, which is higher on the screen.
TEST(TarroGeometryTest, PointsLieCounterClockwiseFromTheXAxisOnAScreenWhoseYPointsDown)
{
    struct Row {
        const char* what;
        double degrees;
        QPointF expected;
    } rows[] = {
        {"nominal: 0 is to the right", 0, {15, 20}},
        {"nominal: 90 is up the screen", 90, {5, 10}},
        {"nominal: 180 is to the left", 180, {-5, 20}},
        {"nominal: -90 is down the screen", -90, {5, 30}},
        {"nominal: 45 is up and right", 45, {5 + 10 / std::sqrt(2.0), 20 - 10 / std::sqrt(2.0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectPoint(calculatePoint({5, 20}, 10, row.degrees), row.expected);
    }
}

TEST(TarroGeometryTest, SizesFollowTheDrawingLevel)
{
    // The radius R is 10 plus half the level, so level 1 gives 10.5, and the other sizes scale
    // from it. The body length is 3.2 R = 33.6 and the least middle coordinate 4.19 R = 43.995.
    // The circles chain: big 0.7 R = 7.35, middle 0.6 of that = 4.41, small 0.4 of that = 1.764.
    const TarroSizes one = TarroSizes::forLevel(1);
    EXPECT_NEAR(one.R, 10.5, kNear);
    EXPECT_NEAR(one.bodyLength, 33.6, kNear);
    EXPECT_NEAR(one.leastMiddle(), 43.995, kNear);
    EXPECT_NEAR(one.eyeRadius, 2.1, kNear);
    EXPECT_NEAR(one.findFinsLength, 9.45, kNear);
    EXPECT_NEAR(one.finsLength, 13.65, kNear);
    EXPECT_NEAR(one.bigCircleRadius, 7.35, kNear);
    EXPECT_NEAR(one.middleCircleRadius, 4.41, kNear);
    EXPECT_NEAR(one.smallCircleRadius, 1.764, kNear);
    EXPECT_NEAR(one.findMiddleCircleLength, 7.35 * 1.6, kNear);
    EXPECT_NEAR(one.findSmallCircleLength, 4.41 * 3.1, kNear);
    EXPECT_NEAR(one.findTriangleLength, 4.41 * 2.7, kNear);

    struct Row {
        const char* what;
        qint64 level;
        double r;
    } rows[] = {
        {"nominal: level 100", 100, 60},
        {"nominal: level 50", 50, 35},
        {"robustness: level 0 is drawn as level 1", 0, 10.5},
        {"robustness: a negative level is drawn as level 1", -40, 10.5},
        {"robustness: a level past 100 is drawn as level 100", 100000, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NEAR(TarroSizes::forLevel(row.level).R, row.r, kNear);
    }
}

// Each pair of rows straddles a change of stage, and 130 shows that the last name holds past level
// 100.
TEST(TarroGeometryTest, StageNamesChangeAtTheStageLevels)
{
    struct Row {
        qint64 level;
        QString name;
    } rows[] = {{1, u"鱼苗"_s},   {9, u"鱼苗"_s},  {10, u"幼鱼"_s}, {19, u"幼鱼"_s},  {20, u"亚成鱼"_s}, {39, u"亚成鱼"_s},
                {40, u"成鱼"_s}, {79, u"成鱼"_s}, {80, u"大鱼"_s}, {99, u"大鱼"_s}, {100, u"鱼王"_s},  {130, u"鱼王"_s}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(TarroStage::name(row.level), row.name);
    }
}

TEST(TarroPainterTest, EachStageAddsItsBodyPartExactlyAtItsLevel)
{
    // Every later stage keeps the parts of the one before, so the expected sets are built up as
    // unions from this base.
    const QSet<QString> fry{u"head"_s,  u"leftEye"_s,   u"rightEye"_s, u"leftPupil"_s,
                            u"rightPupil"_s, u"trunk"_s, u"tailStalk"_s, u"tail"_s, u"body"_s};
    const QSet<QString> mouth{u"mouth"_s};
    const QSet<QString> fins{u"rightPelvicFin"_s, u"leftPelvicFin"_s};
    const QSet<QString> dorsal{u"dorsalFin"_s};
    const QSet<QString> scales{u"scales"_s};
    const QSet<QString> crown{u"crown"_s};
    struct Row {
        qint64 stage;
        QSet<QString> parts;
    } rows[] = {
        {1, fry},
        {9, fry},
        {10, fry + mouth},
        {19, fry + mouth},
        {20, fry + mouth + fins},
        {39, fry + mouth + fins},
        {40, fry + mouth + fins + dorsal},
        {79, fry + mouth + fins + dorsal},
        {80, fry + mouth + fins + dorsal + scales},
        {99, fry + mouth + fins + dorsal + scales},
        {100, fry + mouth + fins + dorsal + scales + crown},
    };
    // The drawing level stays at 30 for the whole table while the stage level moves. The two are
    // separate: the first sets the size, the second decides which parts appear.
    TarroAnimation animation = startedAt(30);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        animation.setStageLevel(row.stage);
        EXPECT_EQ(bodyParts(animation.frame(false)), row.parts);
    }
}

// The speech stood 3 R over the head whatever the pet's heading, so a tail swung up over the head
// covered it. It now stands clear of every part of the pet, and where nothing is in the way it
// keeps its place over the head.
TEST(TarroPainterTest, TheSpeechStandsClearOfThePetAtEveryHeading)
{
    const QSizeF text(140, 20);
    for (const qint64 level : {1, 40, 100}) {
        TarroAnimation animation = startedAt(level);
        animation.setStageLevel(level);
        for (int heading = 0; heading < 360; heading += 30) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", heading " << heading);
            TarroFrame frame = animation.frame(false);
            // The heading is overwritten on this copy of the frame, so all twelve directions can
            // be tried without steering the animation there.
            frame.heading = heading;
            const std::vector<TarroShape> parts = TarroPainter::shapes(frame);
            // The preferred place: centred on the head, with its top edge 3 R above the head
            // point. At level 1 that is 31.5 up, so a text 20 high ends 11.5 above the point, just
            // clear of the head's radius of 10.5.
            const QRectF above(*frame.head - QPointF(text.width() / 2, 3 * frame.sizes.R), text);
            bool inTheWay = false;
            const QRectF speech = TarroPainter::speechRect(frame, parts, text);
            for (const TarroShape& shape : parts) {
                // Ripples and pellets are not part of the pet, so the speech may overlap them.
                if (shape.name == u"ripple"_s || shape.name == u"food"_s)
                    continue;
                EXPECT_FALSE(speech.intersects(shape.path.boundingRect())) << shape.name.toStdString();
                inTheWay = inTheWay || above.intersects(shape.path.boundingRect());
            }
            EXPECT_EQ(speech.center().x(), frame.head->x()) << "centred over the head";
            // The exact place is asserted after all parts have been looked at, since any one of
            // them may have pushed the speech away.
            if (!inTheWay)
                EXPECT_EQ(speech, above);
        }
    }
}

TEST(TarroPainterTest, AHeadPictureTakesThePlaceOfTheDrawnHeadEyesAndMouth)
{
    TarroAnimation animation = startedAt(100);
    animation.setStageLevel(100);
    // Passing true tells the painter that a head picture is worn, without any image having to be
    // loaded.
    const QSet<QString> parts = bodyParts(animation.frame(true));
    for (const QString& gone : {u"head"_s, u"leftEye"_s, u"rightEye"_s, u"leftPupil"_s, u"rightPupil"_s, u"mouth"_s})
        EXPECT_FALSE(parts.contains(gone)) << gone.toStdString();
    for (const QString& kept : {u"body"_s, u"rightPelvicFin"_s, u"dorsalFin"_s, u"crown"_s, u"scales"_s})
        EXPECT_TRUE(parts.contains(kept)) << kept.toStdString();
    const QRectF square = TarroPainter::headPictureSquare(animation.frame(true));
    // The picture's square is 4 R wide, which is 4 × 60 at level 100, and it is centred on the
    // head point.
    EXPECT_NEAR(square.width(), 240, kNear);
    expectPoint(square.center(), *animation.headPoint());
}

TEST(TarroPainterTest, PartsAreDrawnInTheirOrderWithTheirColours)
{
    TarroAnimation animation = startedAt(100);
    animation.setStageLevel(100);
    // The first swim runs from 100 to 1600 ms, so by 2000 the pet is at rest and the feeding below
    // starts a swim of its own.
    animation.advanceTo(2000);
    animation.addFood(4, 2000);
    animation.advanceTo(2500); // a third of the way to the first pellet
    const std::vector<TarroShape> shapes = TarroPainter::shapes(animation.frame(false));
    QStringList order;
    // Neighbouring shapes of one name collapse into one entry. A name that came back later in the
    // list would appear twice and fail the comparison, so this also checks that the shapes of a
    // part stay together.
    for (const TarroShape& shape : shapes)
        if (order.isEmpty() || order.last() != shape.name)
            order.append(shape.name);
    EXPECT_EQ(order, (QStringList{u"ripple"_s, u"food"_s, u"head"_s, u"leftEye"_s, u"rightEye"_s, u"leftPupil"_s,
                                  u"rightPupil"_s, u"mouth"_s, u"rightPelvicFin"_s, u"leftPelvicFin"_s, u"trunk"_s,
                                  u"tailStalk"_s, u"tail"_s, u"body"_s, u"crown"_s, u"scales"_s, u"dorsalFin"_s}));
    EXPECT_EQ(shapeNamed(shapes, u"head"_s)->color, QColor::fromRgba(0xFFFFA500));
    EXPECT_EQ(shapeNamed(shapes, u"body"_s)->color, QColor::fromRgba(0xFFF45C47));
    EXPECT_EQ(shapeNamed(shapes, u"mouth"_s)->color, QColor::fromRgba(0xFFF44336));
    EXPECT_EQ(shapeNamed(shapes, u"dorsalFin"_s)->color, QColor::fromRgba(0xFFFFB947));
    EXPECT_EQ(shapeNamed(shapes, u"scales"_s)->outlineWidth, 2);
    EXPECT_EQ(shapeNamed(shapes, u"scales"_s)->color, QColor(255, 255, 255, 153));
    qsizetype pellets = 0;
    for (const TarroShape& shape : shapes) {
        if (shape.name != u"food"_s)
            continue;
        EXPECT_EQ(shape.dotRadius, 4);
        // Pellets are drawn as dots, and one food shape can carry several of them in its single
        // colour. The dots are therefore counted across shapes and looked up among the animation's
        // own pellets.
        for (const QPointF& dot : shape.dots) {
            ++pellets;
            EXPECT_TRUE(animation.foods().contains(TarroFood{dot.x(), dot.y(), shape.color}));
        }
    }
    EXPECT_EQ(pellets, 4);
    const TarroShape* ripple = shapeNamed(shapes, u"ripple"_s);
    // The exact value is 66.67, and the fraction is cut off rather than rounded up.
    EXPECT_EQ(ripple->color.alpha(), 66) << "a third of the swim: 100 × (1 − 1/3)";
    // The ripple grows with the swim: a third of the way through, its radius is R / 3 = 20, so it
    // is 40 wide.
    EXPECT_NEAR(ripple->path.boundingRect().width(), 2 * 60 / 3.0, 1e-6);
    expectPoint(ripple->path.boundingRect().center(), animation.target());
    // The head circle, radius R at the head point.
    const QRectF head = shapeNamed(shapes, u"head"_s)->path.boundingRect();
    EXPECT_NEAR(head.width(), 120, 1e-6);
    expectPoint(head.center(), *animation.headPoint());
}

TEST(TarroPainterTest, NothingIsDrawnBeforeTheFirstStep)
{
    // The helper startedAt is avoided here because it takes the first step, which is the very
    // thing that must not have happened.
    TarroAnimation animation(3);
    animation.start(0);
    EXPECT_FALSE(animation.headPoint());
    EXPECT_TRUE(TarroPainter::shapes(animation.frame(false)).empty());
}

TEST(TarroAnimationTest, ThePetStartsAt419RAndSwimsOffToARandomPoint100MsLater)
{
    // Both axes start at the least middle coordinate for level 1, 4.19 × 10.5 = 43.995.
    TarroAnimation animation = startedAt(1, 42);
    expectPoint(animation.middlePoint(), {43.995, 43.995});
    EXPECT_FALSE(animation.isSwimming());
    animation.advanceTo(50);
    // The point (900, 900) lies outside both ranges checked below, so the first swim cannot pass
    // the test by heading there.
    animation.makeTrial(900, 900, 50); // set meanwhile: the first swim still goes to its own point
    animation.advanceTo(99);
    animation.advanceTo(100);
    EXPECT_TRUE(animation.isSwimming());
    const QPointF target = animation.target();
    EXPECT_GE(target.x(), 200);
    EXPECT_LT(target.x(), 700);
    EXPECT_GE(target.y(), 200);
    EXPECT_LT(target.y(), 400);
    // Targets are whole numbers from half-open ranges: x from 200 up to but not including 700, y
    // from 200 up to but not including 400.
    EXPECT_EQ(target.x(), std::floor(target.x()));
    // A swim lasts 1500 ms and ends exactly on its target, which here lies well above the floor on
    // both axes.
    animation.advanceTo(100 + 1500);
    EXPECT_FALSE(animation.isSwimming());
    expectPoint(animation.middlePoint(), target);
}

TEST(TarroAnimationTest, TheHeadingFacesTheTarget)
{
    struct Row {
        const char* what;
        QPointF offset; // from the middle point
        double heading;
    } rows[] = {
        {"nominal: straight above turns to 90", {0, -100}, 90},
        {"nominal: straight below turns to -90", {0, 100}, -90},
        {"nominal: to the right turns to 0", {100, 0}, 0},
        {"nominal: to the left turns to 180", {-100, 0}, 180},
        {"nominal: up and right turns to 45", {100, -100}, 45},
        {"edge: the middle point itself turns to 0", {0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TarroAnimation animation = startedAt(1);
        // The first swim picks its own target at 100 ms, so the heading must be read before then.
        animation.advanceTo(50); // before the first swim
        const QPointF m = animation.middlePoint();
        animation.makeTrial(m.x() + row.offset.x(), m.y() + row.offset.y(), 50);
        // A heading and that heading ± 360 face the same way (straight left comes out as -180).
        EXPECT_NEAR(std::remainder(animation.baseAngle() - row.heading, 360.0), 0, 1e-9) << animation.baseAngle();
    }
}

TEST(TarroAnimationTest, TheWriggleSwingsTheHeadingTwiceAsFastWhileSwimming)
{
    TarroAnimation animation = startedAt(1);
    animation.advanceTo(300); // the wriggle at 300 / 1500 × 720 = 144, the first swim running
    EXPECT_NEAR(animation.currentValue(), 144, kNear);
    EXPECT_EQ(animation.swingFrequency(), 2);
    // The wriggle value is doubled while swimming: 2 × 144 = 288 degrees, whose sine of about
    // -0.951 turns the pet by some -9.5 degrees. At rest the same 144 gives a sine of about 0.588
    // and a turn of +5.9.
    EXPECT_NEAR(animation.heading(), animation.baseAngle() + 10 * std::sin(288 * M_PI / 180), 1e-9);
    // The first swim ended at 1600. This moment has the same wriggle value as 300 ms, so the two
    // headings differ through the frequency alone.
    animation.advanceTo(1800); // swim over; the wriggle at 1800 mod 1500 = 300 again
    EXPECT_EQ(animation.swingFrequency(), 1);
    EXPECT_NEAR(animation.heading(), animation.baseAngle() + 10 * std::sin(144 * M_PI / 180), 1e-9);

    // The head, eyes and mouth sit along the heading from the middle point.
    const TarroSizes s = animation.sizes();
    // These points use the swung heading, not the base angle, so the face sways with the wriggle.
    // At level 1 the head's centre lies 16.8 from the middle point, the eyes 23.52 at 15 degrees
    // to either side, and the mouth 26.88.
    const QPointF m = animation.middlePoint();
    const double a = animation.heading();
    expectPoint(*animation.headPoint(), calculatePoint(m, s.bodyLength / 2, a));
    expectPoint(animation.leftEyePoint(), calculatePoint(m, s.bodyLength * 0.7, a - 15));
    expectPoint(animation.rightEyePoint(), calculatePoint(m, s.bodyLength * 0.7, a + 15));
    expectPoint(animation.mouthPoint(), calculatePoint(m, s.bodyLength * 0.8, a));
}

TEST(TarroAnimationTest, TheMiddlePointNeverGoesBelow419ROnEitherAxis)
{
    struct Row {
        const char* what;
        QPointF target;
        QPointF halfway; // after 750 ms of the second swim
        QPointF end;
    } rows[] = {
        {"edge: a target above and left of the floor keeps both axes there", {10, 5}, {305, 152.5}, {43.995, 43.995}},
        {"edge: a target above keeps only y there", {700, 0}, {650, 150}, {700, 43.995}},
        {"edge: a target left keeps only x there", {0, 500}, {300, 400}, {43.995, 500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TarroAnimation animation = startedAt(1);
        animation.advanceTo(2000);
        // The first swim is random, so the pet is sent to a known start before the swim under
        // test.
        animation.makeTrial(600, 300, 2000);
        animation.advanceTo(3500);
        expectPoint(animation.middlePoint(), {600, 300});
        animation.makeTrial(row.target.x(), row.target.y(), 3500);
        animation.advanceTo(3500 + 750);
        expectPoint(animation.middlePoint(), row.halfway);
        animation.advanceTo(3500 + 1500);
        expectPoint(animation.middlePoint(), row.end);
    }
}

TEST(TarroAnimationTest, TheFirstSwimHoldsTheFloorUntilTheGlideFromTheOriginPassesIt)
{
    TarroAnimation animation = startedAt(1);
    // The first glide is reckoned from (0, 0), although the pet already stands at the floor. It
    // waits there until the glide catches up, which it has done by halfway, where both coordinates
    // are at least 100.
    animation.advanceTo(100 + 75); // 5 % of the swim: at most (35, 20), short of 43.995
    expectPoint(animation.middlePoint(), {43.995, 43.995});
    const QPointF target = animation.target();
    animation.advanceTo(100 + 750);
    expectPoint(animation.middlePoint(), target / 2);
}

TEST(TarroAnimationTest, ANewSwimStartsWhereTheInterruptedOneGotTo)
{
    TarroAnimation animation = startedAt(1);
    animation.advanceTo(2000);
    const QPointF from = animation.middlePoint();
    animation.makeTrial(from.x() + 600, from.y() + 600, 2000);
    animation.advanceTo(2000 + 750);
    expectPoint(animation.middlePoint(), from + QPointF(300, 300));
    // At 2750 the pet is at (+300, +300) from its start, so a target at (+300, +900) lies straight
    // below it, hence -90. Half of the remaining 600 brings it to (+300, +600). A swim that
    // restarted from the old origin would miss both values.
    animation.makeTrial(from.x() + 300, from.y() + 900, 2750);
    EXPECT_NEAR(animation.baseAngle(), -90, 1e-9);
    animation.advanceTo(2750 + 750);
    expectPoint(animation.middlePoint(), from + QPointF(300, 600));
}

TEST(TarroAnimationTest, TheNearestPelletIsBittenEvery1500MsUntilNoneIsLeft)
{
    TarroAnimation animation = startedAt(1, 9);
    animation.advanceTo(2000); // the first swim is over
    animation.addFood(3, 2000);
    ASSERT_EQ(animation.foods().size(), 3);
    EXPECT_TRUE(animation.isEating());
    for (int bite = 0; bite < 3; ++bite) {
        SCOPED_TRACE(bite);
        const qint64 start = 2000 + bite * 1500;
        // Nearness is measured from the head, not the middle point, and at the moment the swim
        // begins. Read any later, the head would have moved and another pellet might be nearer.
        const QPointF head = *animation.headPoint();
        double nearest = 1e18;
        QPointF expected;
        for (const TarroFood& food : animation.foods()) {
            const double d = std::hypot(food.x - head.x(), food.y - head.y());
            if (d < nearest) {
                nearest = d;
                expected = {food.x, food.y};
            }
        }
        expectPoint(animation.target(), expected);
        EXPECT_TRUE(animation.isSwimming());
        // One millisecond before the bite the pellet is still there. The step at 1500 removes it
        // and starts the swim to the next one at the same instant, which is why the next round can
        // read its target straight away.
        animation.advanceTo(start + 1499);
        EXPECT_EQ(animation.foods().size(), 3 - bite);
        EXPECT_TRUE(animation.speechText().isEmpty());
        animation.advanceTo(start + 1500);
        EXPECT_EQ(animation.foods().size(), 2 - bite);
        EXPECT_FALSE(animation.foods().contains(TarroFood{expected.x(), expected.y(), {}}));
    }
    EXPECT_FALSE(animation.isEating());
    // The last of three bites falls at 6500, and that is when the happy line is said. It clears
    // two seconds later, at 8500.
    EXPECT_TRUE(TarroAnimation::happyLines().contains(animation.speechText()));
    animation.advanceTo(2000 + 4500 + 2000);
    EXPECT_TRUE(animation.speechText().isEmpty());
}

TEST(TarroAnimationTest, PelletsFallInsideTheirBoxInTheThreeColours)
{
    TarroAnimation animation = startedAt(1, 5);
    // 200 pellets stay below the cap of 300, so all of them land and the ranges are tried often.
    animation.addFood(200, 0);
    for (const TarroFood& food : animation.foods()) {
        SCOPED_TRACE(food.toString().toStdString());
        EXPECT_GE(food.x, 100);
        EXPECT_LT(food.x, 900);
        EXPECT_GE(food.y, 100);
        EXPECT_LT(food.y, 500);
        EXPECT_EQ(food.x, std::floor(food.x));
        EXPECT_TRUE(TarroAnimation::foodColors().contains(food.color));
    }
    // The text form drops a needless decimal part (2, not 2.0) and writes the colour as alpha,
    // red, green and blue in capital hex.
    EXPECT_EQ((TarroFood{1.5, 2, QColor::fromRgba(0xFFAF4A46)}.toString()),
              u"TarroFood{x: 1.5, y: 2, color: #FFAF4A46}"_s);
}

TEST(TarroAnimationTest, ThePondHoldsAtMost300PelletsAtOnce)
{
    struct Row {
        const char* what;
        qint64 first;
        qint64 second;
        qsizetype held;
    } rows[] = {
        {"nominal: 100 g makes exactly the cap", 300, 0, 300},
        {"bad input: a huge feeding drops only the cap", 3'000'000'000LL, 0, 300},
        {"edge: a second feeding fills up to the cap", 250, 80, 300},
        {"nominal: two small feedings add up", 9, 9, 18},
        {"bad input: a negative count drops nothing", -5, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TarroAnimation animation = startedAt(100);
        animation.addFood(row.first, 0);
        // The second feeding comes 10 ms after the first, far too soon for a bite, so the number
        // held is purely what was dropped. For 250 and 80 the sum would be 330, and 30 are turned
        // away.
        animation.addFood(row.second, 10);
        EXPECT_EQ(animation.foods().size(), row.held);
    }
}

TEST(TarroAnimationTest, NoFoodOnlyClearsEating)
{
    TarroAnimation animation = startedAt(1);
    animation.advanceTo(2000);
    const QPointF before = animation.target();
    // Feeding nothing must not start a swim or change the target, so both are compared with their
    // state at rest.
    animation.addFood(0, 2000);
    EXPECT_FALSE(animation.isEating());
    EXPECT_FALSE(animation.isSwimming());
    expectPoint(animation.target(), before);
}

TEST(TarroAnimationTest, FoodBeforeTheFirstStepWaitsUneaten)
{
    // The animation has not been started, so it has no head point from which to find the nearest
    // pellet. The food is kept, but eating does not begin.
    TarroAnimation animation(4);
    animation.addFood(2, 0);
    EXPECT_EQ(animation.foods().size(), 2);
    EXPECT_FALSE(animation.isEating());
}

TEST(TarroAnimationTest, AHiddenPondCatchesUpWithEveryBiteAtItsOwnTime)
{
    TarroAnimation animation = startedAt(1, 11);
    animation.advanceTo(2000);
    animation.addFood(5, 2000);
    // Events inside one long step are worked off at the times they were due: five bites from 3500
    // to 9500, the happy line at 9500 and its clearing at 11500. Were the line stamped with the
    // time of the step, it would still be showing at 60000.
    animation.advanceTo(60000); // frames stopped for a minute, then one step
    EXPECT_TRUE(animation.foods().isEmpty());
    EXPECT_FALSE(animation.isEating());
    EXPECT_TRUE(animation.speechText().isEmpty()) << "the happy line came at 9.5 s and cleared 2 s later";
}

TEST(TarroAnimationTest, EachSpeechClearsTwoSecondsAfterItWasSaid)
{
    TarroAnimation animation = startedAt(1);
    // Each text sets its own clearing two seconds ahead, and a newer text does not cancel it. The
    // clearings here fall at 2100 and 3000, so the third text, said at 2500, shows for just 500
    // ms.
    animation.sayWord(u"一"_s, 100);
    animation.advanceTo(1000);
    animation.sayWord(u"二"_s, 1000);
    animation.advanceTo(2099);
    EXPECT_EQ(animation.speechText(), u"二"_s);
    animation.advanceTo(2100);
    EXPECT_TRUE(animation.speechText().isEmpty()) << "the first text's clearing takes whatever shows";
    animation.sayWord(u"三"_s, 2500);
    animation.advanceTo(3000);
    EXPECT_TRUE(animation.speechText().isEmpty()) << "the second text's clearing at 3000";
}

TEST(TarroAnimationTest, TimeNeverRunsBackwards)
{
    TarroAnimation animation = startedAt(1);
    animation.advanceTo(700);
    const double value = animation.currentValue();
    // An earlier time is ignored: the wriggle stays at 700 / 1500 × 720 = 336 instead of falling
    // back to 96.
    animation.advanceTo(200);
    EXPECT_EQ(animation.currentValue(), value);
}

// Gives each test a controller on a clock it moves by hand and preferences in a temporary folder
// of its own, so a stored head path cannot leak into the next test. Assigning the clock does
// nothing by itself; a tick or a view frame has to follow.
class TarroControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RvGlobal::init(prefs.path()).ok()); }
    void TearDown() override { RvGlobal::reset(); }

    // The file format follows the suffix of the name, since none is passed to save. The picture is
    // removed together with the temporary folder.
    QString writePicture(const QString& name, QColor color, QSize size = {400, 300})
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir prefs;
    QTemporaryDir files;
    // Declared before the controller, whose lambda reads it, so it is initialised first and
    // destroyed last.
    qint64 clock = 0;
    TarroController controller{[this] { return clock; }, 17};
};

TEST_F(TarroControllerTest, TheFirstSpeechComes1500MsLaterUnlessDisposed)
{
    // Attaching starts the pond at clock 0, and the delay of the first speech counts from the
    // request made at that same moment.
    controller.attach();
    controller.firstSay();
    clock = 1499;
    controller.tick();
    EXPECT_TRUE(controller.animation().speechText().isEmpty());
    clock = 1500;
    controller.tick();
    EXPECT_TRUE(TarroAnimation::hungerLines().contains(controller.animation().speechText()));

    TarroController disposed([this] { return clock; }, 17);
    disposed.attach();
    disposed.firstSay();
    disposed.dispose();
    clock = 10000;
    disposed.tick();
    EXPECT_TRUE(disposed.animation().speechText().isEmpty());
}

TEST_F(TarroControllerTest, AFirstSpeechAskedBeforeThePondStartedComesWhenItStarts)
{
    // The request is made at 0 and the pond starts at 5000, so its delay has long passed and the
    // line comes with the first step.
    controller.firstSay();
    clock = 5000;
    controller.attach();
    controller.tick();
    EXPECT_TRUE(TarroAnimation::hungerLines().contains(controller.animation().speechText()));
    // Counted from clock 0, the wriggle would stand at 240 here, since 5000 mod 1500 is 500.
    EXPECT_NEAR(controller.animation().currentValue(), 0, kNear) << "the wriggle starts at the start";
    // The two seconds of display run from 5000, when the line was said, not from the time it was
    // asked for.
    clock = 6999;
    controller.tick();
    EXPECT_FALSE(controller.animation().speechText().isEmpty());
    clock = 7000;
    controller.tick();
    EXPECT_TRUE(controller.animation().speechText().isEmpty());
}

TEST_F(TarroControllerTest, TheHeadPictureIsWornWhenItDecodesAndItsPathIsKeptEitherWay)
{
    const QString red = writePicture(u"head.png"_s, Qt::red);
    QFile junk(files.filePath(u"junk.webp"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no picture");
    junk.close();
    const QString gone = files.filePath(u"gone.jpg"_s);
    QImage webp(64, 64, QImage::Format_ARGB32);
    webp.fill(Qt::green);
    const QString webpPath = files.filePath(u"head.webp"_s);
    // Qt reads and writes WebP through a separate image plugin. Without it the save fails, and the
    // test stops here rather than in the table.
    ASSERT_TRUE(webp.save(webpPath, "WEBP")) << "the WebP image plugin is installed";

    struct Row {
        const char* what;
        QString path;
        bool worn;
        bool stored;
    } rows[] = {
        {"nominal: a picture", red, true, true},
        {"nominal: a WebP picture", webpPath, true, true},
        {"bad input: a file that does not decode", junk.fileName(), false, true},
        {"bad input: a file that has gone", gone, false, true},
        {"nominal: no path removes the key", QString(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row begins with a working picture in place. A path that does not decode must
        // therefore take the old picture off, not merely fail to put a new one on.
        ASSERT_TRUE(controller.setTarroHead(red).ok());
        ASSERT_TRUE(controller.hasCustomTarroHead());
        // Success is reported even for a file that cannot be decoded: the path is stored all the
        // same, and the pet goes back to its drawn head.
        EXPECT_TRUE(controller.setTarroHead(row.path).ok());
        EXPECT_EQ(controller.hasCustomTarroHead(), row.worn);
        EXPECT_EQ(RvSpUtil::contains(TarroController::kTarroHead), row.stored);
        if (row.stored) {
            EXPECT_EQ(RvSpUtil::getString(TarroController::kTarroHead), row.path);
        }
        EXPECT_EQ(controller.frame().hasHeadImage, row.worn);
    }
}

TEST_F(TarroControllerTest, ALargePictureIsDecodedNoLargerThanTheLargestHead)
{
    const QString big = writePicture(u"big.png"_s, Qt::blue, {3000, 1500});
    const QImage decoded = TarroHeadPicture::decode(big, 2);
    // The largest head square is 240 wide, at level 100, which is 480 device pixels at a ratio of
    // 2. The 3000 × 1500 picture is shrunk to fit that square with its proportions kept.
    EXPECT_EQ(decoded.size(), QSize(480, 240));
    const QString small = writePicture(u"small.png"_s, Qt::blue, {64, 32});
    EXPECT_EQ(TarroHeadPicture::decode(small, 2).size(), QSize(64, 32)) << "never enlarged";

    TarroHeadPicture picture;
    picture.set(decoded);
    // 42 is the head square of a level 1 pet, 4 × 10.5. The pixmap holds 84 × 84 device pixels and
    // carries the ratio, so it is still drawn 42 wide.
    const QPixmap& fitted = picture.fitted(42, 2);
    EXPECT_EQ(fitted.size(), QSize(84, 84));
    EXPECT_EQ(fitted.devicePixelRatio(), 2);
    const QImage image = fitted.toImage();
    EXPECT_EQ(image.pixelColor(42, 42), QColor(Qt::blue)) << "the middle shows the picture";
    // A picture twice as wide as high fills the full 84 across but only 42 rows, about 21 to 62,
    // so row 5 is empty.
    EXPECT_EQ(image.pixelColor(42, 5).alpha(), 0) << "a wide picture leaves the square's top empty";
    // Pixel (1, 24) lies within the picture's rows, so its transparency comes from the cut. It is
    // about 44.8 from the centre, outside a circle of radius 42.
    EXPECT_EQ(image.pixelColor(1, 24).alpha(), 0) << "cut round at the corners of a small square";
}

class TarroViewTest : public TarroControllerTest {};

TEST_F(TarroViewTest, FramesRunOnlyWhileShown)
{
    QWidget host;
    host.resize(800, 600);
    // The host owns the view and deletes it when the test body ends, while the fixture's
    // controller is still alive.
    auto* view = new TarroView(&controller, &host);
    view->setGeometry(0, 0, 800, 600);
    EXPECT_FALSE(view->isRunning());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Showing starts the frames and hiding stops them, so a pond out of sight costs no redraws; it
    // catches up on the next step.
    EXPECT_TRUE(view->isRunning());
    view->hide();
    EXPECT_FALSE(view->isRunning());
    view->show();
    EXPECT_TRUE(view->isRunning());
}

TEST_F(TarroViewTest, ATapSendsThePetThereExceptWhileItEats)
{
    QWidget host;
    host.resize(900, 600);
    auto* view = new TarroView(&controller, &host);
    view->setGeometry(0, 0, 900, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // By 2000 the random first swim is over and cannot replace the target that the tap sets.
    clock = 2000;
    view->advanceFrame();

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(500, 120));
    EXPECT_EQ(controller.targetX(), 500);
    EXPECT_EQ(controller.targetY(), 120);
    EXPECT_TRUE(controller.animation().isSwimming());

    // Feeding overrides the swim begun by the tap, and the target becomes a pellet. Taps are then
    // ignored until the last one is eaten.
    controller.addFood(2);
    ASSERT_TRUE(controller.isEating());
    const QPointF pellet(controller.targetX(), controller.targetY());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(QPointF(controller.targetX(), controller.targetY()), pellet);

    // Two pellets at 1500 ms each are gone by 5000.
    clock = 2000 + 1500 * 2;
    view->advanceFrame();
    EXPECT_FALSE(controller.isEating());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, 40));
    // The target keeps the tapped value although 30 is below the floor of 43.995 for a level 1
    // pet; the floor limits where the pet goes, not what is stored.
    EXPECT_EQ(controller.targetX(), 30);
}

TEST_F(TarroViewTest, ThePondAtEachStageLooksItsPart)
{
    const QString face = writePicture(u"face.png"_s, QColor(0x20, 0x60, 0xE0), {300, 300});
    struct Row {
        const char* shot;
        qint64 level;
        QString head;
        QColor atHead; // the colour at the head's centre
    } rows[] = {
        {"tarro_pond_level_1", 1, {}, QColor::fromRgba(TarroPainter::kHeadColor)},
        {"tarro_pond_level_20", 20, {}, QColor::fromRgba(TarroPainter::kHeadColor)},
        {"tarro_pond_level_40", 40, {}, QColor::fromRgba(TarroPainter::kHeadColor)},
        {"tarro_pond_level_80", 80, {}, QColor::fromRgba(TarroPainter::kHeadColor)},
        {"tarro_pond_level_100", 100, {}, QColor::fromRgba(TarroPainter::kBodyColor)},
        {"tarro_pond_head_picture", 60, face, QColor(0x20, 0x60, 0xE0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shot);
        // The clock is shared with the fixture, so it goes back to 0 to give each pet the same
        // timeline.
        clock = 0;
        TarroController pet([this] { return clock; }, 23);
        // Both levels are needed for a true likeness: this one sets the size, the next one the
        // parts.
        pet.setDrawingLevel(row.level);
        pet.setStageLevel(row.level);
        if (!row.head.isEmpty()) {
            ASSERT_TRUE(pet.setTarroHead(row.head).ok());
        }
        TarroView view(&pet);
        view.resize(1280, 800);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Just past the end of the first swim at 1600, so the swim to (640, 360) starts from rest.
        clock = 1700;
        view.advanceFrame();
        pet.makeTrial(640, 360);
        clock = 2800;
        view.advanceFrame();
        // Feeding at 2800 breaks off that swim after 1100 of its 1500 ms. The picture is taken 300
        // ms later, with pellets, ripple and speech on the screen and the pet on its way to the
        // nearest pellet.
        pet.addFood(30);
        pet.sayWord(u"饿饿了，有鱼粮吗？"_s);
        clock = 3100;
        view.advanceFrame();
        const QImage shot = view.grab().toImage();
        saveScreenshot(&view, QString::fromLatin1(row.shot));
        // Ahead of the head's centre: the drawn head, the crown spot or the picture.
        const QPointF probe = calculatePoint(*pet.animation().headPoint(), pet.animation().sizes().R / 3,
                                             pet.animation().heading());
        EXPECT_EQ(shot.pixelColor(probe.toPoint()), row.atHead);
        // The bottom left corner is outside the box where pellets fall, which ends at y = 500, so
        // the bare pond colour is expected there.
        EXPECT_EQ(shot.pixelColor(5, 795), QColor::fromRgba(TarroPainter::kPondColor));
    }
}
