/*
 * Draws the library's pictures with painter calls instead of loading image files. A table maps
 * each asset name to a function that paints into a given rectangle, and several entries share the
 * helpers for ticks, triangles, chevrons, signs and stepper buttons. pixmap looks the name up,
 * prepares a transparent pixmap at the wanted pixel ratio, runs the function in logical
 * coordinates and then applies the tint, if there is one. Shapes are mostly placed by fractions of
 * the rectangle, while many strokes have a minimum width so that they stay visible at small sizes.
 */
#include "lumenkit/utils/rv_library_assets.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>
#include <map>

namespace rv_library_assets {

using Painter = std::function<void(QPainter&, const QRectF&)>;

// Draws an open tick whose three points are fixed fractions of the rectangle: in a 100 by 100
// square it runs from (26, 52) through (44, 70) to (76, 34). The pen and the empty brush stay set
// on the painter, so a caller that draws on must set its own.
void drawCheck(QPainter& p, const QRectF& r, const QColor& colour, double width)
{
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.26, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.70);
    tick.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.34);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// A small filled triangle in the middle of the square, pointing the given way.
void drawTriangle(QPainter& p, const QRectF& r, Qt::ArrowType direction)
{
    const QPointF c = r.center();
    // Half the base of the triangle: in a square of 16 it is 3.52, so the base is 7.04 long. The
    // tip lies 0.7 of it past the centre and the base 0.6 of it before.
    const double a = r.width() * 0.22;
    QPolygonF t;
    // Any direction other than down gives the triangle pointing right.
    if (direction == Qt::DownArrow)
        t << QPointF(c.x() - a, c.y() - a * 0.6) << QPointF(c.x() + a, c.y() - a * 0.6) << QPointF(c.x(), c.y() + a * 0.7);
    else
        t << QPointF(c.x() - a * 0.6, c.y() - a) << QPointF(c.x() - a * 0.6, c.y() + a) << QPointF(c.x() + a * 0.7, c.y());
    p.setPen(Qt::NoPen);
    // QColor built from a QRgb value ignores the alpha byte, so the colour is opaque whatever the
    // top two digits say.
    p.setBrush(QColor(0xFF8C8C8C));
    p.drawPolygon(t);
}

