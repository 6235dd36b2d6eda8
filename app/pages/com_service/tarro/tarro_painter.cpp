/*
 * Builds the pet from circles, polygons and curves placed relative to the head's position and
 * heading, then draws them. paint() calls shapes() once and uses the list twice: for drawing, and
 * in speechRect() to keep the text clear of the body. The helpers in the unnamed namespace each
 * make one part in pond coordinates, so the painter needs no transform. What outlives a call is
 * the cache of pellet pictures in dotPicture(). A frame without a head gives no shapes and draws
 * nothing.
 */
#include "app/pages/com_service/tarro/tarro_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A shape built around the origin, turned to the heading and set at the anchor.
QPointF placed(QPointF local, QPointF anchor, double heading)
{
    // Local +y ends up along the heading and -y behind it: at heading 0, rho is -90 and (0, 1)
    // lands one unit to the right of the anchor. Screen y grows downwards, so a growing heading
    // turns counter-clockwise on screen.
    const double rho = radians(-(heading + 90));
    const double c = std::cos(rho);
    const double s = std::sin(rho);
    return {anchor.x() + local.x() * c - local.y() * s, anchor.y() + local.x() * s + local.y() * c};
}

QPainterPath polygonThrough(const QList<QPointF>& points)
{
    QPainterPath path;
    // The list must hold at least one point, since first() has no meaning on an empty one.
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

// The half-ellipse of the mouth, open by `t` (0 to 1) of its widest.
QPainterPath mouthPath(const TarroFrame& f, double t)
{
    const double r = f.sizes.R;
    // The floor of 1 keeps a thin mouth visible when t is 0. With R = 40 and t = 0.5 the opening
    // is 4, so the curve bulges 2 forward over a width of 25.
    const double opening = std::max(r / 5 * t, 1.0);
    QList<QPointF> points;
    points.reserve(31);
    for (int i = 0; i <= 30; ++i) {
        const double theta = kPi * i / 30;
        points.append(placed({5 * r / 16 * std::cos(theta), opening / 2 * std::sin(theta)}, f.mouth, f.heading));
    }
    return polygonThrough(points);
}

QPainterPath dorsalFinPath(const TarroFrame& f)
{
    const TarroSizes& s = f.sizes;
    const QPointF anchor = calculatePoint(*f.head, s.bodyLength / 4, f.heading - 180);
    const double width = 1.5 * s.eyeRadius;
    const double height = 6 * s.eyeRadius;
    const double offset = 0.75 * s.eyeRadius;
    QList<QPointF> points;
    points.reserve(23);
    // A sine bump pointing backwards, since its y values are negative. With an eye radius of 4 it
    // is 6 wide, starts 3 behind the anchor and peaks 27 behind it at i = 10.
    for (int i = 0; i <= 20; ++i)
        points.append(placed({double(i) / 20 * width - width / 2, -std::sin(kPi * i / 20) * height - offset}, anchor,
                             f.heading));
    // These two points close the base; they coincide with the ends of the curve, where the sine is
    // 0.
    points.append(placed({width / 2, -offset}, anchor, f.heading));
    points.append(placed({-width / 2, -offset}, anchor, f.heading));
    return polygonThrough(points);
}

// A pelvic fin from its root, bending to the right (towards heading − 110) or the left.
QPainterPath finPath(const TarroFrame& f, QPointF root, bool right)
{
    const double a = f.heading;
    const QPointF end = calculatePoint(root, f.sizes.finsLength, a - 180);
    // The control point lies further out than the fin's end and only pulls the curve sideways; the
    // straight edge from end back to root closes the shape.
    const QPointF control = calculatePoint(root, f.sizes.finsLength * 1.8, right ? a - 110 : a + 110);
    QPainterPath path;
    path.moveTo(root);
    path.quadTo(control, end);
    path.closeSubpath();
    return path;
}

struct Segment {
    QPainterPath path;
    QPointF end;
};

// A joint of the body: a circle at each end (the first one only when asked) joined by the band
// between their sides, swung by `swing` degrees off the heading.
Segment segment(const TarroFrame& f, QPointF from, double bigRadius, double smallRadius, double length, double swing,
                bool drawBig)
{
    const double as = f.heading + swing;
    // The joint extends backwards from its start, so a swing of 0 lays it straight behind the
    // heading.
    const QPointF to = calculatePoint(from, length, as - 180);
    Segment result{{}, to};
    // The circles overlap the band; the default odd-even rule would leave holes where they do.
    result.path.setFillRule(Qt::WindingFill);
    if (drawBig)
        result.path.addEllipse(from, bigRadius, bigRadius);
    result.path.addEllipse(to, smallRadius, smallRadius);
    result.path.addPath(polygonThrough({calculatePoint(from, bigRadius, as + 90), calculatePoint(from, bigRadius, as - 90),
                                        calculatePoint(to, smallRadius, as - 90),
                                        calculatePoint(to, smallRadius, as + 90)}));
    return result;
}

QPainterPath scalesPath(const TarroFrame& f)
{
    const double rho = -f.heading;
    const double d = 2 * f.sizes.bigCircleRadius;
    const QPointF along(std::cos(radians(rho)), std::sin(radians(rho)));
    const QPointF across(std::cos(radians(rho + 90)), std::sin(radians(rho + 90)));
    const QRectF square(-0.2 * d, -0.2 * d, 0.4 * d, 0.4 * d);
    QPainterPath all;
    for (int i = 0; i <= 5; ++i) {
        const double side = i % 2 == 0 ? 1 : -1;
        // The six arcs sit from 0.25 to 0.75 of the body length behind the head, 0.1 apart, on
        // alternating sides.
        const double f0 = (0.25 + i / 5.0 * 0.5) * f.sizes.bodyLength;
        // With a big circle radius of 20 the centre lies 20 off the middle line and the arc's
        // radius is 8. The half chosen below bows inwards, so the arc comes within 12 of that
        // line.
        const QPointF centre = *f.head - f0 * along + d / 2 * side * across;
        // Upper half for one side, lower half for the other, in the turned frame; Qt's angles
        // run the other way round from the screen-clockwise ones the pattern is described in.
        const double start = side > 0 ? 180 : 0;
        QPainterPath arc;
        // Starts the subpath on the arc itself; arcTo alone would first draw a line from the
        // origin to it.
        arc.arcMoveTo(square, -start);
        arc.arcTo(square, -start, -180);
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(rho);
        all.addPath(turn.map(arc));
    }
    return all;
}

// One filled circle, antialiased, with a pixel of room around it; made once for each colour,
// radius and pixel ratio (the pellets have three colours and one radius).
const QImage& dotPicture(const QColor& color, double radius, double ratio)
{
    // Entries stay for the life of the program, so the keys should remain few. The returned
    // reference points into the hash, and a later call that inserts may move it: use it before
    // asking for another dot.
    static QHash<QString, QImage> made;
    const QString key = color.name(QColor::HexArgb) + u'|' + QString::number(radius) + u'|' + QString::number(ratio);
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // Radius 4 gives a side of 10 logical pixels, which is 15 real ones at ratio 1.5.
    const double side = 2 * (radius + 1);
    QImage dot(QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))), QImage::Format_ARGB32_Premultiplied);
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(circle({radius + 1, radius + 1}, radius), color);
    }
    return *made.insert(key, dot);
}

} // namespace

