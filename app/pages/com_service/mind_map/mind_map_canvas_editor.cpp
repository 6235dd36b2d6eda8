/*
 * Turns what the user does on the mind map into edits of its node tree. A signal of the view leads
 * to an edit at once or to a dialog whose answer makes it; then the view is laid out again or
 * repainted, and the owner is told through its callbacks. Dialog answers may come late, so their
 * closures hold a guarded pointer to the editor, check it first, and keep the node alive by a
 * shared pointer.
 */
#include "app/pages/com_service/mind_map/mind_map_canvas_editor.h"

#include "app/pages/com_service/mind_map/mind_map_node_dialogs.h"
#include "app/pages/com_service/mind_map/mind_map_tree.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "app/widgets/color_picker.h"
#include "lumenkit/utils/toast_util.h"

using namespace Qt::StringLiterals;
namespace edits = MindMapNodeEdits;

// The view is also the QObject parent, so the editor is deleted together with it.
MindMapCanvasEditor::MindMapCanvasEditor(MindMapView* view) : QObject(view), _view(view)
{
    connect(view, &MindMapView::addButtonTapped, this, &MindMapCanvasEditor::addButtonTapped);
    connect(view, &MindMapView::nodeTapped, this, [this](const NodePtr& node) { showEditDialog(node); });
    connect(view, &MindMapView::menuRequested, this, [this](const NodePtr& node, QPoint) { showNodeMenu(node); });
}

void MindMapCanvasEditor::changed(const NodePtr& node, bool withChildren)
{
    // The callback is optional; without one the edit still stands in the tree and on the screen.
    if (onNodeChanged)
        onNodeChanged(node, withChildren);
}

// Finishes a style edit by its effect: relayout places the nodes again, the others just repaint.
// With none the view is repainted too, but the owner hears of no change.
void MindMapCanvasEditor::after(const NodePtr& node, edits::Effect effect)
{
    if (!_view)
        return;
    if (effect == edits::Effect::relayout)
        _view->layoutRoot(false);
    else
        _view->update();
    if (effect != edits::Effect::none)
        changed(node);
}

void MindMapCanvasEditor::addButtonTapped(const NodePtr& node, MindMapPainter::Button button, QPointF anchor)
{
    switch (button) {
    case MindMapPainter::Left: createChildNode(node, u"left"_s, anchor); break;
    case MindMapPainter::Right: createChildNode(node, u"right"_s, anchor); break;
    case MindMapPainter::Top: createSiblingNode(node, true); break;
    case MindMapPainter::Bottom: createSiblingNode(node, false); break;
    }
}

// Shifts the placed rectangles directly, without a layout; a later layout may set them anew. The
// node itself is added to the collected list so that it moves with its branch, and nodes not yet
// placed are skipped.
void MindMapCanvasEditor::applyOffsetToTree(const NodePtr& node, QPointF offset)
{
    if (!node)
        return;
    QList<NodePtr> nodes = MindMapTree::collectChildren(node);
    nodes.prepend(node);
    for (const NodePtr& n : nodes)
        if (n->rect)
            n->rect = n->rect->translated(offset);
}

MindMapCanvasEditor::NodePtr MindMapCanvasEditor::createChildNode(const NodePtr& node, const QString& side,
                                                                 QPointF anchor)
{
    if (!_view || !node)
        return nullptr;
    NodePtr child = edits::createChildNode(node, side);
    // The layout has to come before the shift below, which needs the node's new rectangle.
    _view->layoutRoot(false);
    changed(child);
    // The pressed button's square after the layout, moved back under the pointer.
    if (node->rect) {
        // Example with a button size of 20: the node's right edge is at 200 and its middle at y
        // 50, so the right button's square starts at (200, 40) and has its centre at (210, 50). If
        // the anchor was (230, 60), the whole tree moves by (20, 10), and the button is where it
        // was pressed.
        const QRectF& r = *node->rect;
        const double size = MindMapPainter::kButton;
        const QRectF square(side == u"left"_s ? r.left() - size : r.right(), r.center().y() - size / 2, size, size);
        applyOffsetToTree(_view->root(), anchor - square.center());
    }
    _view->update();
    // The child is already in the tree and reported before its text is asked for; nothing here
    // takes it out again if the dialog gives no text.
    showEditDialog(child, true);
    return child;
}

