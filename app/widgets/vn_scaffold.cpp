/*
 * Stacks the head bar and the body in a column, and lays a floating button, a dimmed barrier and
 * an end drawer over them by hand. The overlays are children outside the layout, so
 * placeOverlays() sets their geometry and stacking on each resize and each opening of the drawer.
 * _drawerOpen is the shared state: it decides whether the drawer is placed at all. The barrier is
 * made at the first opening, then hidden and shown again with the drawer.
 */
#include "app/widgets/vn_scaffold.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

VnScaffoldBarrier::VnScaffoldBarrier(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
}

void VnScaffoldBarrier::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void VnScaffoldBarrier::mousePressEvent(QMouseEvent*)
{
    // The press counts as handled even without a callback, so it doesn't go on to the page
    // underneath.
    if (_onTap)
        _onTap();
}

VnScaffold::VnScaffold(const VnScaffoldOptions& options, QWidget* parent)
    : QWidget(parent), _headBar(options.headBar), _body(options.body), _floating(options.floatingButton),
      _endDrawer(options.endDrawer), _background(options.backgroundColor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_headBar)
        column->addWidget(_headBar);
    // Without a body the stretch takes the free height and keeps the head bar at the top.
    if (_body)
        column->addWidget(_body, 1);
    else
        column->addStretch(1);
    if (_floating) {
        _floating->setParent(this);
        _floating->raise();
    }
    if (_endDrawer) {
        _endDrawer->setParent(this);
        // Hidden explicitly, as a child that isn't would be shown together with the page.
        _endDrawer->hide();
    }
}

QColor VnScaffold::backgroundColor() const
{
    if (_background)
        return *_background;
    return QColor::fromRgba(RvThemeManager::getCommonConfig().pageBgColor.value_or(0xFFF5F6F9));
}

void VnScaffold::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), backgroundColor());
}

void VnScaffold::resizeEvent(QResizeEvent*) { placeOverlays(); }

// Each raise() puts its widget on top, so the order here is the stacking: button, barrier, drawer.
// A 56 × 56 button on a 400 × 800 page lands at 328, 728.
void VnScaffold::placeOverlays()
{
    if (_floating) {
        // The size a layout would give it: a fixed-size button without a size hint still keeps
        // its whole size inside the corner.
        const QSize s = _floating->sizeHint().expandedTo(_floating->minimumSize()).boundedTo(_floating->maximumSize());
        _floating->setGeometry(width() - s.width() - 16, height() - s.height() - 16, s.width(), s.height());
        _floating->raise();
    }
    if (_barrier) {
        _barrier->setGeometry(rect());
        _barrier->raise();
    }
    if (_endDrawer && _drawerOpen) {
        // A drawer wider than the page is cut to the page width, so its left edge never gets below
        // 0.
        const int w = std::min(_endDrawer->sizeHint().width(), width());
        _endDrawer->setGeometry(width() - w, 0, w, height());
        _endDrawer->raise();
    }
}

void VnScaffold::openEndDrawer()
{
    if (!_endDrawer)
        return;
    // Must be set before placeOverlays(), which passes over the drawer while this is false.
    _drawerOpen = true;
    if (!_barrier) {
        // The dimmed barrier behind the drawer; a tap on it closes the drawer.
        _barrier = new VnScaffoldBarrier([this] { closeEndDrawer(); }, this);
    }
    _barrier->show();
    _endDrawer->show();
    placeOverlays();
    update();
}

void VnScaffold::closeEndDrawer()
{
    if (!_endDrawer || !_drawerOpen)
        return;
    _drawerOpen = false;
    _endDrawer->hide();
    // Hidden and not deleted, since this can run from inside the barrier's own mouse handler.
    if (_barrier)
        _barrier->hide();
    update();
}

