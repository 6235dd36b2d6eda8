#pragma once
// The layout of a mind map: levels, node sizes and the tree placement. The root sits at a given
// point; each node's children hang 40 to its left or right according to their direction, their
// subtrees 45 apart, each side's block centred on the node's middle, and a node moves down to the
// middle of its taller block. A child whose direction is neither "left" nor "right" is neither
// placed nor measured and keeps whatever rectangle it had.
//
// Subtree heights are computed once from the leaves up and the nodes then placed from the root
// down, so a pass costs time in proportion to the number of nodes whatever the depth. The same
// pass fills either the canvas's rectangles or the picture export's.
#include "app/database/tables/mind_map_node_box.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextOption>
#include <memory>
#include <optional>

// Measures a node's text: the size of `text` laid out left to right at `fontSize` (weight 800 when
// bold), wrapping at `maxWidth`, without a line limit.
class MindMapMeasurer {
public:
    virtual ~MindMapMeasurer() = default;
    virtual QSizeF measure(const QString& text, double fontSize, bool bold, double maxWidth) const = 0;
};

// The platform's text engine with the node font; each distinct text and style is measured once.
class MindMapTextMeasurer : public MindMapMeasurer {
public:
    MindMapTextMeasurer();
    ~MindMapTextMeasurer() override;
    QSizeF measure(const QString& text, double fontSize, bool bold, double maxWidth) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> _cache;
};

namespace MindMapLayout {

using NodePtr = std::shared_ptr<MindMapNodeBox>;
// Which rectangle a pass fills: the canvas's or the picture export's.
using RectField = std::optional<QRectF> MindMapNodeBox::*;

inline constexpr double kMaxTextWidth = 384; // text wraps here, so a box is at most 400 wide
inline constexpr double kPadding = 8; // around the text on every side
inline constexpr double kSideGap = 40; // between a node and its children's boxes
inline constexpr double kSiblingGap = 45; // between neighbouring subtrees on one side
inline const QString kEmptyText = QStringLiteral("点击输入内容");

// The font a node's text is measured and drawn with: the application's custom family, else the
// default Kai-style one; never the application's text scale.
QFont nodeFont(double fontSize, int weight);
// Line breaks as the text engine breaks lines on them.
QString withLineSeparators(QString text);
// Left to right, wrapping at word boundaries and anywhere in a run of Chinese.
QTextOption textOption();
// The text a node shows: its content, or the hint when it is empty.
QString shownText(const MindMapNodeBox& node);

// Every node's level is its depth, the root being 1, whatever the children's directions.
void updateLevels(MindMapNodeBox& node, qint64 level);
// The box of a node: its text's size plus 8 on every side.
QSizeF calculateNodeSize(const MindMapNodeBox& node, const MindMapMeasurer& measurer);
// Every node's width and height, and each child's parent.
void updateNodeSizes(const NodePtr& node, const MindMapMeasurer& measurer);
// Places the node's box with its top-left corner at (x, y) and its subtree around it; returns the
// subtree's size. Sizes must have been measured.
QSizeF layoutTree(MindMapNodeBox& node, double x, double y, RectField field = &MindMapNodeBox::rect);
// Levels, sizes and placement with the root laid out from `origin`.
void layoutRoot(const NodePtr& root, QPointF origin, const MindMapMeasurer& measurer,
                RectField field = &MindMapNodeBox::rect);
// The smallest rectangle holding every placed node of the tree; the zero rectangle when none is.
QRectF getTotalRect(const MindMapNodeBox& root, RectField field = &MindMapNodeBox::rect);

// The node's children on one side, in display order.
bool isLeft(const MindMapNodeBox& node);
bool isRight(const MindMapNodeBox& node);

} // namespace MindMapLayout
