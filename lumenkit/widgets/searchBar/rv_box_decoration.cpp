/*
 * Paints a box from the bottom up and blends whole decorations or single shadows between two
 * states. An outer shadow is a blurred copy of the box outline; an inset shadow is a blurred ring
 * around a hole, clipped to the box so that only the part falling inside shows. Blending works
 * field by field, and an absent end is handled by scaling the present one. Nothing here keeps
 * state between calls.
 */
#include "lumenkit/widgets/searchBar/rv_box_decoration.h"

#include "lumenkit/utils/rv_blur.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace rv_box_decoration_detail {

// t isn't clamped, so values outside 0 to 1 run past the ends.
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

QColor mixColor(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                            float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
}

// Colour from nothing: a missing end is the other colour fully transparent.
std::optional<QColor> mixOptional(const std::optional<QColor>& a, const std::optional<QColor>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    QColor from = a.value_or(QColor(0, 0, 0, 0));
    QColor to = b.value_or(QColor(0, 0, 0, 0));
    // Only the alpha changes this way: red appearing from nothing is still pure red at t = 0.5,
    // with half its alpha, where a blend from transparent black would darken it.
    if (!a) {
        from = *b;
        from.setAlpha(0);
    }
    if (!b) {
        to = *a;
        to.setAlpha(0);
    }
    return mixColor(from, to, t);
}

QString number(double v)
{
    return QString::number(v, 'f', 1);
}

QRectF unionRects(const QRectF& a, const QRectF& b)
{
    // An empty rectangle must not stretch the result; united by itself ignores only a null one.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.united(b);
}

QPainterPath boxPath(const QRectF& r, RvBoxShape shape, double radius)
{
    QPainterPath path;
    if (shape == RvBoxShape::circle) {
        // The shorter side is the diameter and the radius is ignored: a 60 × 40 box gets a centred
        // circle 40 across.
        const double d = std::min(r.width(), r.height());
        path.addEllipse(r.center(), d / 2, d / 2);
    } else if (radius > 0) {
        path.addRoundedRect(r, radius, radius);
    } else {
        path.addRect(r);
    }
    return path;
}

} // namespace rv_box_decoration_detail

double RvBoxShadow::blurSigma() const
{
    return RvBlur::sigmaForRadius(blurRadius);
}

RvBoxShadow RvBoxShadow::scale(double factor) const
{
    // Offset, blur and spread shrink together, while the colour keeps its full alpha.
    return RvBoxShadow{color, offset * factor, blurRadius * factor, spreadRadius * factor, true};
}

std::optional<RvBoxShadow> RvBoxShadow::lerp(const std::optional<RvBoxShadow>& a, const std::optional<RvBoxShadow>& b,
                                             double t)
{
    using namespace rv_box_decoration_detail;
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return b->scale(t);
    if (!b)
        return a->scale(1 - t);
    return RvBoxShadow{mixColor(a->color, b->color, t), a->offset + (b->offset - a->offset) * t,
                       mix(a->blurRadius, b->blurRadius, t), mix(a->spreadRadius, b->spreadRadius, t), true};
}

QList<RvBoxShadow> RvBoxShadow::lerpList(const QList<RvBoxShadow>& a, const QList<RvBoxShadow>& b, double t)
{
    QList<RvBoxShadow> result;
    const qsizetype common = std::min(a.size(), b.size());
    // Shadows pair up by index, and the surplus of the longer list is scaled. With three in a, one
    // in b and t = 0.25, the first pair is blended and the other two of a shrink to 0.75. Both
    // ends are given here, so the result of lerp is never empty.
    for (qsizetype i = 0; i < common; ++i)
        result.append(*lerp(a.at(i), b.at(i), t));
    for (qsizetype i = common; i < a.size(); ++i)
        result.append(a.at(i).scale(1 - t));
    for (qsizetype i = common; i < b.size(); ++i)
        result.append(b.at(i).scale(t));
    return result;
}

QString RvBoxShadow::toString() const
{
    using rv_box_decoration_detail::number;
    return QStringLiteral("RvBoxShadow(%1, Offset(%2, %3), %4, %5), BlurStyle.normal, %6)")
        .arg(color.name(QColor::HexArgb), number(offset.x()), number(offset.y()), number(blurRadius),
             number(spreadRadius), inset ? QStringLiteral("true") : QStringLiteral("false"));
}

bool RvBoxShadow::operator==(const RvBoxShadow& other) const
{
    return color == other.color && offset == other.offset && blurRadius == other.blurRadius &&
           spreadRadius == other.spreadRadius;
}

size_t qHash(const RvBoxShadow& shadow, size_t seed)
{
    return qHashMulti(seed, shadow.color.rgba(), shadow.offset.x(), shadow.offset.y(), shadow.blurRadius,
                      shadow.spreadRadius, shadow.inset);
}

