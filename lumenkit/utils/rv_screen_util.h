#pragma once
// One place to read the window's measures, the scale factor against the 414 × 736 design size, and
// the rounding of logical lengths to whole physical pixels. RvScreenUtilInit keeps it configured and
// announces logical size changes through changed(), which the library's own widgets follow.
#include "lumenkit/utils/rv_media_data.h"
#include "platform/core/result.h"

#include <QObject>
#include <functional>
#include <optional>

class RvScreenUtil : public QObject {
    Q_OBJECT
public:
    static RvScreenUtil& instance();

    // Stores data when given (else keeps the stored one) and sets the design size to 414 × 736.
    // Fails when no data is given and none is stored yet.
    static platform::Status configure(const std::optional<RvMediaData>& data = std::nullopt);
    bool isConfigured() const { return _data.has_value(); }

    double screenWidth() const;
    double screenHeight() const;
    double pixelRatio() const;
    double bottomBarHeight() const;
    QSizeF uiSize() const { return _uiSize; }

    // min(window width, window height) / min(design width, design height).
    double scaleMin() const;
    // toIntDp(value × scaleMin).
    double radius(double value) const;
    // x rounded to whole physical pixels; a non-zero length below one pixel becomes one pixel.
    double toIntDp(double x) const;
    static double toIntDp(double x, double pixelRatio);

Q_SIGNALS:
    // The logical window size changed: widgets that size themselves from the scale re-read it.
    void changed();

private:
    RvScreenUtil() = default;
    friend class RvScreenUtilInit;

    QSizeF _uiSize;
    std::optional<RvMediaData> _data;
};

// v × scale, rounded to whole pixels: radius(v).
struct SizeExtension {
    static double r(double v) { return RvScreenUtil::instance().radius(v); }
};

// v physical pixels in logical units: 1 px is the width of one physical pixel.
struct ScreenSizeEx {
    static double px(double v) { return v / RvScreenUtil::instance().pixelRatio(); }
};

// Watches the root widget's metrics: the first notification after it is attached takes the media
// data, later ones only when the rebuild test reports a change; each taken change configures
// RvScreenUtil and emits its changed().
class RvScreenUtilInit : public QObject {
    Q_OBJECT
public:
    using RebuildTest = std::function<bool(const RvMediaData& old, const RvMediaData& now)>;

    explicit RvScreenUtilInit(QWidget* root, RebuildTest rebuildTest = RebuildFactors::size,
                              QSizeF designSize = QSizeF(414, 736));

    // Scaling is configured and the attachment has completed: the application may be shown.
    bool isReady() const { return _completed && _data.has_value(); }
    const std::optional<RvMediaData>& mediaData() const { return _data; }

    // One window-metrics notification (resize, pixel-ratio change).
    void revalidate();

Q_SIGNALS:
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void maybeReady();

    QWidget* _root;
    RebuildTest _rebuildTest;
    QSizeF _designSize;
    std::optional<RvMediaData> _data;
    bool _completed = false;
    bool _announcedReady = false;
};
