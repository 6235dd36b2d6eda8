// The particle burst: its motion, and the overlay that draws it without taking the mouse.
#include "app/widgets/particle_burst.h"
#include "support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// 24 particles thrown every way at 10 to 30 pixels a tick, losing 15 % of their speed each tick.
ParticleBurstOptions everyWay()
{
    using Shape = ParticleBurstOptions::Shape;
    // The origin is given as fractions of the area handed to the burst, not in pixels: 0.25 and
    // 0.75 of 800 by 400 is the point (200, 300). Tests that need another direction, spread or
    // origin change a copy of these options and keep the rest.
    return {.particleCount = 24, .direction = 90, .spread = 360, .startSpeed = 20, .decay = 0.85, .gravity = 1,
            .ticks = 50, .origin = {0.25, 0.75}, .colors = {Qt::red, Qt::green, Qt::blue},
            .shapes = {Shape::circle, Shape::square, Shape::star}};
}

} // namespace

TEST(ParticleBurstTest, ParticlesStartAtTheOriginWithTheGivenColoursAndShapes)
{
    // A fixed seed makes the draw repeatable. The check below that all three shapes turn up needs
    // that, since a free draw of 24 could in principle miss one.
    QRandomGenerator random(7);
    const ParticleBurstOptions options = everyWay();
    ParticleBurst burst(options, QSizeF(800, 400), random);
    EXPECT_EQ(burst.origin(), QPointF(200, 300));
    ASSERT_EQ(burst.particles().size(), 24);
    // The set drops repeats, so its size is the number of different shapes drawn.
    QSet<int> shapes;
    for (const auto& p : burst.particles()) {
        EXPECT_EQ(p.position, burst.origin());
        EXPECT_TRUE(options.colors.contains(p.color)) << p.color.name().toStdString();
        // The bounds are half and one and a half times the start speed of 20.
        EXPECT_GE(p.speed, 10);
        EXPECT_LE(p.speed, 30);
        shapes.insert(int(p.shape));
    }
    EXPECT_EQ(shapes.size(), 3) << "24 particles show circles, squares and stars";
}

TEST(ParticleBurstTest, MotionFollowsDirectionSpreadDecayAndGravity)
{
    struct Row {
        const char* name;
        double direction;
        double spread;
        // After the first tick: every particle is above the origin / some particle is below it.
        bool allAbove;
        bool someBelow;
    };
    // Straight up, even the slowest particle flies 10 pixels and falls 3 in its first tick, so it
    // ends 7 above the origin. The full circle must throw some particles downwards instead.
    const Row rows[] = {
        {"straight up, no fan", 90, 0, true, false},
        {"a narrow fan upwards", 90, 60, true, false},
        {"every way", 90, 360, false, true},
    };
    for (const Row& row : rows) {
        QRandomGenerator random(11);
        ParticleBurstOptions options = everyWay();
        options.direction = row.direction;
        options.spread = row.spread;
        ParticleBurst burst(options, QSizeF(800, 400), random);
        // A copy taken before the step, because stepping changes position and speed in place and
        // the checks need the speed each particle set out with. Particles keep their index across
        // a step, so the two lists are compared pairwise.
        const QList<ParticleBurst::Particle> start = burst.particles();
        ASSERT_TRUE(burst.step());
        bool allAbove = true;
        bool someBelow = false;
        for (int i = 0; i < start.size(); ++i) {
            const auto& p = burst.particles().at(i);
            // y grows downwards, so above the origin means a smaller y.
            allAbove = allAbove && p.position.y() < burst.origin().y();
            someBelow = someBelow || p.position.y() > burst.origin().y();
            // One tick's move: the speed it had plus three pixels of fall.
            const QPointF moved = p.position - burst.origin();
            // Taking the fall out leaves the thrown part alone. A particle thrown straight up at
            // 20 moves by (0, -17); less (0, 3) that is (0, -20), whose length is the speed of 20.
            const QPointF flight = moved - QPointF(0, 3);
            EXPECT_NEAR(std::hypot(flight.x(), flight.y()), start.at(i).speed, 1e-9) << row.name;
            // The decay applies after the move: a particle at 20 still flies 20 in this tick and
            // enters the next one at 17.
            EXPECT_NEAR(p.speed, start.at(i).speed * 0.85, 1e-9) << row.name;
        }
        EXPECT_EQ(allAbove, row.allAbove) << row.name;
        EXPECT_EQ(someBelow, row.someBelow) << row.name;
    }

    // Once the speed is spent, gravity wins: a particle thrown up comes down again.
    QRandomGenerator random(3);
    ParticleBurstOptions up = everyWay();
    // Without a fan the particles differ in speed but not in direction, so the first can stand for
    // all of them.
    up.spread = 0;
    ParticleBurst burst(up, QSizeF(800, 400), random);
    double highest = burst.origin().y();
    while (burst.step())
        highest = std::min(highest, burst.particles().first().position.y());
    EXPECT_LT(highest, burst.origin().y() - 20);
    // Measured from the peak, not from the origin: a fast particle may still be above its start
    // when the burst ends.
    EXPECT_GT(burst.particles().first().position.y(), highest + 50);
}

