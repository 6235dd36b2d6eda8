#pragma once
// How sharp a picture is: the mean and the largest difference of lightness between neighbouring
// pixels. A picture with readable text has many steep steps; a blurred one only gentle slopes.
#include <QImage>
#include <algorithm>
#include <cstdlib>

struct ImageEdges {
    double mean = 0;
    int max = 0;
};

inline ImageEdges imageEdges(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    ImageEdges e;
    qint64 sum = 0;
    qint64 n = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const uchar* below = image.constScanLine(y + 1);
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int d = std::max(std::abs(row[x] - row[x + 1]), std::abs(row[x] - below[x]));
            sum += d;
            e.max = std::max(e.max, d);
            ++n;
        }
    }
    e.mean = n ? double(sum) / double(n) : 0;
    return e;
}
