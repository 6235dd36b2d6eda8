/*
 * Holds the two pane widths and collapsed flags, loads them from the preferences store and applies
 * the limits when they change. Drags work against the view's width and are stored at their end,
 * while toggles and ratios work against the window's width and are stored at once. A failed write
 * is reported by a signal and does not undo the change.
 */
#include "app/widgets/split_view_state.h"

#include "lumenkit/utils/rv_screen_util.h"
#include "platform/prefs/preferences_store.h"

#include <algorithm>

namespace {

double storedWidth(const platform::prefs::PreferencesStore* store, const QString& key, double defValue)
{
    const double stored = store->getDouble(key, defValue);
    return stored < 0 ? defValue : stored;
}

} // namespace

SplitViewState::SplitViewState(platform::prefs::PreferencesStore* store, SplitViewConfig config,
                               SplitViewMetrics metrics, QObject* parent)
    : QObject(parent), _store(store), _config(std::move(config)), _metrics(std::move(metrics))
{
    const QString& prefix = _config.keyPrefix;
    // Stored widths are taken as they are, without applying the minimum or maximum; the next drag
    // clamps them.
    _leftWidth = storedWidth(_store, leftWidthKey(prefix), _config.initLeftWidth);
    _rightWidth = storedWidth(_store, rightWidthKey(prefix), _config.initRightWidth);
    _isLeftCollapsed = _store->getBool(leftCollapsedKey(prefix), false);
    _isRightCollapsed = _store->getBool(rightCollapsedKey(prefix), false);
}

void SplitViewState::store(platform::Status status)
{
    if (!status)
        Q_EMIT storeFailed(status.error());
}

void SplitViewState::toggleLeft()
{
    _isLeftCollapsed = !_isLeftCollapsed;
    // The flag must be flipped first, as the correction looks only at shown panes, and changed()
    // comes last so that the layout reads corrected widths.
    judgeOverWidth();
    store(_store->setBool(leftCollapsedKey(_config.keyPrefix), _isLeftCollapsed));
    Q_EMIT changed();
}

void SplitViewState::toggleRight()
{
    _isRightCollapsed = !_isRightCollapsed;
    judgeOverWidth();
    store(_store->setBool(rightCollapsedKey(_config.keyPrefix), _isRightCollapsed));
    Q_EMIT changed();
}

void SplitViewState::adjustLeftAndRightRatio(double leftRatio, double rightRatio)
{
    const double window = _metrics.windowWidth();
    _isLeftCollapsed = false;
    _isRightCollapsed = false;
    // A window of 1000 with ratios 0.25 and 0.3 gives 250 and 300.
    _leftWidth = window * leftRatio;
    _rightWidth = window * rightRatio;
    const QString& prefix = _config.keyPrefix;
    store(_store->setBool(leftCollapsedKey(prefix), false));
    store(_store->setBool(rightCollapsedKey(prefix), false));
    store(_store->setDouble(leftWidthKey(prefix), _leftWidth));
    store(_store->setDouble(rightWidthKey(prefix), _rightWidth));
}

// With a window of 600 and both panes at 300, the right one would need 230 but stops at its
// minimum of 270; the left one then shrinks to 600 - 270 - 70 = 260. With both at their default
// minimum, a window under 540 leaves the centre less than 70. No changed() is emitted, so callers
// trigger the layout.
void SplitViewState::judgeOverWidth()
{
    const double window = _metrics.windowWidth();
    const double centre = _config.minCenterWidth;
    const QString& prefix = _config.keyPrefix;
    const auto narrowRight = [&](double to) {
        _rightWidth = std::max(to, _config.minRightWidth);
        store(_store->setDouble(rightWidthKey(prefix), _rightWidth));
    };
    const auto narrowLeft = [&](double to) {
        _leftWidth = std::max(to, _config.minLeftWidth);
        store(_store->setDouble(leftWidthKey(prefix), _leftWidth));
    };
    if (_isLeftCollapsed && _isRightCollapsed)
        return;
    if (!_isLeftCollapsed && !_isRightCollapsed) {
        if (_leftWidth + _rightWidth + centre > window)
            narrowRight(window - _leftWidth - centre);
        if (_leftWidth + _rightWidth + centre > window)
            narrowLeft(window - _rightWidth - centre);
    } else if (!_isRightCollapsed) {
        if (_rightWidth + centre > window)
            narrowRight(window - centre);
    } else if (_leftWidth + centre > window) {
        narrowLeft(window - centre);
    }
}

// Room is what the pane and the centre share. Width 300, dx 50 and room 400 give 350, which leaves
// the centre 50, so the pane is cut to 330. Its minimum goes before the centre's: room 240 with
// minimum 200 gives 200 and a centre of 40.
double SplitViewState::dragWidth(double width, double dx, double room, double min, double max) const
{
    double w = std::clamp(width + dx, min, max);
    // std::clamp needs a lower bound no greater than the upper one, so room below the minimum is
    // handled apart and the pane takes all of it.
    if (room - w < _config.minCenterWidth)
        w = room < min ? room : std::clamp(room - _config.minCenterWidth, min, room);
    return RvScreenUtil::toIntDp(w, _metrics.pixelRatio());
}

void SplitViewState::onLeftDrag(double dx, double availableWidth)
{
    // A collapsed opposite pane counts as 0, which leaves its width to this side.
    const double room = availableWidth - shownRightWidth();
    _leftWidth = dragWidth(_leftWidth, dx, room, _config.minLeftWidth, _config.maxLeftWidth);
    Q_EMIT changed();
}

void SplitViewState::onRightDrag(double dx, double availableWidth)
{
    // A movement to the left widens the right pane.
    const double room = availableWidth - shownLeftWidth();
    _rightWidth = dragWidth(_rightWidth, -dx, room, _config.minRightWidth, _config.maxRightWidth);
    Q_EMIT changed();
}

void SplitViewState::endLeftDrag()
{
    store(_store->setDouble(leftWidthKey(_config.keyPrefix), _leftWidth));
}

void SplitViewState::endRightDrag()
{
    store(_store->setDouble(rightWidthKey(_config.keyPrefix), _rightWidth));
}
