#pragma once
// The window measures that screen scaling reads: logical size, device pixel ratio and the padding
// (only the bottom is read; a desktop window has none).
#include <QMarginsF>
#include <QSizeF>

class QWidget;

struct RvMediaData {
    QSizeF size;
    double devicePixelRatio = 1.0;
    QMarginsF padding;

    static RvMediaData fromWidget(const QWidget* widget);
};

// The rebuild tests that decide whether a metrics change is a reason to rebuild.
struct RebuildFactors {
    // True when the logical widths or heights differ (a NaN compares as different).
    static bool size(const RvMediaData& old, const RvMediaData& now);
};
