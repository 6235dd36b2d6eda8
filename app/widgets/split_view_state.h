#pragma once
// The widths and collapsed states of a split view's two side panes, and the rules that change
// them: bar drags, toggles, the correction that keeps the centre at least 70 wide in the window,
// and widths set from the ratios of a background picture. Kept apart from the widget so that the
// arithmetic and what reaches the preferences file can be checked without a window.
//
// The four values persist under keys built from a prefix. A drag changes the width at every step
// and stores it once when the drag ends, since each store rewrites the preferences file.
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform::prefs {
class PreferencesStore;
}

struct SplitViewConfig {
    QString keyPrefix;
    double initLeftWidth = 200;
    double initRightWidth = 270;
    double minLeftWidth = 200;
    double maxLeftWidth = 600;
    double minRightWidth = 270;
    double maxRightWidth = 600;
    double minCenterWidth = 70;
};

// What the panes measure against: the window's logical width (the over-width correction and the
// ratios use it, not the view's own width) and the device pixel ratio for whole-pixel widths.
struct SplitViewMetrics {
    std::function<double()> windowWidth;
    std::function<double()> pixelRatio;
};

class SplitViewState : public QObject {
    Q_OBJECT
public:
    // Reads the four stored values; a missing key, a value that is no number or a width below 0
    // gives the default. `store` must outlive the state.
    SplitViewState(platform::prefs::PreferencesStore* store, SplitViewConfig config, SplitViewMetrics metrics,
                   QObject* parent = nullptr);

    static QString leftWidthKey(const QString& prefix) { return prefix + QStringLiteral("leftWidth"); }
    static QString rightWidthKey(const QString& prefix) { return prefix + QStringLiteral("rightWidth"); }
    static QString leftCollapsedKey(const QString& prefix) { return prefix + QStringLiteral("isLeftCollapsed"); }
    static QString rightCollapsedKey(const QString& prefix) { return prefix + QStringLiteral("isRightCollapsed"); }

    const SplitViewConfig& config() const { return _config; }
    double leftWidth() const { return _leftWidth; }
    double rightWidth() const { return _rightWidth; }
    bool isLeftCollapsed() const { return _isLeftCollapsed; }
    bool isRightCollapsed() const { return _isRightCollapsed; }
    // The widths the panes take now: 0 while collapsed.
    double shownLeftWidth() const { return _isLeftCollapsed ? 0 : _leftWidth; }
    double shownRightWidth() const { return _isRightCollapsed ? 0 : _rightWidth; }

    // Collapses a shown pane or expands a collapsed one at its kept width, corrects the widths
    // to the window and stores the new collapsed state.
    void toggleLeft();
    void toggleRight();
    // Shows both panes at the window width times the ratios (neither clamped nor corrected) and
    // stores all four values. Emits no change: the view shows it at its next layout.
    void adjustLeftAndRightRatio(double leftRatio, double rightRatio);
    // Narrows the shown panes, the right one first, until the centre keeps 70 of the window.
    // Stores only a width it changed.
    void judgeOverWidth();

    // One horizontal step of a bar (dx positive to the right) in a view `availableWidth` wide;
    // stored when the drag ends. A collapsed pane's bar changes the kept width.
    void onLeftDrag(double dx, double availableWidth);
    void onRightDrag(double dx, double availableWidth);
    void endLeftDrag();
    void endRightDrag();

Q_SIGNALS:
    // The panes must be laid out again.
    void changed();
    // The preferences file could not be written; the values stay in effect for this run.
    void storeFailed(const QString& message);

private:
    double dragWidth(double width, double dx, double room, double min, double max) const;
    void store(platform::Status status);

    platform::prefs::PreferencesStore* _store;
    SplitViewConfig _config;
    SplitViewMetrics _metrics;
    double _leftWidth;
    double _rightWidth;
    bool _isLeftCollapsed;
    bool _isRightCollapsed;
};
