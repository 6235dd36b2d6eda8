/*
 * Moves and draws one burst of particles. The ParticleBurst constructor makes all the random
 * choices, so step() is plain arithmetic. The overlay holds the burst in an optional: play() fills
 * it and starts the timer, and each timeout has advance() step it and ask for a repaint. When
 * step() returns false, stop() empties the optional and hides the layer. paintEvent() reads the
 * same burst and fades all particles alike.
 */
#include "app/widgets/particle_burst.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace particle_burst {

constexpr double kBaseSize = 10;
constexpr double kGravityPixels = 3;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

QPainterPath starPath(double radius)
{
    // Five points, the inner corners at 40 % of the outer radius, the first point up.
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.4;
        // Corners are 36° apart. With a radius of 10, i = 0 gives (0, -10), the top, and i = 1
        // lies at -54° on the inner radius of 4.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF p(r * std::cos(a), r * std::sin(a));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace particle_burst

using namespace particle_burst;

ParticleBurst::ParticleBurst(const ParticleBurstOptions& options, QSizeF area, QRandomGenerator& random)
    : _options(options), _origin(options.origin.x() * area.width(), options.origin.y() * area.height())
{
    // The order of the draws below is part of the result: changing it changes the burst that a
    // given seed produces.
    const auto uniform = [&random] { return random.generateDouble(); };
    _particles.reserve(std::max(0, options.particleCount));
    for (int i = 0; i < options.particleCount; ++i) {
        Particle p;
        p.position = _origin;
        // The fan is centred on the direction: 90 with a spread of 45 gives angles from 67.5° up
        // to 112.5°.
        p.angle = radians(options.direction + options.spread * (uniform() - 0.5));
        p.speed = options.startSpeed * (0.5 + uniform());
        p.wobble = uniform() * 10;
        // The draw spans 0.05 to 0.15 and is cut at 0.11, so about four particles in ten flutter
        // at exactly that rate.
        p.wobbleSpeed = std::min(0.11, 0.05 + uniform() * 0.1);
        p.tilt = (0.25 + uniform() * 0.5) * std::numbers::pi;
        // An empty list takes no draw from the generator and leaves the particle's default in
        // place.
        if (!options.colors.isEmpty())
            p.color = options.colors.at(int(random.bounded(qsizetype(options.colors.size()))));
        if (!options.shapes.isEmpty())
            p.shape = options.shapes.at(int(random.bounded(qsizetype(options.shapes.size()))));
        _particles.append(p);
    }
}

bool ParticleBurst::step()
{
    if (isDone())
        return false;
    for (Particle& p : _particles) {
        // Screen y grows downwards: an angle of 90° moves up.
        p.position += QPointF(std::cos(p.angle) * p.speed + _options.drift,
                              -std::sin(p.angle) * p.speed + _options.gravity * kGravityPixels);
        // Only the thrown speed decays, while drift and gravity add the same shift each tick. A
        // speed of 45 at 0.9 becomes 40.5, then 36.45, so the steady pull wins in the end.
        p.speed *= _options.decay;
        if (!_options.flat) {
            p.wobble += p.wobbleSpeed;
            p.tilt += 0.1;
        }
    }
    ++_tick;
    // With 200 ticks, the 200th call still moves the particles but returns false, so advance()
    // stops without painting them there.
    return !isDone();
}

double ParticleBurst::opacity() const
{
    // Falls linearly: tick 50 of 200 gives 0.75. The test keeps a tick count of zero out of the
    // division.
    return _options.ticks > 0 ? std::clamp(1.0 - double(_tick) / _options.ticks, 0.0, 1.0) : 0.0;
}

ParticleBurstOverlay::ParticleBurstOverlay(QWidget* parent) : ParentCover(parent), _random(QRandomGenerator::global()->generate())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    _timer.setInterval(kTickMs);
    connect(&_timer, &QTimer::timeout, this, &ParticleBurstOverlay::advance);
}

void ParticleBurstOverlay::play(const ParticleBurstOptions& options)
{
    stop();
    // The origin is worked out from the size at this moment; a later resize does not move a
    // running burst.
    _burst.emplace(options, QSizeF(size()), _random);
    raise();
    show();
    _timer.start();
    update();
}

void ParticleBurstOverlay::stop()
{
    _timer.stop();
    _burst.reset();
    hide();
}

void ParticleBurstOverlay::advance()
{
    if (!_burst || !_burst->step()) {
        stop();
        return;
    }
    update();
}

void ParticleBurstOverlay::paintEvent(QPaintEvent*)
{
    if (!_burst)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(_burst->opacity());
    const double size = kBaseSize * _burst->options().scale;
    for (const ParticleBurst::Particle& p : _burst->particles()) {
        painter.save();
        painter.translate(p.position);
        painter.rotate(p.tilt * 180 / std::numbers::pi);
        // A flat piece turning in the air: it narrows and widens as it flutters.
        if (!_burst->options().flat)
            painter.scale(1, std::max(0.15, std::abs(std::cos(p.wobble))));
        painter.setBrush(p.color);
        const QRectF box(-size / 2, -size / 2, size, size);
        switch (p.shape) {
        case ParticleBurstOptions::Shape::circle: painter.drawEllipse(box); break;
        case ParticleBurstOptions::Shape::square: painter.drawRect(box); break;
        // The star reaches beyond the box of the other shapes: at scale 1 its radius is 6.5
        // against the circle's 5.
        case ParticleBurstOptions::Shape::star: painter.drawPath(starPath(size / 2 * 1.3)); break;
        }
        painter.restore();
    }
}
