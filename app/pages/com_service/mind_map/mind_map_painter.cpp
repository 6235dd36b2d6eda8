/*
 * Draws a laid-out mind map by walking its tree from the root. paint() maps the exposed area into
 * map coordinates, then drawTree() recurses: a node's box and text come first, then for each child
 * the connector and that child's subtree, and last the node's own hover buttons and drop mark.
 * Geometry comes from the rectangle field the scene names, colours and fonts from the node styles.
 * Texts go through the cache, where an entry is found by node id and reused while its key still
 * matches.
 */
#include "app/pages/com_service/mind_map/mind_map_painter.h"

#include "app/pages/com_service/mind_map/mind_map_node_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace {

// What a node's text layout was built from; a change of any of it builds the layout anew.
struct TextKey {
    QString text;
    double fontSize = 0;
    bool bold = false;
    QRgb color = 0;
    double width = 0;
    bool operator==(const TextKey&) const = default;
};

// The width is the wrapping width: the box less the padding on both sides. Height and position are
// left out, so moving a box reuses its layout.
TextKey keyOf(const MindMapNodeBox& node, const QRectF& rect)
{
    return TextKey{MindMapLayout::shownText(node), MindMapNodeStyle::getDefFontSize(node),
                   MindMapNodeStyle::getDefLeverBold(node), MindMapNodeStyle::getDefLeverTextColor(node).rgba(),
                   rect.width() - 2 * MindMapLayout::kPadding};
}

// Finds the node by address, not by id. Gives -1 for a node without a living parent or one its
// parent does not list.
int indexAmongSiblings(const MindMapNodeBox& node)
{
    const auto parent = node.parent.lock();
    if (!parent)
        return -1;
    for (int i = 0; i < parent->children.size(); ++i)
        if (parent->children.at(i).get() == &node)
            return i;
    return -1;
}

} // namespace

struct MindMapTextCache::Entry {
    TextKey key;
    QTextLayout layout;
    double height = 0;
    // Marked stretches as [start, end) in the laid-out text, underlined by hand.
    QList<QPair<int, int>> marks;
    double underlineOffset = 0;
};

MindMapTextCache::MindMapTextCache() = default;
MindMapTextCache::~MindMapTextCache() = default;

void MindMapTextCache::clear()
{
    _entries.clear();
}

int MindMapTextCache::size() const
{
    return int(_entries.size());
}

const QTextLayout& MindMapTextCache::layoutFor(const MindMapNodeBox& node, const QRectF& rect)
{
    const TextKey key = keyOf(node, rect);
    auto& slot = _entries[node.id];
    if (slot && slot->key == key)
        return slot->layout;
    slot = std::make_shared<Entry>();
    Entry& e = *slot;
    e.key = key;
    const QFont font = MindMapLayout::nodeFont(key.fontSize, key.bold ? 700 : 400);
    QString text;
    QList<QTextLayout::FormatRange> formats;
    // The brackets are dropped, so offsets count in the joined text: "a[bc]d" becomes "abcd" with
    // a range at 1 of length 2 and the mark [1, 3).
    for (const MindMapSpan& span : MindMapPainter::splitSpans(key.text)) {
        const QString part = MindMapLayout::withLineSeparators(span.text);
        if (span.marked) {
            QTextLayout::FormatRange range;
            range.start = int(text.size());
            range.length = int(part.size());
            range.format.setForeground(MindMapPainter::kMarkColor);
            formats.append(range);
            e.marks.append({range.start, range.start + range.length});
        }
        text += part;
    }
    e.layout.setText(text);
    e.layout.setFont(font);
    e.layout.setTextOption(MindMapLayout::textOption());
    e.layout.setFormats(formats);
    e.layout.setCacheEnabled(true);
    e.layout.beginLayout();
    for (QTextLine line = e.layout.createLine(); line.isValid(); line = e.layout.createLine()) {
        line.setLineWidth(std::max(1.0, key.width));
        // e.height is the sum of the lines so far, so it is this line's top before the addition
        // and the whole text's height after the loop.
        line.setPosition(QPointF(0, e.height));
        e.height += line.height();
    }
    e.layout.endLayout();
    e.underlineOffset = QFontMetricsF(font).underlinePos();
    return e.layout;
}

