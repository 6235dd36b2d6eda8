/*
 * Shows an icon that turns while work is running, with an optional dot that stays still. A
 * controller forwards start and stop to the logo linked by setController. The animation feeds
 * _turn, a fraction of a full turn, and paintEvent rotates a cached picture by it. Stopping leaves
 * _turn where it was, and the next start takes it as the starting value.
 */
#include "app/widgets/vn_rotate_logo.h"

#include "app/widgets/vn_svg_image.h"

#include <QPainter>
#include <cmath>

void VnRotateLogoController::start()
{
    // A call made while the logo is not visible is dropped, not kept for later.
    if (_logo && _logo->isVisible())
        _logo->start();
}

void VnRotateLogoController::stop()
{
    if (_logo && _logo->isVisible())
        _logo->stop();
}

VnRotateLogo::VnRotateLogo(VnRotateLogoController* controller, std::optional<QColor> iconColor, bool showDot,
                           std::optional<QColor> dotColor, QWidget* parent)
    : QWidget(parent), _iconColor(iconColor.value_or(QColor(Qt::white))), _showDot(showDot),
      _dotColor(dotColor.value_or(_iconColor)),
      _icon(std::make_unique<VnSvgImage>(QStringLiteral("assets/images/svg/ic_svg_sync.svg"), _iconColor, 24.0))
{
    setFixedSize(24, 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _turn = v.toDouble();
        update();
    });
    // The first run goes from where the logo stood to a full turn, then whole turns for ever.
    connect(&_animation, &QVariantAnimation::finished, this, [this] {
        // The end value of 1.0 set by start stays in force, so each loop runs from 0 to 1.
        if (!_running)
            return;
        _animation.setStartValue(0.0);
        _animation.setDuration(kTurnMs);
        _animation.setLoopCount(-1);
        _animation.start();
    });
    setController(controller);
}

VnRotateLogo::~VnRotateLogo() = default;

void VnRotateLogo::setController(VnRotateLogoController* controller)
{
    // The old controller is released only if it still points here, because another logo may have
    // taken it over since.
    if (_controller && _controller->_logo == this)
        _controller->_logo = nullptr;
    _controller = controller;
    if (_controller)
        _controller->_logo = this;
}

void VnRotateLogo::setShowDot(bool show)
{
    _showDot = show;
    update();
}

void VnRotateLogo::start()
{
    if (_running)
        return;
    _running = true;
    _animation.setStartValue(_turn);
    _animation.setEndValue(1.0);
    _animation.setLoopCount(1);
    // With _turn at 0.25 the first run lasts three quarters of kTurnMs, in step with the whole
    // turns that follow. The minimum of 1 keeps the duration from rounding to zero when _turn is
    // almost 1.
    _animation.setDuration(std::max(1, int(std::lround(kTurnMs * (1 - _turn)))));
    _animation.start();
}

void VnRotateLogo::stop()
{
    if (!_running)
        return;
    // Cleared before the animation stops, so a finished signal sent by stopping finds false and
    // does not start it again.
    _running = false;
    _animation.stop();
}

void VnRotateLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rendered once per pixel ratio; each frame only turns it.
    if (_rendered.isNull() || _rendered.devicePixelRatio() != devicePixelRatioF())
        _rendered = _icon->render(devicePixelRatioF());
    const QImage& icon = _rendered;
    p.save();
    // Turns about the centre of the 24 × 24 box instead of its corner; a _turn of 0.25 gives 90
    // degrees.
    p.translate(12, 12);
    p.rotate(360 * _turn);
    p.translate(-12, -12);
    if (!icon.isNull())
        p.drawImage(QPointF(0, 0), icon);
    p.restore();
    // Drawn after restore, so the dot keeps its place in the top right corner while the icon
    // turns.
    if (_showDot) {
        p.setPen(Qt::NoPen);
        p.setBrush(_dotColor);
        p.drawEllipse(QRectF(20, 0, 4, 4));
    }
}
