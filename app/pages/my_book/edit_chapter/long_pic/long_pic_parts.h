#pragma once
// Writing a tall picture of a widget in parts: a picture higher than a PNG reader or the memory
// comfortably bears is cut into parts no higher than a given number of device pixels, each cut
// between two text lines, and the parts are rendered and written one after another, so one part
// at a time is in memory. "name.png" is the first part, "name_2.png", "name_3.png" … the next.
// Each part is written atomically; when one fails, the parts already written are removed again.
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace long_pic_parts {

// The device pixels a part may be high.
constexpr int kMaxPartPixels = 8192;

// The part boundaries of a picture `height` high (logical pixels): 0, the cuts, then `height`.
// No part is higher than `maxHeight`; a cut never runs through a line [top, bottom) unless the
// line alone is higher than a part.
QList<int> cuts(int height, int maxHeight, QList<std::pair<int, int>> lines);

// The path of part `index` (0 first).
QString partPath(const QString& path, int index);

// Renders `widget` at its device pixel ratio into parts of at most `maxPixels` device pixels high
// and writes them; `lines` are its text lines in its own coordinates. The written paths.
platform::Result<QStringList> write(QWidget* widget, const QList<std::pair<int, int>>& lines, const QString& path,
                                   int maxPixels = kMaxPartPixels);

} // namespace long_pic_parts