MindMapCanvasEditor::NodePtr MindMapCanvasEditor::createSiblingNode(const NodePtr& node, bool above)
{
    // The root is told by its id and gets no sibling, as a sibling needs a parent to hold it.
    if (!_view || !node || (_view->root() && node->id == _view->root()->id))
        return nullptr;
    NodePtr sibling = edits::createSiblingNode(node, above);
    if (!sibling)
        return nullptr;
    if (above)
        _view->setHoverNode(sibling);
    _view->layoutRoot(false);
    // The parent is reported together with its children, not the new node alone, because the
    // insertion changes the parent's list.
    changed(sibling->parent.lock(), true);
    showEditDialog(sibling, true);
    return sibling;
}

void MindMapCanvasEditor::showEditDialog(const NodePtr& node, bool isAdd)
{
    if (!node)
        return;
    QPointer<MindMapCanvasEditor> self(this);
    MindMapNodeDialogs::showEditDialog(node->content, isAdd, [self, node](const QString& text) {
        if (!self || !self->_view)
            return;
        node->content = text;
        // A new text can change the node's size, so a repaint would not be enough.
        self->_view->layoutRoot(false);
        self->changed(node);
    });
}

void MindMapCanvasEditor::showNodeMenu(const NodePtr& node)
{
    if (!_view || !node)
        return;
    const bool isRoot = _view->root() && node->id == _view->root()->id;
    QPointer<MindMapCanvasEditor> self(this);
    MindMapNodeDialogs::showNodeMenu(edits::menuEntries(*node, isRoot), [self, node](const QString& key) {
        if (self)
            self->runAction(node, key);
    });
}

void MindMapCanvasEditor::runAction(const NodePtr& node, const QString& key)
{
    if (!_view || !node)
        return;
    QPointer<MindMapCanvasEditor> self(this);
    if (key == edits::kText || key == edits::kBg || key == edits::kBorder || key == edits::kLine) {
        // The picker starts from the colour in use now, and the edit runs when it hands a colour
        // back. The result of setColor() then decides between layout and repaint.
        pickColor(edits::currentColor(*node, key).rgba(), [self, node, key](QRgb color) {
            if (self)
                self->after(node, edits::setColor(*node, key, color));
        });
    } else if (key == edits::kFontSmall) {
        after(node, edits::fontSmall(*node));
    } else if (key == edits::kFontBig) {
        after(node, edits::fontBig(*node));
    } else if (key == edits::kBold || key == edits::kCancelBold) {
        after(node, edits::setBold(*node, key == edits::kBold));
    } else if (key == edits::kCopyStyle) {
        // Copying changes no node, so after() is not called. The style stays here after a paste
        // and can be pasted onto several nodes.
        _copied = edits::copyStyle(*node);
        RvToast::showNormal(u"格式已复制，右键其他节点粘贴格式"_s);
    } else if (key == edits::kPasteStyle) {
        if (!_copied) {
            RvToast::showNormal(u"请先复制格式"_s);
            return;
        }
        after(node, edits::pasteStyle(*node, *_copied));
    } else if (key == edits::kDefStyle) {
        after(node, edits::defStyle(*node));
    } else if (key == edits::kDelNode) {
        MindMapNodeDialogs::confirmDelete([self, node] {
            if (!self || !self->_view)
                return;
            // A node without a parent is left alone: there is no child list to take it from, and
            // the owner is told nothing.
            const NodePtr parent = node->parent.lock();
            if (!parent)
                return;
            // The owner is told before the removal, while the node is still in its parent's list
            // and its place in the tree can still be read.
            if (self->onNodeDeleted)
                self->onNodeDeleted(node);
            parent->children.removeAll(node);
            // The hover mark would otherwise keep pointing to a node that is no longer in the
            // tree.
            if (self->_view->hoverNode() == node)
                self->_view->setHoverNode(nullptr);
            self->_view->layoutRoot(false);
        });
    }
}