void RvBoxDecoration::paint(QPainter& painter, const QRectF& r) const
{
    using namespace rv_box_decoration_detail;
    // Restored at the end so that the caller's painter keeps its own render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const RvBoxShadow& s : shadows) {
        if (s.inset)
            continue;
        // Spread widens the outline on every side: a 100 × 40 box with spread 2 casts a 104 × 44
        // shadow before the blur.
        const QRectF shadowRect = r.translated(s.offset).adjusted(-s.spreadRadius, -s.spreadRadius, s.spreadRadius, s.spreadRadius);
        RvBlur::paintBlurredShape(painter, boxPath(shadowRect, shape, borderRadius), s.color, s.blurSigma());
    }
    if (color)
        painter.fillPath(boxPath(r, shape, borderRadius), *color);
    for (const RvBoxShadow& s : shadows) {
        if (!s.inset)
            continue;
        // The box's outline: a circle without a radius rounds every corner by the longer side.
        const double radius = shape == RvBoxShape::circle && borderRadius <= 0 ? std::max(r.width(), r.height()) : borderRadius;
        QPainterPath box;
        if (radius > 0)
            box.addRoundedRect(r, std::min(radius, r.width() / 2), std::min(radius, r.height() / 2));
        else
            box.addRect(r);
        // Here spread narrows the hole and so thickens the shadow: a 100 × 40 box with spread 5
        // leaves a 90 × 30 hole. From spread 20 on no hole remains, and the shadow colour covers
        // the whole box without a blur.
        const QRectF hole = r.adjusted(s.spreadRadius, s.spreadRadius, -s.spreadRadius, -s.spreadRadius);
        if (hole.left() >= hole.right() || hole.top() >= hole.bottom()) {
            painter.fillPath(box, s.color);
            continue;
        }
        painter.save();
        // Intersecting respects a clip the caller has already set.
        painter.setClipPath(box, Qt::IntersectClip);
        // The ring's outer edge is blurred too, so it is pushed out by the blur radius to keep
        // that soft edge away from the box.
        QRectF outer = r.adjusted(-s.blurRadius, -s.blurRadius, s.blurRadius, s.blurRadius);
        // A negative spread makes the hole larger than the box, so the outer edge moves out by as
        // much again: blur 4 and spread -5 put the edge 9 outside the box and the hole 5.
        if (s.spreadRadius < 0) {
            const double grow = std::abs(s.spreadRadius);
            outer.adjust(-grow, -grow, grow, grow);
        }
        // The hole moves with the offset; covering both positions keeps the ring around it
        // whichever way it goes.
        outer = unionRects(outer, outer.translated(s.offset));
        QPainterPath ring;
        // Odd-even filling leaves the inner outline empty; a winding fill could paint over it.
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(outer);
        const QRectF shiftedHole = hole.translated(s.offset);
        if (radius > 0)
            ring.addRoundedRect(shiftedHole, std::min(radius, shiftedHole.width() / 2), std::min(radius, shiftedHole.height() / 2));
        else
            ring.addRect(shiftedHole);
        RvBlur::paintBlurredShape(painter, ring, s.color, s.blurSigma());
        painter.restore();
    }
    if (borderColor && borderWidth > 0) {
        // The pen straddles its path, so the path moves in by half the width to keep the border
        // inside the box: width 2 and radius 4 stroke a path inset by 1 with radius 3.
        const double half = borderWidth / 2;
        painter.strokePath(boxPath(r.adjusted(half, half, -half, -half), shape, std::max(0.0, borderRadius - half)),
                           QPen(*borderColor, borderWidth));
    }
    painter.restore();
}

RvBoxDecoration RvBoxDecoration::lerp(const RvBoxDecoration& a, const RvBoxDecoration& b, double t)
{
    using namespace rv_box_decoration_detail;
    // The ends come back unchanged; blending would turn a fill missing at that end into a
    // transparent colour instead of none.
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    RvBoxDecoration d;
    d.color = mixOptional(a.color, b.color, t);
    d.borderColor = mixOptional(a.borderColor, b.borderColor, t);
    d.borderWidth = mix(a.borderWidth, b.borderWidth, t);
    d.borderRadius = mix(a.borderRadius, b.borderRadius, t);
    d.shadows = RvBoxShadow::lerpList(a.shadows, b.shadows, t);
    // Shapes can't be blended, so b's shape takes over at t = 0.5.
    d.shape = t < 0.5 ? a.shape : b.shape;
    return d;
}

RvBoxDecoration RvBoxDecoration::scale(double factor) const
{
    using namespace rv_box_decoration_detail;
    RvBoxDecoration d;
    // Fill and border fade while the sizes shrink: at factor 0.5 an opaque fill becomes half
    // transparent and radius 8 becomes 4.
    d.color = mixOptional(std::nullopt, color, factor);
    d.borderColor = mixOptional(std::nullopt, borderColor, factor);
    d.borderWidth = borderWidth * factor;
    d.borderRadius = borderRadius * factor;
    d.shadows = RvBoxShadow::lerpList({}, shadows, factor);
    d.shape = shape;
    return d;
}

RvBoxDecoration RvBoxDecoration::lerpTo(const std::optional<RvBoxDecoration>& b, double t) const
{
    // Going to nothing keeps the remaining share: at t = 0.25 the decoration is scaled by 0.75.
    return b ? lerp(*this, *b, t) : scale(1 - t);
}

RvBoxDecoration RvBoxDecoration::lerpFrom(const std::optional<RvBoxDecoration>& a, double t) const
{
    return a ? lerp(*a, *this, t) : scale(t);
}
