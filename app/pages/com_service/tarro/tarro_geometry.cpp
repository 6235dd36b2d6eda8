/*
 * Computes screen points from headings, the pet's lengths from its level, and the stage name from
 * the level thresholds.
 */
#include "app/pages/com_service/tarro/tarro_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

QPointF calculatePoint(QPointF from, double length, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // Subtracting the sine makes 90 degrees point up the screen: length 10 from (50, 50) gives
    // (50, 40).
    return {from.x() + length * std::cos(radians), from.y() - length * std::sin(radians)};
}

TarroSizes TarroSizes::forLevel(qint64 drawingLevel)
{
    TarroSizes s;
    // Level 0 counts as 1 and gives 10.5; level 250 counts as 100 and gives 60.
    s.R = 10 + double(std::clamp<qint64>(drawingLevel, kLeastLevel, kGreatestLevel)) * 0.5;
    s.eyeRadius = 0.2 * s.R;
    s.bodyLength = 3.2 * s.R;
    s.findFinsLength = 0.9 * s.R;
    s.finsLength = 1.3 * s.R;
    s.bigCircleRadius = 0.7 * s.R;
    s.middleCircleRadius = 0.42 * s.R;
    s.smallCircleRadius = 0.42 * 0.4 * s.R;
    s.findMiddleCircleLength = s.bigCircleRadius * 1.6;
    s.findSmallCircleLength = s.middleCircleRadius * 3.1;
    s.findTriangleLength = s.middleCircleRadius * 2.7;
    return s;
}

QString TarroStage::name(qint64 level)
{
    // Thresholds are tested in ascending order, so the first one above the level decides.
    if (level < kMouth)
        return u"鱼苗"_s;
    if (level < kPelvicFins)
        return u"幼鱼"_s;
    if (level < kDorsalFin)
        return u"亚成鱼"_s;
    if (level < kScales)
        return u"成鱼"_s;
    if (level < kCrown)
        return u"大鱼"_s;
    return u"鱼王"_s;
}
