#pragma once
// The frame of the editor's floating chapter window: a rounded, shadowed box around its content
// whose size the user changes with the handle in its bottom-right corner. The size persists under
// two fixed preference keys shared by all frames, stored when a resize ends since each store
// rewrites the preferences file. Moving the frame is the floating view's business, not this one's.
#include "platform/core/result.h"

#include <QColor>
#include <QSizeF>
#include <QWidget>
#include <optional>

namespace platform::prefs {
class PreferencesStore;
}
class RvGestureDetector;

struct ResizableWindowLimits {
    double minWidth = 115;
    double maxWidth = 500;
    double minHeight = 80;
    double maxHeight = 500;
    double initWidth = 150;
    double initHeight = 200;
};

// The frame's size: read from the store as it was left, clamped from the first resize step on.
class ResizableWindowSize {
public:
    static const QString kWidthKey;
    static const QString kHeightKey;

    // A missing key, or a value that is no number or below 0, gives the initial size.
    ResizableWindowSize(const platform::prefs::PreferencesStore* store, ResizableWindowLimits limits);

    QSizeF size() const { return _size; }
    // One drag step of the handle (dx right, dy down): the top-left corner stays.
    void resizeBy(double dx, double dy);
    platform::Status store(platform::prefs::PreferencesStore* store) const;

private:
    ResizableWindowLimits _limits;
    QSizeF _size;
};

class ResizableWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kHandleTip;

    // `store` must outlive the frame; the frame takes `child`.
    ResizableWindow(QWidget* child, platform::prefs::PreferencesStore* store, ResizableWindowLimits limits = {},
                    std::optional<QColor> bgColor = std::nullopt, std::optional<QColor> shadowColor = std::nullopt,
                    QWidget* parent = nullptr);

    QSizeF frameSize() const { return _size.size(); }
    QWidget* handle() const;
    bool isResizing() const { return _resizing; }

Q_SIGNALS:
    // The new size could not be stored; it stays in effect for this frame.
    void storeFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySize();

    platform::prefs::PreferencesStore* _store;
    ResizableWindowSize _size;
    std::optional<QColor> _bgColor;
    QWidget* _content;
    QWidget* _child;
    RvGestureDetector* _handle;
    bool _resizing = false;
};