std::vector<TarroShape> TarroPainter::shapes(const TarroFrame& f)
{
    std::vector<TarroShape> out;
    if (!f.head)
        return out;
    const QPointF h = *f.head;
    const TarroSizes& s = f.sizes;
    const double a = f.heading;
    const double v = f.wriggle;
    // Drives the tail's swing: at a wriggle of 60 the sine is 1, the stalk swings 30 degrees and
    // the tail is at its widest. The trunk uses the cosine, so it runs a quarter cycle apart and
    // is straight at that moment.
    const double w1 = std::sin(radians(1.5 * v));
    const QColor head = QColor::fromRgba(kHeadColor);
    const QColor body = QColor::fromRgba(kBodyColor);
    out.reserve(24);

    // The ring fades as it grows: ripple 0.5 gives alpha 50 and radius 30. Close to 1 the alpha
    // truncates to 0 and the ring is left out.
    const int rippleAlpha = int(100 * (1 - f.ripple));
    if (f.ripple > 0 && rippleAlpha > 0) {
        QColor grey(0x9E, 0x9E, 0x9E, rippleAlpha);
        out.push_back({u"ripple"_s, circle(f.target, kRippleRadius * f.ripple), grey, 2});
    }

    // One shape per pellet colour, its pellets as dots.
    std::vector<TarroShape> foods;
    for (const TarroFood& food : f.foods) {
        auto same = std::find_if(foods.begin(), foods.end(),
                                 [&food](const TarroShape& shape) { return shape.color == food.color; });
        if (same == foods.end()) {
            foods.push_back(TarroShape{u"food"_s, {}, food.color, 0, {}, kFoodRadius});
            // push_back may move the vector's storage, so the iterator is taken anew.
            same = foods.end() - 1;
        }
        same->dots.append(QPointF(food.x, food.y));
    }
    out.insert(out.end(), foods.begin(), foods.end());

    // With a head image these parts are left out, and paint() puts the picture in their place
    // after all other shapes.
    if (!f.hasHeadImage) {
        out.push_back({u"head"_s, circle(h, s.R), head, 0});
        out.push_back({u"leftEye"_s, circle(f.leftEye, s.eyeRadius), Qt::white, 0});
        out.push_back({u"rightEye"_s, circle(f.rightEye, s.eyeRadius), Qt::white, 0});
        out.push_back({u"leftPupil"_s, circle(f.leftEye, s.eyeRadius / 2), Qt::black, 0});
        out.push_back({u"rightPupil"_s, circle(f.rightEye, s.eyeRadius / 2), Qt::black, 0});
        if (f.stage >= TarroStage::kMouth)
            out.push_back({u"mouth"_s, mouthPath(f, v / 720), QColor::fromRgba(kMouthColor), 0});
    }
    if (f.stage >= TarroStage::kPelvicFins) {
        out.push_back({u"rightPelvicFin"_s, finPath(f, calculatePoint(h, s.findFinsLength, a - 100), true), head, 0});
        out.push_back({u"leftPelvicFin"_s, finPath(f, calculatePoint(h, s.findFinsLength, a + 100), false), head, 0});
    }

    const QPointF b = calculatePoint(h, s.bodyLength, a - 180);
    const Segment trunk = segment(f, b, s.bigCircleRadius, s.middleCircleRadius, s.findMiddleCircleLength,
                                  15 * std::cos(radians(1.5 * v)), true);
    out.push_back({u"trunk"_s, trunk.path, body, 0});
    // Starts at the trunk's end, where the trunk has already drawn the shared circle. Drawing it
    // again would cover it with the head colour.
    const Segment stalk = segment(f, trunk.end, s.middleCircleRadius, s.smallCircleRadius, s.findSmallCircleLength,
                                  w1 * 30, false);
    out.push_back({u"tailStalk"_s, stalk.path, head, 0});

    const double tailHeading = a + w1 * 30;
    // The absolute value keeps the width positive on both halves of the swing. At a wriggle of 0
    // the tail narrows to a line.
    const double halfWidth = std::abs(w1 * s.bigCircleRadius);
    const QPointF tip = calculatePoint(trunk.end, s.findTriangleLength, tailHeading + 180);
    out.push_back({u"tail"_s,
                   polygonThrough({trunk.end, calculatePoint(tip, halfWidth, tailHeading + 90),
                                   calculatePoint(tip, halfWidth, tailHeading - 90)}),
                   head, 0});

    // Runs from one side of the head to the other, curves back to the big circle's side, crosses
    // it and curves forward again. It comes after the trunk and fins so that it covers where they
    // join.
    QPainterPath outline;
    outline.moveTo(calculatePoint(h, s.R, a + 90));
    outline.lineTo(calculatePoint(h, s.R, a - 90));
    outline.quadTo(calculatePoint(h, s.bodyLength * 0.56, a - 130), calculatePoint(b, s.bigCircleRadius, a - 90));
    outline.lineTo(calculatePoint(b, s.bigCircleRadius, a + 90));
    outline.quadTo(calculatePoint(h, s.bodyLength * 0.56, a + 130), calculatePoint(h, s.R, a + 90));
    outline.closeSubpath();
    out.push_back({u"body"_s, outline, body, 0});

    if (f.stage >= TarroStage::kCrown)
        out.push_back({u"crown"_s, circle(calculatePoint(h, s.R / 3, a), s.R / 4), body, 0});
    if (f.stage >= TarroStage::kScales)
        out.push_back({u"scales"_s, scalesPath(f), QColor(255, 255, 255, 153), 2});
    if (f.stage >= TarroStage::kDorsalFin)
        out.push_back({u"dorsalFin"_s, dorsalFinPath(f), QColor::fromRgba(kDorsalFinColor), 0});
    return out;
}