QList<MindMapSpan> MindMapPainter::splitSpans(const QString& text)
{
    // "a[b]c" gives plain "a", marked "b", plain "c". Empty brackets stay in the plain text,
    // "[[a]" gives marked "[a", and an empty text gives no spans.
    static const QRegularExpression pattern(QStringLiteral("\\[([^\\]]+)\\]"));
    QList<MindMapSpan> spans;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > from)
            spans.append({text.mid(from, match.capturedStart() - from), false});
        spans.append({match.captured(1), true});
        from = match.capturedEnd();
    }
    if (from < text.size())
        spans.append({text.mid(from), false});
    return spans;
}

// The order must match the Button enum, since drawButtons() uses its values as indexes. A box at
// (0, 0) of 100 × 40 gets squares of 20 at (-20, 10), (100, 10), (40, -20) and (40, 40).
std::array<QRectF, 4> MindMapPainter::buttonRects(const QRectF& box)
{
    const double middle = box.center().y();
    return {QRectF(box.left() - kButton, middle - kButton / 2, kButton, kButton),
            QRectF(box.right(), middle - kButton / 2, kButton, kButton),
            QRectF(box.center().x() - kButton / 2, box.top() - kButton, kButton, kButton),
            QRectF(box.center().x() - kButton / 2, box.bottom(), kButton, kButton)};
}

QList<MindMapPainter::Button> MindMapPainter::buttonsOf(const MindMapNodeBox& node, bool isRoot)
{
    if (isRoot)
        return {Left, Right};
    if (MindMapLayout::isRight(node))
        return {Right, Top, Bottom};
    if (MindMapLayout::isLeft(node))
        return {Left, Top, Bottom};
    return {Top, Bottom};
}

// Runs level to the middle, then vertically, and turns into the child with a curve. From a box
// ending at (100, 20) to a child starting at (160, 100), m is 130, d is -80 and bend is -15: the
// path goes to (130, 20), down to (130, 85) and curves to (160, 100). With centres less than 5
// apart the bend is 0 and the last piece is a straight line.
QPainterPath MindMapPainter::connectorPath(const QRectF& from, const QRectF& to, bool toLeft)
{
    const QPointF s(toLeft ? from.left() : from.right(), from.center().y());
    const QPointF e(toLeft ? to.right() : to.left(), to.center().y());
    const double m = (s.x() + e.x()) / 2;
    const double d = from.center().y() - to.center().y();
    const double bend = std::abs(d) < 5 ? 0 : (d > 0 ? 15 : -15);
    QPainterPath path(s);
    path.lineTo(m, s.y());
    path.lineTo(m, e.y() + bend);
    path.quadTo(QPointF(m, e.y()), e);
    return path;
}

void MindMapPainter::paint(QPainter& painter, const MindMapScene& scene, const QRectF& exposed)
{
    if (!scene.root)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Combined with the painter's transform rather than replacing it, so an offset or scale the
    // caller has set stays in force.
    painter.setTransform(scene.transform.transform(), true);
    drawTree(painter, scene, *scene.root, scene.transform.toMap(exposed));
    painter.restore();
}

void MindMapPainter::drawTree(QPainter& painter, const MindMapScene& scene, const MindMapNodeBox& node,
                              const QRectF& exposed)
{
    const auto& own = node.*scene.field;
    if (!own)
        return;
    const QRectF rect = *own;
    // The plus buttons and the stroke reach past the box.
    const double reach = kButton + kStroke;
    if (exposed.intersects(rect.adjusted(-reach, -reach, reach, reach)))
        drawNode(painter, node, rect);
    // A box outside the exposed area is skipped alone: the walk goes on, as its children may still
    // be visible.
    for (const auto& child : node.children) {
        const auto& childRect = (*child).*scene.field;
        if (!childRect)
            continue;
        if (child != scene.dragNode) {
            const bool left = MindMapLayout::isLeft(*child);
            const QPointF s(left ? rect.left() : rect.right(), rect.center().y());
            const QPointF e(left ? childRect->right() : childRect->left(), childRect->center().y());
            // Without the margin a level connector would have a rectangle of zero height, which
            // intersects() never reports as a hit.
            const QRectF bounds = QRectF(s, e).normalized().adjusted(-kStroke, -kStroke, kStroke, kStroke);
            if (exposed.intersects(bounds)) {
                painter.setPen(QPen(MindMapNodeStyle::getDefLeverLineColor(*child), kStroke));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(connectorPath(rect, *childRect, left));
            }
        }
        drawTree(painter, scene, *child, exposed);
    }
    // Drawn after the subtree, so the node's descendants do not cover the buttons.
    if (scene.hoverNode && scene.hoverNode->id == node.id)
        drawButtons(painter, node, rect, scene.root && node.id == scene.root->id);
    if (scene.dropTarget.get() == &node)
        drawDropIndicator(painter, scene, node, rect);
}

