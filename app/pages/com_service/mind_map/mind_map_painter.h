#pragma once
// Paints a laid-out mind map on any painter (the canvas, the picture export): the rounded node
// boxes with their texts, in which words in square brackets are marked red and underlined, the
// connectors from each node to its children, the plus buttons of the hovered node and the drop
// indicator of a drag. Nodes without a rectangle are skipped with their subtrees; nodes and
// connectors outside the exposed area are not drawn. Each node's text layout is kept between
// paints until its text, style or width changes.
#include "app/database/tables/mind_map_node_box.h"
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/widgets/canvas_transform.h"

#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

// A stretch of a node's text: plain, or marked (the inside of a bracket pair).
struct MindMapSpan {
    QString text;
    bool marked = false;
    bool operator==(const MindMapSpan&) const = default;
};

// What one paint shows.
struct MindMapScene {
    MindMapLayout::NodePtr root;
    CanvasTransform transform;
    MindMapLayout::NodePtr hoverNode;
    MindMapLayout::NodePtr dragNode;
    MindMapLayout::NodePtr dropTarget;
    bool dropAsChild = false;
    std::optional<int> dropIndex;
    MindMapLayout::RectField field = &MindMapNodeBox::rect;
};

// The node text layouts kept between paints, by node id.
class MindMapTextCache {
public:
    MindMapTextCache();
    ~MindMapTextCache();
    MindMapTextCache(const MindMapTextCache&) = delete;
    MindMapTextCache& operator=(const MindMapTextCache&) = delete;

    // The laid-out text of `node` for a box of `rect`, built when anything it shows has changed.
    const QTextLayout& layoutFor(const MindMapNodeBox& node, const QRectF& rect);
    void clear();
    int size() const;

private:
    struct Entry;
    QHash<qint64, std::shared_ptr<Entry>> _entries;
    friend class MindMapPainter;
};

class MindMapPainter {
public:
    static constexpr double kRadius = 8;
    static constexpr double kStroke = 2;
    static constexpr double kButton = 20;
    static constexpr double kButtonArm = 5;
    static inline const QColor kButtonColor = QColor::fromRgba(0xFF4CAF50);
    static inline const QColor kMarkColor = QColor::fromRgba(0xFFEC403B);
    static inline const QColor kDropColor = QColor::fromRgba(0xFF2196F3);

    enum Button { Left, Right, Top, Bottom };

    explicit MindMapPainter(MindMapTextCache* cache) : _cache(cache) {}

    // Paints `scene`; `exposed` is the part of the canvas to paint, in canvas coordinates.
    void paint(QPainter& painter, const MindMapScene& scene, const QRectF& exposed);

    // Cuts a text at every bracket pair with at least one character inside that is not a closing
    // bracket, from left to right without overlap; a pair becomes its inside, marked.
    static QList<MindMapSpan> splitSpans(const QString& text);
    // The four plus buttons of a box: left, right, top, bottom.
    static std::array<QRectF, 4> buttonRects(const QRectF& box);
    // Which buttons a node shows: the root its left and right, another node its own side's and
    // the top and bottom ones.
    static QList<Button> buttonsOf(const MindMapNodeBox& node, bool isRoot);
    // The connector from a node's box to a child's box.
    static QPainterPath connectorPath(const QRectF& from, const QRectF& to, bool toLeft);

private:
    void drawTree(QPainter& painter, const MindMapScene& scene, const MindMapNodeBox& node, const QRectF& exposed);
    void drawNode(QPainter& painter, const MindMapNodeBox& node, const QRectF& rect);
    void drawButtons(QPainter& painter, const MindMapNodeBox& node, const QRectF& rect, bool isRoot);
    void drawDropIndicator(QPainter& painter, const MindMapScene& scene, const MindMapNodeBox& target,
                           const QRectF& rect);

    MindMapTextCache* _cache;
};
