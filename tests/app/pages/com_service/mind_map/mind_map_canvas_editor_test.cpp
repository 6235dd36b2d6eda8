// The canvas's editing gestures on an offscreen canvas: plus buttons add children (the pressed
// button stays under the pointer) and siblings, the text dialog refuses an empty text, the node
// menu's actions change the node and report it, deletion takes the subtree.
#include "app/pages/com_service/mind_map/mind_map_canvas_editor.h"
#include "mind_map_test_tree.h"

#include "app/pages/com_service/mind_map/mind_map_node_dialogs.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/fake_data_access_context.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace mind_map_test;

namespace {

// Lays out a small tree (a root with the children a and b, and a leaf under a) in an 800 × 600
// view and calls the editor as the buttons and menus would. Results are read from the nodes, from
// their rectangles after layout, and from the changes and deleted lists, which the editor's two
// callbacks fill. Dialogs and toasts are looked up on the overlay and tapped there, so steps
// behind a dialog are finished by waiting.
class MindMapCanvasEditorTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // The style config is one instance for the whole process; values left by an earlier test
        // would change sizes and colours here.
        MindMapStyleConfig::instance().values.clear();
        root = node(1, 25); // 116 × 36
        a = add(root, node(2, 10));
        b = add(root, node(3, 10));
        leaf = add(a, node(4, 5));
        // A fixed width per character makes the layout calculable whatever fonts are installed:
        // the root's 25 characters give 25 × 4 + 16 = 116.
        view = new MindMapView(page, std::make_shared<FixedWidthMeasurer>());
        view->resize(800, 600);
        view->show();
        view->setRoot(root);
        editor = new MindMapCanvasEditor(view);
        editor->onNodeChanged = [this](const NodePtr& n, bool withChildren) { changes.append({n, withChildren}); };
        editor->onNodeDeleted = [this](const NodePtr& n) { deleted.append(n); };
    }
    void TearDown() override
    {
        // The view was created on page, which comes from the base fixture, so it goes before the
        // base is torn down.
        delete view;
        OverlayFixture::TearDown();
    }
    // A node without a layout gives an empty rectangle, so a comparison fails instead of reading
    // an empty optional.
    QRectF rectOf(const NodePtr& n) const { return n->rect.value_or(QRectF()); }

    FakeDataAccessContext ctx;
    NodePtr root, a, b, leaf;
    MindMapView* view = nullptr;
    MindMapCanvasEditor* editor = nullptr;
    // Each entry holds the reported node and whether its children are to be saved with it.
    QList<std::pair<NodePtr, bool>> changes;
    QList<NodePtr> deleted;
};

TEST_F(MindMapCanvasEditorTest, ANewLeftChildKeepsThePressedButtonUnderThePointer)
{
    const QRectF r = rectOf(root);
    // Taken before the child exists, because adding it lays the tree out again.
    const QPointF anchor(r.left() - 10, r.center().y());
    const NodePtr child = editor->createChildNode(root, u"left"_s, anchor);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->direction, u"left"_s);
    EXPECT_EQ(root->children.last(), child);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].first, child);
    EXPECT_FALSE(changes[0].second);
    // The rectangle is read again: the root now has a branch on its left, yet its left edge and
    // middle height must come out unchanged.
    const QRectF moved = rectOf(root);
    EXPECT_EQ(QPointF(moved.left() - 10, moved.center().y()), anchor) << "the button stays where it was pressed";
    ASSERT_TRUE(top<RvInputDialog>());
    EXPECT_TRUE(top<RvInputDialog>()->findChildren<QLabel*>().size() >= 1);
}

TEST_F(MindMapCanvasEditorTest, ASiblingAboveTheFirstChildIsHoveredAndItsParentSavedWithChildren)
{
    const NodePtr sibling = editor->createSiblingNode(a, true);
    ASSERT_TRUE(sibling);
    EXPECT_EQ(root->children.first(), sibling);
    EXPECT_EQ(view->hoverNode(), sibling);
    ASSERT_EQ(changes.size(), 1);
    // Inserting in front changes the places of a and b, so the parent is reported with its
    // children instead of the new node alone.
    EXPECT_EQ(changes[0].first, root);
    EXPECT_TRUE(changes[0].second);
    EXPECT_FALSE(editor->createSiblingNode(root, false)) << "the root has no siblings";
}

TEST_F(MindMapCanvasEditorTest, AnEmptyTextIsRefusedAndTheDialogStays)
{
    editor->showEditDialog(leaf);
    auto* dialog = top<RvInputDialog>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QString());
    tap(dialog->confirmWell());
    EXPECT_EQ(lastToastText(), u"请输入节点内容"_s);
    // The same dialog object must still be on top, not a new one opened in its place.
    EXPECT_EQ(top<RvInputDialog>(), dialog);
    dialog->field()->setText(u"新的话"_s);
    tap(dialog->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return leaf->content == u"新的话"_s; }));
    EXPECT_EQ(changes.last().first, leaf);
    // Three characters give 3 × 4 + 16 = 28, where the five before gave 36.
    EXPECT_EQ(rectOf(leaf).width(), 3 * 4 + 16) << "laid out again with the new text";
}

TEST_F(MindMapCanvasEditorTest, MenuActionsChangeTheNodeAndReportIt)
{
    // This runs before anything is copied: pasting then shows the hint and reports no change.
    editor->runAction(b, MindMapNodeEdits::kPasteStyle);
    EXPECT_EQ(lastToastText(), u"请先复制格式"_s);
    EXPECT_TRUE(changes.isEmpty());

    editor->runAction(root, MindMapNodeEdits::kCopyStyle);
    EXPECT_EQ(lastToastText(), u"格式已复制，右键其他节点粘贴格式"_s);
    editor->runAction(b, MindMapNodeEdits::kPasteStyle);
    EXPECT_EQ(b->fontSize, 20);
    EXPECT_EQ(b->bgColor, u"#FF3042A7"_s);
    editor->runAction(b, MindMapNodeEdits::kBold);
    EXPECT_EQ(b->isBold, 1);
    editor->runAction(b, MindMapNodeEdits::kFontBig);
    EXPECT_EQ(b->fontSize, 22);
    // Pasting, bold and the larger font report one change each; copying leaves the node as it was
    // and reports none.
    EXPECT_EQ(changes.size(), 3);

    editor->showNodeMenu(root);
    auto* menu = top<RvReasonDialog>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->builtCells().size(), 10) << "the root's menu has no 删除节点";
}

TEST_F(MindMapCanvasEditorTest, DeletingANodeAfterTheConfirmationTakesItsSubtree)
{
    editor->runAction(a, MindMapNodeEdits::kDelNode);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_TRUE(confirm);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !deleted.isEmpty(); }));
    // Just a is reported although its leaf goes with it, so whoever handles onNodeDeleted has to
    // take the subtree from the node.
    EXPECT_EQ(deleted, QList<NodePtr>{a});
    EXPECT_EQ(root->children, QList<NodePtr>{b});
}

} // namespace