void MindMapPainter::drawNode(QPainter& painter, const MindMapNodeBox& node, const QRectF& rect)
{
    painter.setPen(QPen(MindMapNodeStyle::getDefLeverBorderColor(node), kStroke));
    painter.setBrush(MindMapNodeStyle::getDefLeverBgColor(node));
    painter.drawRoundedRect(rect, kRadius, kRadius);

    const QTextLayout& layout = _cache->layoutFor(node, rect);
    // layoutFor() has just filled this id's entry, so the lookup cannot be null; the map keeps the
    // entry alive after the temporary pointer is gone.
    const auto& entry = *_cache->_entries.value(node.id);
    const QPointF at(rect.left() + MindMapLayout::kPadding, rect.top() + (rect.height() - entry.height) / 2);
    painter.setPen(MindMapNodeStyle::getDefLeverTextColor(node));
    layout.draw(&painter, at);
    if (entry.marks.isEmpty())
        return;
    painter.setPen(QPen(kMarkColor, 1.5));
    // A mark that wraps is underlined line by line: the mark [3, 12) on lines [0, 8) and [8, 15)
    // gives the pieces 3 to 8 and 8 to 12.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        const double y = at.y() + line.y() + line.ascent() + entry.underlineOffset;
        for (const auto& [start, end] : entry.marks) {
            const int from = std::max(start, lineStart);
            const int to = std::min(end, lineEnd);
            if (from >= to)
                continue;
            const double x1 = at.x() + line.cursorToX(from);
            const double x2 = at.x() + line.cursorToX(to);
            painter.drawLine(QPointF(x1, y), QPointF(x2, y));
        }
    }
}

void MindMapPainter::drawButtons(QPainter& painter, const MindMapNodeBox& node, const QRectF& rect, bool isRoot)
{
    const auto rects = buttonRects(rect);
    for (const Button button : buttonsOf(node, isRoot)) {
        const QRectF square = rects.at(button);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kButtonColor);
        painter.drawRoundedRect(square, 2, 2);
        const QPointF c = square.center();
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(c - QPointF(kButtonArm, 0), c + QPointF(kButtonArm, 0));
        painter.drawLine(c - QPointF(0, kButtonArm), c + QPointF(0, kButtonArm));
    }
}

void MindMapPainter::drawDropIndicator(QPainter& painter, const MindMapScene& scene, const MindMapNodeBox& target,
                                       const QRectF& rect)
{
    QColor blue = kDropColor;
    if (scene.dropAsChild) {
        // A glow: the grown box at 0.2 with fading rings in place of a blur of sigma 4.
        const QRectF grown = rect.adjusted(-4, -4, 4, 4);
        painter.setPen(Qt::NoPen);
        // Largest ring first: 7.5 out at alpha 0.05, then 5 at about 0.067 and 2.5 at 0.1. They
        // overlap, so the colour gets denser towards the box.
        for (int ring = 3; ring >= 1; --ring) {
            blue.setAlphaF(0.2 / (ring + 1));
            painter.setBrush(blue);
            const double r = ring * 2.5;
            painter.drawRoundedRect(grown.adjusted(-r, -r, r, r), 8 + r, 8 + r);
        }
        blue.setAlphaF(0.2);
        painter.setBrush(blue);
        painter.drawRoundedRect(grown, 8, 8);
        return;
    }
    if (!scene.dropIndex)
        return;
    blue.setAlphaF(0.3);
    painter.setPen(QPen(blue, 4));
    const double y = indexAmongSiblings(target) < *scene.dropIndex ? rect.bottom() + 10 : rect.top() - 10;
    painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
}
