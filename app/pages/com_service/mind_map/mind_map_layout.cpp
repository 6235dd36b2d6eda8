#include "app/pages/com_service/mind_map/mind_map_layout.h"

#include "app/my_app.h"
#include "app/pages/com_service/mind_map/mind_map_node_style.h"

#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

QString directionLeft() { return QStringLiteral("left"); }
QString directionRight() { return QStringLiteral("right"); }

// A subtree's extent, learnt bottom-up before anything is placed.
struct Extent {
    double leftHeight = 0; // the block of left subtrees, gaps included
    double rightHeight = 0;
    QSizeF size; // the whole subtree
};

using Extents = QHash<const MindMapNodeBox*, Extent>;

double blockHeight(double sum, int count)
{
    return sum > 0 ? sum + MindMapLayout::kSiblingGap * (count - 1) : 0;
}

Extent measureExtent(const MindMapNodeBox& node, Extents& extents)
{
    double leftSum = 0, rightSum = 0, leftWidest = 0, rightWidest = 0;
    int leftCount = 0, rightCount = 0;
    for (const auto& child : node.children) {
        const bool left = MindMapLayout::isLeft(*child);
        if (!left && !MindMapLayout::isRight(*child))
            continue;
        const QSizeF s = measureExtent(*child, extents).size;
        if (left) {
            leftSum += s.height();
            leftWidest = std::max(leftWidest, s.width());
            ++leftCount;
        } else {
            rightSum += s.height();
            rightWidest = std::max(rightWidest, s.width());
            ++rightCount;
        }
    }
    Extent e;
    e.leftHeight = blockHeight(leftSum, leftCount);
    e.rightHeight = blockHeight(rightSum, rightCount);
    const double block = std::max(e.leftHeight, e.rightHeight);
    const double wl = leftCount > 0 ? node.width + MindMapLayout::kSideGap + leftWidest : node.width;
    const double wr = rightCount > 0 ? node.width + MindMapLayout::kSideGap + rightWidest : node.width;
    e.size = QSizeF(std::max(wl, wr), std::max(node.height, block));
    extents.insert(&node, e);
    return e;
}

void place(MindMapNodeBox& node, double x, double y, const Extents& extents, MindMapLayout::RectField field)
{
    const Extent e = extents.value(&node);
    const double block = std::max(e.leftHeight, e.rightHeight);
    if (block > node.height)
        y += (block - node.height) / 2;
    node.*field = QRectF(x, y, node.width, node.height);
    double left = y + node.height / 2 - e.leftHeight / 2;
    double right = y + node.height / 2 - e.rightHeight / 2;
    for (const auto& child : node.children) {
        if (MindMapLayout::isLeft(*child)) {
            place(*child, x - MindMapLayout::kSideGap - child->width, left, extents, field);
            left += extents.value(child.get()).size.height() + MindMapLayout::kSiblingGap;
        } else if (MindMapLayout::isRight(*child)) {
            place(*child, x + node.width + MindMapLayout::kSideGap, right, extents, field);
            right += extents.value(child.get()).size.height() + MindMapLayout::kSiblingGap;
        }
    }
}

void unite(const MindMapNodeBox& node, MindMapLayout::RectField field, std::optional<QRectF>& total)
{
    if (const auto& r = node.*field) {
        if (!total)
            total = *r;
        else
            total = QRectF(QPointF(std::min(total->left(), r->left()), std::min(total->top(), r->top())),
                           QPointF(std::max(total->right(), r->right()), std::max(total->bottom(), r->bottom())));
    }
    for (const auto& child : node.children)
        unite(*child, field, total);
}

} // namespace

struct MindMapTextMeasurer::Cache {
    QHash<QString, QSizeF> sizes;
};

MindMapTextMeasurer::MindMapTextMeasurer() : _cache(std::make_unique<Cache>()) {}

MindMapTextMeasurer::~MindMapTextMeasurer() = default;

QSizeF MindMapTextMeasurer::measure(const QString& text, double fontSize, bool bold, double maxWidth) const
{
    const QString key = QString::number(fontSize) + (bold ? u'b' : u'n') + QString::number(maxWidth) + u'|' +
                        MyApp::customFontFamily() + u'|' + text;
    if (auto it = _cache->sizes.constFind(key); it != _cache->sizes.constEnd())
        return *it;
    const QString shown = MindMapLayout::withLineSeparators(text);
    QTextLayout layout(shown, MindMapLayout::nodeFont(fontSize, bold ? 800 : 400));
    layout.setTextOption(MindMapLayout::textOption());
    layout.setCacheEnabled(false);
    double height = 0, width = 0;
    bool wrapped = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
        const int end = line.textStart() + line.textLength();
        if (end < shown.size() && shown.at(end - 1) != QChar::LineSeparator)
            wrapped = true;
    }
    layout.endLayout();
    // A text that wraps takes the whole width, as one that would be wider if it could.
    const QSizeF size(wrapped ? maxWidth : std::min(width, maxWidth), height);
    // Maps are edited one text at a time; a long session must not grow the cache without bound.
    if (_cache->sizes.size() > 20000)
        _cache->sizes.clear();
    _cache->sizes.insert(key, size);
    return size;
}

namespace MindMapLayout {

QFont nodeFont(double fontSize, int weight)
{
    QFont font;
    const QString custom = MyApp::customFontFamily();
    font.setFamilies({custom.isEmpty() ? MyApp::kDefaultFontFamily : custom});
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

QTextOption textOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

QString shownText(const MindMapNodeBox& node)
{
    return node.content.isEmpty() ? kEmptyText : node.content;
}

bool isLeft(const MindMapNodeBox& node)
{
    return node.direction == directionLeft();
}

bool isRight(const MindMapNodeBox& node)
{
    return node.direction == directionRight();
}

void updateLevels(MindMapNodeBox& node, qint64 level)
{
    node.level = level;
    for (const auto& child : node.children)
        updateLevels(*child, level + 1);
}

QSizeF calculateNodeSize(const MindMapNodeBox& node, const MindMapMeasurer& measurer)
{
    const QSizeF text = measurer.measure(shownText(node), MindMapNodeStyle::getDefFontSize(node),
                                         MindMapNodeStyle::getDefLeverBold(node), kMaxTextWidth);
    return QSizeF(text.width() + 2 * kPadding, text.height() + 2 * kPadding);
}

void updateNodeSizes(const NodePtr& node, const MindMapMeasurer& measurer)
{
    const QSizeF size = calculateNodeSize(*node, measurer);
    node->width = size.width();
    node->height = size.height();
    for (const auto& child : node->children) {
        child->parent = node;
        updateNodeSizes(child, measurer);
    }
}

QSizeF layoutTree(MindMapNodeBox& node, double x, double y, RectField field)
{
    Extents extents;
    extents.reserve(256);
    const QSizeF size = measureExtent(node, extents).size;
    place(node, x, y, extents, field);
    return size;
}

void layoutRoot(const NodePtr& root, QPointF origin, const MindMapMeasurer& measurer, RectField field)
{
    if (!root)
        return;
    updateLevels(*root, 1);
    updateNodeSizes(root, measurer);
    layoutTree(*root, origin.x(), origin.y(), field);
}

QRectF getTotalRect(const MindMapNodeBox& root, RectField field)
{
    std::optional<QRectF> total;
    unite(root, field, total);
    return total.value_or(QRectF());
}

} // namespace MindMapLayout
