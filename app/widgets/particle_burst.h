#pragma once
// A burst of coloured particles (circles, squares and stars) thrown from one point: they fly out
// in a fan of directions, slow down, fall, flutter and fade out over a fixed number of ticks.
// ParticleBurst is the motion alone, tick by tick, without a window; ParticleBurstOverlay draws one
// burst at a time over its whole parent, never taking a mouse event.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <QTimer>
#include "app/widgets/parent_cover.h"

#include <QWidget>
#include <optional>

struct ParticleBurstOptions {
    enum class Shape { circle, square, star };

    int particleCount = 50;
    // Degrees, counter-clockwise from the right: 90 throws straight up.
    double direction = 90;
    // Degrees of the fan around the direction: 360 throws every way.
    double spread = 45;
    // Pixels per tick at the start (each particle gets between half and one and a half of it).
    double startSpeed = 45;
    // What is left of the speed after each tick.
    double decay = 0.9;
    // Downward pull: 1 is three pixels per tick.
    double gravity = 1;
    // Sideways push per tick, pixels.
    double drift = 0;
    // Flat particles do not flutter.
    bool flat = false;
    // Particle size factor (1 = 10 pixels).
    double scale = 1;
    // Ticks until a particle is gone.
    int ticks = 200;
    // Where the burst starts, as fractions of the area's width and height.
    QPointF origin{0.5, 0.5};
    QList<QColor> colors;
    QList<Shape> shapes{Shape::circle, Shape::square};
};

class ParticleBurst {
public:
    struct Particle {
        QPointF position;
        double angle = 0;       // radians, counter-clockwise from the right
        double speed = 0;
        double wobble = 0;      // flutter phase
        double wobbleSpeed = 0;
        double tilt = 0;        // radians
        QColor color;
        ParticleBurstOptions::Shape shape = ParticleBurstOptions::Shape::circle;
    };

    // Every particle starts at the origin in an area of that size; `random` decides directions,
    // speeds, colours and shapes.
    ParticleBurst(const ParticleBurstOptions& options, QSizeF area, QRandomGenerator& random);

    // Moves every particle one tick; false once the last tick has passed.
    bool step();
    bool isDone() const { return _tick >= _options.ticks; }
    int tick() const { return _tick; }
    // 1 at the start, 0 at the end.
    double opacity() const;
    QPointF origin() const { return _origin; }
    const QList<Particle>& particles() const { return _particles; }
    const ParticleBurstOptions& options() const { return _options; }

private:
    ParticleBurstOptions _options;
    QPointF _origin;
    QList<Particle> _particles;
    int _tick = 0;
};

class ParticleBurstOverlay : public ParentCover {
    Q_OBJECT
public:
    static constexpr int kTickMs = 16;

    // Covers `parent` and follows its size; hidden while no burst runs.
    explicit ParticleBurstOverlay(QWidget* parent);

    // Stops the running burst, if any, and starts a new one.
    void play(const ParticleBurstOptions& options);
    void stop();
    bool isRunning() const { return _burst.has_value(); }
    // The running burst (null when none runs).
    const ParticleBurst* burst() const { return _burst ? &*_burst : nullptr; }
    // The same sequence of bursts for a seed (tests).
    void seed(quint32 value) { _random.seed(value); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    std::optional<ParticleBurst> _burst;
    QTimer _timer;
    QRandomGenerator _random;
};