TEST(ParticleBurstTest, FadesOutOverItsTicks)
{
    QRandomGenerator random(5);
    ParticleBurst burst(everyWay(), QSizeF(100, 100), random);
    EXPECT_DOUBLE_EQ(burst.opacity(), 1);
    int steps = 0;
    while (burst.step())
        ++steps;
    // The step that finishes the burst returns false and is not counted, so 49 counted steps and
    // that last one make the 50 ticks.
    EXPECT_EQ(steps + 1, 50);
    EXPECT_TRUE(burst.isDone());
    EXPECT_DOUBLE_EQ(burst.opacity(), 0);
    EXPECT_FALSE(burst.step()) << "a finished burst stays finished";
}

TEST(ParticleBurstOverlayTest, CoversItsParentWithoutTakingTheMouseAndOneBurstAtATime)
{
    QWidget window;
    window.resize(600, 400);
    auto* text = new QLabel(u"正文"_s, &window);
    text->setGeometry(0, 0, 600, 400);
    window.show();
    // The window owns the overlay. A child made after its parent was shown stays hidden until
    // something shows it, which here is left to play().
    auto* overlay = new ParticleBurstOverlay(&window);
    overlay->seed(1);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(overlay->isVisible()) << "nothing drawn while no burst runs";

    ParticleBurstOptions options = everyWay();
    options.origin = {0.5, 0.5};
    overlay->play(options);
    EXPECT_TRUE(overlay->isRunning());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(overlay->burst()->origin(), QPointF(300, 200));
    // Waiting for a tick count instead of a fixed time puts particles in flight for the picture,
    // and 8 of 50 ticks leaves the burst running for the replacement below. The pointer is tested
    // before it is used.
    ASSERT_TRUE(waitUntil([&] { return overlay->burst() && overlay->burst()->tick() >= 8; }));
    const QImage shot = window.grab().toImage();
    // Only the saving is checked; the picture itself is there to be looked at.
    EXPECT_TRUE(shot.save(QDir::temp().filePath(u"particle_burst.png"_s)));

    // A new burst replaces the running one: it starts again from its first tick.
    options.origin = {0.1, 0.1};
    overlay->play(options);
    EXPECT_EQ(overlay->burst()->tick(), 0);
    EXPECT_EQ(overlay->burst()->origin(), QPointF(60, 40));

    // The resize comes while the second burst runs, so the overlay has to follow without another
    // play().
    window.resize(800, 500);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 800, 500)) << "it follows the window's size";

    ASSERT_TRUE(waitUntil([&] { return !overlay->isRunning(); }, 5000)) << "the burst ends by itself";
    EXPECT_FALSE(overlay->isVisible());
}