QRectF TarroPainter::headPictureSquare(const TarroFrame& f)
{
    const double side = 4 * f.sizes.R;
    const QPointF h = f.head.value_or(QPointF());
    return {h.x() - side / 2, h.y() - side / 2, side, side};
}

QPainterPath TarroPainter::headPictureClip(const QRectF& square)
{
    QPainterPath clip;
    // Qt limits a corner radius to half the side, so a square of 200 or less is cut to a circle.
    clip.addRoundedRect(square, 100, 100);
    return clip;
}

QRectF TarroPainter::speechRect(const TarroFrame& frame, const std::vector<TarroShape>& shapes, QSizeF size)
{
    constexpr double kGap = 4;
    // The head must be set; paint() returns early without one. For a head at (100, 100), R = 10
    // and a text of 40 by 16, the text spans x 80 to 120 and y 70 to 86.
    QRectF text(*frame.head - QPointF(size.width() / 2, 3 * frame.sizes.R), size);
    // The parts of the pet under the text's width: the text stands clear of all of them.
    QRectF pet;
    for (const TarroShape& shape : shapes) {
        if (shape.name == u"ripple"_s || shape.name == u"food"_s || shape.path.isEmpty())
            continue;
        const QRectF bounds = shape.path.boundingRect();
        if (bounds.right() >= text.left() && bounds.left() <= text.right())
            pet = pet.united(bounds);
    }
    // A null rectangle means that no part of the pet lies in the text's columns.
    if (pet.isNull() || !text.intersects(pet))
        return text;
    // With the pet's top at 60 the text's bottom moves to 56. With the top at 10, a text 16 high
    // would start at -10, so it goes below the pet instead.
    text.moveBottom(pet.top() - kGap);
    if (text.top() < 0)
        text.moveTop(pet.bottom() + kGap);
    return text;
}