// An open chevron (two strokes) in the middle of the square, pointing the given way.
void drawChevron(QPainter& p, const QRectF& r, Qt::ArrowType direction)
{
    const QPointF c = r.center();
    // The arms reach 1.4 times this to the sides and 0.7 times along the pointing direction, so
    // each stroke runs at 45 degrees: in a square of 100, the down chevron goes from (22, 36)
    // through (50, 64) to (78, 36).
    const double a = r.width() * 0.2;
    QPolygonF line;
    switch (direction) {
    case Qt::DownArrow:
        line << QPointF(c.x() - a * 1.4, c.y() - a * 0.7) << QPointF(c.x(), c.y() + a * 0.7) << QPointF(c.x() + a * 1.4, c.y() - a * 0.7);
        break;
    case Qt::UpArrow:
        line << QPointF(c.x() - a * 1.4, c.y() + a * 0.7) << QPointF(c.x(), c.y() - a * 0.7) << QPointF(c.x() + a * 1.4, c.y() + a * 0.7);
        break;
    // Right is the fallback, so a left arrow would be drawn pointing right as well.
    default:
        line << QPointF(c.x() - a * 0.7, c.y() - a * 1.4) << QPointF(c.x() + a * 0.7, c.y()) << QPointF(c.x() - a * 0.7, c.y() + a * 1.4);
    }
    // The stroke grows with the picture but does not go below 1.2: a width of 24 gives 2, and
    // widths under 14.4 all give 1.2.
    p.setPen(QPen(QColor(0xFF8C8C8C), std::max(1.2, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
}

// A minus, or a plus, across the rectangle.
void drawSign(QPainter& p, const QRectF& r, const QColor& colour, double width, bool plus)
{
    // Round caps reach half the pen width past the ends, so the sign comes out slightly larger
    // than the rectangle.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    if (plus)
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

// A thin chevron pointing right, or down.
void drawChevron(QPainter& p, const QRectF& r, const QColor& colour, bool down)
{
    // This overload is chosen by its colour argument. In a square of 100 the right chevron runs
    // (38, 25), (63, 50), (38, 75), and the down one has the two coordinates swapped.
    QPainterPath path;
    if (down) {
        path.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.38);
        path.lineTo(r.center().x(), r.top() + r.height() * 0.63);
        path.lineTo(r.right() - r.width() * 0.25, r.top() + r.height() * 0.38);
    } else {
        path.moveTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.25);
        path.lineTo(r.left() + r.width() * 0.63, r.center().y());
        path.lineTo(r.left() + r.width() * 0.38, r.bottom() - r.height() * 0.25);
    }
    p.setPen(QPen(colour, std::max(1.2, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A stepper button: a light rounded box with a minus or a plus in its middle.
void drawStepperButton(QPainter& p, const QRectF& r, const QColor& colour, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFF5F5F5));
    // The corner radius is 2 logical units at every size and does not scale with the button.
    p.drawRoundedRect(r, 2, 2);
    // Taking the shorter side keeps the sign square in a wide button: 40 by 20 gives a side of
    // 8.4.
    const double side = std::min(r.width(), r.height()) * 0.42;
    const QRectF sign(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    drawSign(p, sign, colour, std::max(1.2, r.height() / 16), plus);
}

// The table is built on the first call and shared from then on by contains and pixmap. A key is
// the full asset path and must match exactly, including case. An entry gets a painter in logical
// coordinates and has to set the pen and brush it needs itself.
const std::map<QString, Painter>& painters()
{
    static const std::map<QString, Painter> table = {
        {QStringLiteral("assets/images/common/ic_chengong.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF52C41A));
             p.drawEllipse(r);
             // Drawn after the disc, which would otherwise cover the tick.
             drawCheck(p, r, Qt::white, r.width() / 10);
         }},
        {QStringLiteral("assets/images/common/ic_guanbi.png"),
         [](QPainter& p, const QRectF& r) {
             // An inset of 0.32 on each side leaves the middle 36 percent: in a square of 100, the
             // cross spans 32 to 68.
             const QRectF cross = r.adjusted(r.width() * 0.32, r.height() * 0.32, -r.width() * 0.32, -r.height() * 0.32);
             p.setPen(QPen(QColor(0xFF8C8C8C), std::max(1.5, r.width() / 22), Qt::SolidLine, Qt::RoundCap));
             p.drawLine(cross.topLeft(), cross.bottomRight());
             p.drawLine(cross.topRight(), cross.bottomLeft());
         }},
        {QStringLiteral("assets/images/common/pic_jinshu_yuanjiao_44.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFFF0F0F0));
             p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
             const QRectF frame = r.adjusted(r.width() * 0.25, r.height() * 0.3, -r.width() * 0.25, -r.height() * 0.3);
             p.setPen(QPen(QColor(0xFFBFBFBF), std::max(1.0, r.width() / 30)));
             // The fill colour of the background is still set here, so it is cleared to leave the
             // frame and the hill as outlines.
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(frame, 2, 2);
             QPainterPath hill;
             // The hill is left open at the bottom, where the frame's lower edge already closes
             // it.
             hill.moveTo(frame.left(), frame.bottom());
             hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
             hill.lineTo(frame.right(), frame.bottom());
             p.drawPath(hill);
         }},
        {QStringLiteral("assets/images/common/ic_zhanwushuju.png"),
         [](QPainter& p, const QRectF& r) {
             // An open, empty tray.
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFFF2F3F5));
             // The shadow is painted before the tray, which reaches down to 0.74 of the height and
             // so overlaps the shadow's top at 0.72.
             p.drawEllipse(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.72, r.width() * 0.8, r.height() * 0.14));
             const QRectF tray(r.left() + r.width() * 0.22, r.top() + r.height() * 0.38, r.width() * 0.56, r.height() * 0.36);
             p.setBrush(QColor(0xFFE4E7EC));
             p.drawRoundedRect(tray, r.width() / 30, r.width() / 30);
             p.setBrush(QColor(0xFFD0D5DD));
             // A darker notch over the middle 40 percent of the tray's upper edge; it has no
             // outline because the pen is still off.
             p.drawRect(QRectF(tray.left() + tray.width() * 0.3, tray.top(), tray.width() * 0.4, tray.height() * 0.3));
             p.setPen(QPen(QColor(0xFFD0D5DD), std::max(1.0, r.width() / 60), Qt::DashLine));
             p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.12), QPointF(r.center().x(), r.top() + r.height() * 0.3));
         }},
        {QStringLiteral("assets/images/common/ic_yixuan_16_fang.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF0A84FF));
             p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
             // The mark is cut out, so a tint colours the box and leaves the mark clear.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             // In Clear mode only the coverage of the stroke counts, so the black passed here
             // never shows.
             drawCheck(p, r, Qt::black, r.width() / 8);
             // Put back so that anything painted afterwards with this painter adds colour again
             // instead of erasing.
             p.setCompositionMode(QPainter::CompositionMode_SourceOver);
         }},
        // The drag handle of reorderable rows: three short bars.
        {QStringLiteral("assets/images/common/ic_paixu_16.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0xFF262626), std::max(1.0, r.height() / 10), Qt::SolidLine, Qt::RoundCap));
             // In a square of 16 the bars lie at heights 4.8, 8 and 11.2 and run from 2.4 to 13.6,
             // plus the round caps.
             for (double y : {0.3, 0.5, 0.7})
                 p.drawLine(QPointF(r.left() + r.width() * 0.15, r.top() + r.height() * y),
                            QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * y));
         }},
        // The window buttons of the title bar: thin white strokes that a tint may recolour.
        {QStringLiteral("assets/images/common/ic_min.png"),
         [](QPainter& p, const QRectF& r) {
             // Flat caps end the stroke exactly at the given points, so the bar keeps its 46
             // percent of the width.
             p.setPen(QPen(Qt::white, std::max(1.0, r.width() / 16), Qt::SolidLine, Qt::FlatCap));
             const double y = r.center().y();
             p.drawLine(QPointF(r.left() + r.width() * 0.27, y), QPointF(r.right() - r.width() * 0.27, y));
         }},
        {QStringLiteral("assets/images/common/ic_max.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(Qt::white, std::max(1.0, r.width() / 16)));
             p.setBrush(Qt::NoBrush);
             // The insets leave a square of 44 percent of the side, the same area that the close
             // cross fills.
             p.drawRect(r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28));
         }},
        {QStringLiteral("assets/images/common/ic_close.png"),
         [](QPainter& p, const QRectF& r) {
             const QRectF cross = r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28);
             p.setPen(QPen(Qt::white, std::max(1.0, r.width() / 16), Qt::SolidLine, Qt::FlatCap));
             p.drawLine(cross.topLeft(), cross.bottomRight());
             p.drawLine(cross.topRight(), cross.bottomLeft());
         }},
        // A magnifier: a ring and a short handle to the lower right.
        {QStringLiteral("assets/images/common/ic_search_16.png"),
         [](QPainter& p, const QRectF& r) {
             const double w = std::max(1.2, r.width() / 11);
             p.setPen(QPen(QColor(0xFF8C8C8C), w, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             const QRectF lens(r.left() + r.width() * 0.14, r.top() + r.height() * 0.14, r.width() * 0.56, r.height() * 0.56);
             p.drawEllipse(lens);
             // The ring's centre is at 0.42 and its radius is 0.28, so on the diagonal it passes
             // at about 0.42 + 0.28 × 0.707 = 0.618. Starting the handle at 0.63 lets the two
             // strokes overlap without the handle showing inside the lens.
             p.drawLine(QPointF(r.left() + r.width() * 0.63, r.top() + r.height() * 0.63),
                        QPointF(r.right() - r.width() * 0.14, r.bottom() - r.height() * 0.14));
         }},
        // A loudspeaker for notices.
        {QStringLiteral("assets/images/common/ic_notice_inform.png"),
         [](QPainter& p, const QRectF& r) {
             const QColor c(0xFF0A84FF);
             QPainterPath horn;
             // The outline is mirrored about the middle height: a narrow block from 0.4 to 0.6
             // widens to 0.2 to 0.8 at its right edge.
             horn.moveTo(r.left() + r.width() * 0.16, r.top() + r.height() * 0.4);
             horn.lineTo(r.left() + r.width() * 0.32, r.top() + r.height() * 0.4);
             horn.lineTo(r.left() + r.width() * 0.56, r.top() + r.height() * 0.2);
             horn.lineTo(r.left() + r.width() * 0.56, r.top() + r.height() * 0.8);
             horn.lineTo(r.left() + r.width() * 0.32, r.top() + r.height() * 0.6);
             horn.lineTo(r.left() + r.width() * 0.16, r.top() + r.height() * 0.6);
             horn.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(horn);
             p.setPen(QPen(c, std::max(1.2, r.width() / 14), Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at -60 and spanning 120 degrees gives an arc that bulges to the right,
             // evenly above and below the middle.
             p.drawArc(QRectF(r.left() + r.width() * 0.46, r.top() + r.height() * 0.32, r.width() * 0.24, r.height() * 0.36), -60 * 16, 120 * 16);
             // The outer wave is centred on the same height as the inner one and reaches 0.84 of
             // the width, against 0.70.
             p.drawArc(QRectF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.2, r.width() * 0.42, r.height() * 0.6), -60 * 16, 120 * 16);
         }},
        // A cross in a thin ring, to close a notice.
        {QStringLiteral("assets/images/common/ic_close_blue.png"),
         [](QPainter& p, const QRectF& r) {
             const QColor c(0xFF0A84FF);
             const double w = std::max(1.2, r.width() / 16);
             p.setPen(QPen(c, w));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12));
             const QRectF cross = r.adjusted(r.width() * 0.36, r.height() * 0.36, -r.width() * 0.36, -r.height() * 0.36);
             // The pen is set again only to give the cross round caps; colour and width stay those
             // of the ring.
             p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(cross.topLeft(), cross.bottomRight());
             p.drawLine(cross.topRight(), cross.bottomLeft());
         }},
        // Expand-group arrows: a filled triangle pointing down (open) or right (closed), and
        // chevrons pointing down (open) or up (closed).
        {QStringLiteral("assets/images/common/ic_yizhankai_16_grey.png"),
         [](QPainter& p, const QRectF& r) { drawTriangle(p, r, Qt::DownArrow); }},
        {QStringLiteral("assets/images/common/ic_yishouqi_16_grey.png"),
         [](QPainter& p, const QRectF& r) { drawTriangle(p, r, Qt::RightArrow); }},
        {QStringLiteral("assets/images/common/ic_jiantou_bottom_16.png"),
         [](QPainter& p, const QRectF& r) { drawChevron(p, r, Qt::DownArrow); }},
        {QStringLiteral("assets/images/common/ic_jiantou_top_16.png"),
         [](QPainter& p, const QRectF& r) { drawChevron(p, r, Qt::UpArrow); }},
        {QStringLiteral("assets/images/common/ic_arrow_right.png"),
         [](QPainter& p, const QRectF& r) { drawChevron(p, r, Qt::RightArrow); }},
        // The form rows' pictures: the select arrow, the stepper's minus and plus, the add and
        // delete buttons of quantity rows and their selector's expand mark.
        {QStringLiteral("assets/images/common/ic_jiantou_right_16.png"),
         [](QPainter& p, const QRectF& r) { drawChevron(p, r, QColor(0xFFBFBFBF), false); }},
        {QStringLiteral("assets/images/common/ic_zhankai_16_grey.png"),
         [](QPainter& p, const QRectF& r) { drawChevron(p, r, QColor(0xFFBFBFBF), true); }},
        {QStringLiteral("assets/images/common/ic_reduce_normal.png"),
         [](QPainter& p, const QRectF& r) { drawStepperButton(p, r, QColor(0xFF595959), false); }},
        {QStringLiteral("assets/images/common/ic_reduce_disabled.png"),
         [](QPainter& p, const QRectF& r) { drawStepperButton(p, r, QColor(0xFFD9D9D9), false); }},
        {QStringLiteral("assets/images/common/ic_increase_normal.png"),
         [](QPainter& p, const QRectF& r) { drawStepperButton(p, r, QColor(0xFF595959), true); }},
        {QStringLiteral("assets/images/common/ic_xinzeng_16_blue.png"),
         [](QPainter& p, const QRectF& r) {
             // The inset of 1 keeps the ring's outer edge inside the picture: at width 16 the pen
             // is about 1.33, so 0.67 lies outside the line. This holds up to a width of 24.
             const QRectF ring = r.adjusted(1, 1, -1, -1);
             p.setPen(QPen(QColor(0xFF0A84FF), std::max(1.0, r.width() / 12)));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(ring);
             // The plus takes the middle 46 percent of the ring: at width 16 the ring is 14 wide
             // and each stroke 6.44 long.
             drawSign(p, ring.adjusted(ring.width() * 0.27, ring.height() * 0.27, -ring.width() * 0.27, -ring.height() * 0.27),
                      QColor(0xFF0A84FF), std::max(1.0, r.width() / 12), true);
         }},
        {QStringLiteral("assets/images/common/ic_delete_16_red.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFFFF4D4F));
             p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
             // The minus is laid over the filled disc, 7.36 long and about 1.78 thick at a width
             // of 16, before the caps.
             drawSign(p, r.adjusted(r.width() * 0.27, r.height() * 0.27, -r.width() * 0.27, -r.height() * 0.27),
                      Qt::white, std::max(1.0, r.width() / 9), false);
         }},
        {QStringLiteral("assets/images/common/ic_weixuan_16_fang.png"),
         [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0xFFBFBFBF), 1));
             p.setBrush(Qt::white);
             // Moving the edge in by half a unit puts the outer side of the 1-wide pen on the
             // rectangle's border, so it is not cut off and covers whole pixels on the straight
             // sides at ratio 1.
             p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() / 8, r.width() / 8);
         }},
    };
    return table;
}

} // namespace rv_library_assets

