#pragma once
// How many pixels of a picture are not fully opaque: on a display that does not compose windows
// each of them shows black (or whatever lay there before).
#include <QImage>

inline int seeThroughPixels(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(row[x]) < 255;
    }
    return count;
}
