#pragma once
// One picture of the pond. shapes() turns a frame into the pet's body parts, each a named path with
// its colour, in drawing order (later parts cover earlier ones); it is pure, so what the pet looks
// like at each stage is checked without drawing. paint() only draws those shapes, then the head
// picture and the speech text.
//
// Part names, in the order they are drawn: "ripple", "food" (one per pellet colour, its pellets
// as dots), "head",
// "leftEye", "rightEye", "leftPupil", "rightPupil", "mouth" (stage 10), "rightPelvicFin" and
// "leftPelvicFin" (stage 20), "trunk", "tailStalk", "tail", "body", "crown" (stage 100), "scales"
// (stage 80), "dorsalFin" (stage 40). A head picture replaces the head, eyes, pupils and mouth.
#include "app/pages/com_service/tarro/tarro_frame.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPixmap;

struct TarroShape {
    QString name;
    QPainterPath path;
    QColor color;
    // Drawn as an outline of this width; 0: filled.
    double outlineWidth = 0;
    // Besides the path: filled circles of dotRadius at these centres. Hundreds of small circles
    // in one path cost a fill over the whole area they spread across; as dots they are stamped
    // one by one from a picture of one circle.
    QList<QPointF> dots;
    double dotRadius = 0;
};

class TarroPainter {
public:
    static constexpr QRgb kPondColor = 0xFF97CBDA;
    static constexpr QRgb kHeadColor = 0xFFFFA500;
    static constexpr QRgb kBodyColor = 0xFFF45C47;
    static constexpr QRgb kMouthColor = 0xFFF44336;
    static constexpr QRgb kDorsalFinColor = 0xFFFFB947;
    static constexpr double kFoodRadius = 4;
    static constexpr double kRippleRadius = 60;
    static constexpr double kSpeechPixelSize = 14;

    static std::vector<TarroShape> shapes(const TarroFrame& frame);
    // The square (4 R a side, centred on the head) that a head picture fills.
    static QRectF headPictureSquare(const TarroFrame& frame);
    // The outline a head picture is cut to inside that square (corner radius 100).
    static QPainterPath headPictureClip(const QRectF& square);

    // Where a speech text of `size` stands: centred over the head, 3 R above it, and raised higher
    // where the pet's body (a tail swung up over the head) would cover it; below the pet when
    // that would leave the pond at the top.
    static QRectF speechRect(const TarroFrame& frame, const std::vector<TarroShape>& shapes, QSizeF size);

    // Draws the frame over what is there (the pond's water is the view's). `headPicture` is the
    // picture already fitted and cut to headPictureSquare at the painter's pixel ratio; drawn only
    // when the frame has one.
    static void paint(QPainter& painter, const TarroFrame& frame, const QPixmap* headPicture);
};
