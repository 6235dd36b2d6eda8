/*
 * Drains a device through a 64 KiB stack buffer into a byte array, giving up once the limit would
 * be passed.
 */
#include "platform/core/bounded_read.h"

namespace platform {

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes)
{
    QByteArray out;
    char chunk[64 * 1024];
    while (true) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n <= 0)
            return out;
        // Tested before appending: exactly maxBytes still passes, one byte more gives none.
        if (out.size() + n > maxBytes)
            return std::nullopt;
        out.append(chunk, qsizetype(n));
    }
}

} // namespace platform
