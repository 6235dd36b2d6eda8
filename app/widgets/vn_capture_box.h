#pragma once
// A part of a screen that can be turned into a picture (a long chapter page, the year report),
// and the controller that takes the picture on request. The box is rendered whole, also the parts
// scrolled out of view, at the window's device pixel ratio. A picture past the size a PNG writer
// and the memory can bear is refused with a message instead of allocating gigabytes.
#include "platform/core/result.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class VnCaptureBox;

class VnCaptureController : public QObject {
    Q_OBJECT
public:
    // Longest side and largest area of a picture, in physical pixels.
    static constexpr qint64 kMaxSide = 32767;
    static constexpr qint64 kMaxPixels = 100'000'000;

    using QObject::QObject;

    // The picture of the box built last with this controller; none when no box is attached or the
    // attached box is no longer in the view; an error when the picture would be too large.
    platform::Result<std::optional<QImage>> capture() const;

    void attach(VnCaptureBox* box) { _box = box; }
    VnCaptureBox* box() const { return _box; }

private:
    QPointer<VnCaptureBox> _box;
};

class VnCaptureBox : public QWidget {
    Q_OBJECT
public:
    // Takes `child`; attaches itself to `controller`, replacing any box attached before.
    VnCaptureBox(QWidget* child, VnCaptureController* controller, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    // The box as painted now, at `pixelRatio` (none: the window's).
    platform::Result<std::optional<QImage>> capture(std::optional<double> pixelRatio = std::nullopt);

private:
    QWidget* _child;
};
