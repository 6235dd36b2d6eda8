/*
 * Splits a widget's height into strips that avoid text lines and saves each strip as a PNG file.
 * cuts() works on plain numbers in logical pixels, partPath() names the files, and write() joins
 * the two: it converts the device pixel limit, then renders, encodes and stores strip after strip.
 * The widget must already be laid out, and the lines must come from that same layout.
 */
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_parts.h"

#include "lumenkit/utils/file_util.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace long_pic_parts {

// With height 250, maxHeight 100 and lines [90, 110) and [180, 200), the first limit 100 moves up
// to 90, the next limit 190 moves up to 180, and the last 70 fit: 0, 90, 180, 250.
QList<int> cuts(int height, int maxHeight, QList<std::pair<int, int>> lines)
{
    // At least 1, or the cut could never pass start and the loop would not end.
    maxHeight = std::max(1, maxHeight);
    std::sort(lines.begin(), lines.end());
    QList<int> out{0};
    int start = 0;
    while (height - start > maxHeight) {
        const int limit = start + maxHeight;
        int cut = limit;
        // Move the cut up to the top of any line it runs through, as often as lines overlap.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [top, bottom] : std::as_const(lines)) {
                // Both comparisons are strict, so a cut on a line's edge stands. Moving up may
                // enter an earlier line: with [70, 85) and [80, 105) a cut at 100 goes to 80, then
                // on the next pass to 70.
                if (top < cut && cut < bottom) {
                    cut = top;
                    moved = true;
                }
            }
        }
        if (cut <= start)
            cut = limit; // a line higher than a part: cut where the part ends
        out.append(cut);
        start = cut;
    }
    // The closing bound never lies before the last cut; a height of 0 gives 0, 0.
    out.append(std::max(height, start));
    return out;
}

QString partPath(const QString& path, int index)
{
    if (index == 0)
        return path;
    // Only the last suffix is split off: index 1 turns "a.b.png" into "a.b_2.png", and "a" into
    // "a_2".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString name = info.completeBaseName() + QLatin1Char('_') + QString::number(index + 1) +
                         (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return info.dir().filePath(name);
}

platform::Result<QStringList> write(QWidget* widget, const QList<std::pair<int, int>>& lines, const QString& path,
                                    int maxPixels)
{
    const double ratio = widget->devicePixelRatioF();
    // Rounded down so that the rounding up of the image size below stays within the limit: 8192 at
    // ratio 1.5 gives 5461 logical pixels, which become 8191.5 and then 8192.
    const int maxHeight = std::max(1, int(std::floor(maxPixels / ratio)));
    const QList<int> bounds = cuts(widget->height(), maxHeight, lines);
    QStringList written;
    const auto undo = [&written] {
        for (const QString& file : std::as_const(written))
            QFile::remove(file);
    };
    for (int i = 0; i + 1 < bounds.size(); ++i) {
        const QRect part(0, bounds.at(i), widget->width(), bounds.at(i + 1) - bounds.at(i));
        // Declared outside the inner block, so the encoded bytes outlive the image, whose pixels
        // are freed before the file is written.
        QByteArray bytes;
        {
            QImage image(QSize(int(std::ceil(part.width() * ratio)), int(std::ceil(part.height() * ratio))),
                         QImage::Format_ARGB32_Premultiplied);
            if (image.isNull()) {
                undo();
                return platform::Error{QStringLiteral("no memory for a part of the picture")};
            }
            // Set before painting, so the painter works in logical pixels like the part rectangle.
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The top left corner of the region lands at (0, 0) of the image, so each strip starts
            // at the image's top.
            widget->render(&painter, QPoint(0, 0), QRegion(part));
            painter.end();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG")) {
                undo();
                return platform::Error{QStringLiteral("the picture could not be encoded")};
            }
        }
        const QString target = partPath(path, i);
        const platform::Status status = FileUtil::writeFileAtomically(target, bytes);
        if (!status.ok()) {
            undo();
            return platform::Error{status.error()};
        }
        // Listed only after a successful write, so undo() removes the files this call finished and
        // no others.
        written.append(target);
    }
    return written;
}

} // namespace long_pic_parts