const QString RvLibraryAssets::packageName = QStringLiteral("lumenkit");

bool RvLibraryAssets::contains(const QString& name)
{
    // Asks the same table that pixmap draws from, so a name accepted here has a picture at any
    // non-empty size.
    return rv_library_assets::painters().count(name) > 0;
}

QPixmap RvLibraryAssets::pixmap(const QString& name, QSize size, double pixelRatio, const QColor& tint)
{
    const auto& table = rv_library_assets::painters();
    auto found = table.find(name);
    // A size with a width or height of 0 or less gives the same null pixmap as an unknown name.
    if (found == table.end() || size.isEmpty())
        return {};
    // Each side is rounded to whole physical pixels: 16 at ratio 2 gives 32, and 15 at ratio 1.5
    // gives 23.
    QPixmap pixmap(size * pixelRatio);
    // Set before the painter is opened, so that painting happens in logical units and the entry
    // can be given the plain size.
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined content, and both the picture's clear areas and the tint rely on
    // an alpha of 0 there.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    found->second(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (tint.isValid()) {
        // Tinting keeps the shape and replaces its colour, as an image colour filter does.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn weighs the tint by the alpha already present: a half-covered edge pixel gets
        // the tint at half strength and a clear pixel stays clear. Differences of colour inside an
        // opaque area disappear, so a mark that must survive a tint has to be cut out.
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), tint);
    }
    return pixmap;
}
