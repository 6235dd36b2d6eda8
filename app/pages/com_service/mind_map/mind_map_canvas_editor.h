#pragma once
// What the editing gestures of the mind-map canvas do: a plus button adds a child on its side
// (the pressed button stays under the pointer until the next layout) or a sibling above or below,
// a tap on a node opens its text dialog, and a right click opens the node menu with colours, text
// size, bold, the style clipboard, the default style and deletion. Every change is reported
// through onNodeChanged (the host saves it) or onNodeDeleted (the host moves the subtree to the
// recycle bin). The editor listens to one canvas and keeps that canvas's style clipboard.
#include "app/pages/com_service/mind_map/mind_map_node_edits.h"
#include "app/pages/com_service/mind_map/mind_map_painter.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class MindMapView;

class MindMapCanvasEditor : public QObject {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<MindMapNodeBox>;

    // Listens to `view` (an editable one) and lives as long as it.
    explicit MindMapCanvasEditor(MindMapView* view);

    std::function<void(const NodePtr& node, bool withChildren)> onNodeChanged;
    std::function<void(const NodePtr& node)> onNodeDeleted;

    const std::optional<CopyStyle>& copiedStyle() const { return _copied; }

    void addButtonTapped(const NodePtr& node, MindMapPainter::Button button, QPointF anchor);
    // A new child on `side`; `anchor` (map coordinates) is where the pressed button was.
    NodePtr createChildNode(const NodePtr& node, const QString& side, QPointF anchor);
    NodePtr createSiblingNode(const NodePtr& node, bool above);
    void showEditDialog(const NodePtr& node, bool isAdd = false);
    void showNodeMenu(const NodePtr& node);
    // One entry of the node menu.
    void runAction(const NodePtr& node, const QString& key);

    // Every node rectangle of the tree moved by `offset` (until the next layout).
    static void applyOffsetToTree(const NodePtr& node, QPointF offset);

private:
    void changed(const NodePtr& node, bool withChildren = false);
    void after(const NodePtr& node, MindMapNodeEdits::Effect effect);

    QPointer<MindMapView> _view;
    std::optional<CopyStyle> _copied;
};
