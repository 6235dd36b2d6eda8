#pragma once
// Reading all of an opened file or device without trusting its size: at most a given number of
// bytes is ever held, so a huge file, or a device that never ends (a pipe, /dev/zero), costs no
// more than that bound.
#include <QByteArray>
#include <QIODevice>
#include <optional>

namespace platform {

// Everything left in `device`, or none when it holds more than `maxBytes`. A read error ends the
// reading early; the caller tells it by the device's own error state.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes);

} // namespace platform