void TarroPainter::paint(QPainter& painter, const TarroFrame& frame, const QPixmap* headPicture)
{
    if (!frame.head)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const std::vector<TarroShape> parts = shapes(frame);
    for (const TarroShape& shape : parts) {
        if (!shape.dots.isEmpty()) {
            const QImage& dot = dotPicture(shape.color, shape.dotRadius, ratio);
            // The dot's picture has one pixel of room around the circle, so its corner lies radius
            // + 1 from the centre.
            const double reach = shape.dotRadius + 1;
            for (const QPointF& centre : shape.dots)
                painter.drawImage(centre - QPointF(reach, reach), dot);
        }
        if (shape.path.isEmpty())
            continue;
        if (shape.outlineWidth > 0)
            painter.strokePath(shape.path, QPen(shape.color, shape.outlineWidth));
        else
            painter.fillPath(shape.path, shape.color);
    }
    if (frame.hasHeadImage && headPicture && !headPicture->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target is in logical pixels and the source in the pixmap's own pixels, so the
        // pixmap's pixel ratio does not change the size drawn.
        painter.drawPixmap(headPictureSquare(frame), *headPicture, QRectF(headPicture->rect()));
    }
    if (!frame.speech.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(int(kSpeechPixelSize));
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Measured with the font just set on the painter, so that the rectangle matches the text
        // drawn.
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(frame.speech), metrics.height());
        painter.drawText(speechRect(frame, parts, size), Qt::AlignCenter | Qt::TextSingleLine, frame.speech);
    }
    painter.restore();
}
