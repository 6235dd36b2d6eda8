#pragma once
// The pond's measures: where a point lies from another at a heading, the pet's sizes at a drawing
// level, and the levels at which each further body part appears (with the stage names the pet
// page shows for the same levels).
//
// Headings are in degrees, counter-clockwise from the positive x axis, on a screen whose y axis
// points down: calculatePoint turns them into screen offsets, so everything else can think in the
// usual mathematical sense.
#include <QPointF>
#include <QString>
#include <QtGlobal>

// The point `length` away from `from` in the direction `degrees`.
QPointF calculatePoint(QPointF from, double length, double degrees);

// The pet's lengths for one drawing level; all follow from the head radius R = 10 + level × 0.5.
struct TarroSizes {
    double R = 0;
    double eyeRadius = 0;              // 0.2 R
    double bodyLength = 0;             // 3.2 R
    double findFinsLength = 0;         // 0.9 R: head centre to a pelvic fin's root
    double finsLength = 0;             // 1.3 R
    double bigCircleRadius = 0;        // 0.7 R
    double middleCircleRadius = 0;     // 0.42 R
    double smallCircleRadius = 0;      // 0.168 R
    double findMiddleCircleLength = 0; // big circle radius × 1.6
    double findSmallCircleLength = 0;  // middle circle radius × 3.1
    double findTriangleLength = 0;     // middle circle radius × 2.7

    // Levels run from 1 to 100; one outside (a stale preference, a server's slip) is drawn at the
    // nearest of them, so the pet never grows past the largest size the pond is made for.
    static constexpr qint64 kLeastLevel = 1;
    static constexpr qint64 kGreatestLevel = 100;
    static TarroSizes forLevel(qint64 drawingLevel);
    // The least coordinate of the body's middle on either axis (4.19 R), so the whole pet stays
    // inside the pond's top and left edges; also where the pet starts.
    double leastMiddle() const { return 4.19 * R; }
};

// The stage level from which each further body part is drawn, and the stage's name.
namespace TarroStage {
constexpr qint64 kMouth = 10;
constexpr qint64 kPelvicFins = 20;
constexpr qint64 kDorsalFin = 40;
constexpr qint64 kScales = 80;
constexpr qint64 kCrown = 100;
// 鱼苗 below 10, 幼鱼 10–19, 亚成鱼 20–39, 成鱼 40–79, 大鱼 80–99, 鱼王 from 100.
QString name(qint64 level);
} // namespace TarroStage
