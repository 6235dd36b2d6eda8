// Edits of single nodes: new children and siblings, the node menu's entries, font sizes within
// 10 … 50, bold, the style clipboard and the default style.
#include "app/pages/com_service/mind_map/mind_map_node_edits.h"

#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "support/fake_data_access_context.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace edits = MindMapNodeEdits;

namespace {

using NodePtr = std::shared_ptr<MindMapNodeBox>;

// The fixture builds small trees in memory and hands them to the edit functions, which change the
// nodes in place and, for styles, report whether a repaint is enough or a new layout is needed.
// Values a node doesn't set itself come from the shared MindMapStyleConfig by level, so it is
// cleared before and after each test. The fake context supplies the clock that new nodes are
// stamped with.
class MindMapNodeEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MindMapStyleConfig::instance().values.clear();
        root = node(1, 0, u"根"_s);
    }
    void TearDown() override { MindMapStyleConfig::instance().values.clear(); }
    // With a parent, the node is linked both ways and appended as its last child. Without one it
    // stays detached even if pid names a node, which the sibling test relies on.
    NodePtr node(qint64 id, qint64 pid, const QString& content, const NodePtr& parent = nullptr,
                 const QString& direction = u"right"_s)
    {
        auto n = std::make_shared<MindMapNodeBox>();
        n->id = id;
        n->mapId = 77;
        n->pid = pid;
        n->content = content;
        n->direction = direction;
        if (parent) {
            n->parent = parent;
            n->level = parent->level + 1;
            // Read before the append, so the first child gets 0 and the index matches the position
            // in the list.
            n->sortIndex = parent->children.size();
            parent->children.append(n);
        }
        return n;
    }
    static QStringList contents(const NodePtr& parent)
    {
        QStringList out;
        for (const NodePtr& child : parent->children)
            out << child->content;
        return out;
    }
    static QList<qint64> sortIndexes(const NodePtr& parent)
    {
        QList<qint64> out;
        for (const NodePtr& child : parent->children)
            out << child->sortIndex;
        return out;
    }
    static QStringList keys(const QList<edits::MenuEntry>& entries)
    {
        QStringList out;
        for (const auto& entry : entries)
            out << entry.key;
        return out;
    }

    FakeDataAccessContext ctx;
    NodePtr root;
};

TEST_F(MindMapNodeEditsTest, ANewChildIsAppendedOnItsSideWithoutTextOrStyle)
{
    node(2, 1, u"甲"_s, root);
    const NodePtr child = edits::createChildNode(root, u"left"_s);
    ASSERT_TRUE(child);
    EXPECT_EQ(root->children.last(), child);
    EXPECT_EQ(child->direction, u"left"_s);
    // The existing child 甲 holds index 0, so the appended one gets 1.
    EXPECT_EQ(child->sortIndex, 1);
    EXPECT_EQ(child->pid, 1);
    EXPECT_EQ(child->mapId, 77);
    EXPECT_EQ(child->level, 2);
    EXPECT_TRUE(child->content.isEmpty());
    // A font size of 0 means the node has none of its own and uses its level's default.
    EXPECT_EQ(child->fontSize, 0);
    EXPECT_FALSE(child->textColor);
    EXPECT_EQ(child->createTime, ctx.currentTimeMillis());
    EXPECT_EQ(child->parent.lock(), root);
}

TEST_F(MindMapNodeEditsTest, ASiblingAboveTheFirstChildGoesFirstAndTheSiblingsAreRenumbered)
{
    const NodePtr first = node(2, 1, u"甲"_s, root);
    // The index 9 leaves a gap on purpose: the expected 0, 1, 2 can only come from renumbering by
    // position.
    node(3, 1, u"乙"_s, root)->sortIndex = 9;
    const NodePtr above = edits::createSiblingNode(first, true);
    ASSERT_TRUE(above);
    // New siblings start without text, so a name is given afterwards to make the order readable in
    // contents().
    above->content = u"新"_s;
    EXPECT_EQ(contents(root), (QStringList{u"新"_s, u"甲"_s, u"乙"_s}));
    EXPECT_EQ(sortIndexes(root), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(above->direction, first->direction);

    const NodePtr below = edits::createSiblingNode(first, false);
    below->content = u"后"_s;
    EXPECT_EQ(contents(root), (QStringList{u"新"_s, u"甲"_s, u"后"_s, u"乙"_s}));
    EXPECT_EQ(sortIndexes(root), (QList<qint64>{0, 1, 2, 3}));
}

TEST_F(MindMapNodeEditsTest, TheRootAndDetachedNodesGetNoSibling)
{
    // The root has no parent whose children list could take a sibling, so the result is null.
    EXPECT_FALSE(edits::createSiblingNode(root, true));
    // Its pid of 1 matches the root's id, yet no sibling is made: the parent link decides, not the
    // pid.
    const NodePtr orphan = node(5, 1, u"孤"_s); // a pid but no parent in the tree
    EXPECT_FALSE(edits::createSiblingNode(orphan, false));
    EXPECT_FALSE(edits::createSiblingNode(nullptr, false));
}

TEST_F(MindMapNodeEditsTest, TheMenuOffersBoldOnlyWhereTheLevelIsNotBoldAndDeletionNotForTheRoot)
{
    const NodePtr child = node(2, 1, u"甲"_s, root);
    const QStringList common{u"text"_s, u"bg"_s, u"border"_s, u"line"_s, u"fontSmall"_s, u"fontBig"_s};
    // The second argument says whether the node is the root; with true, delNode is left out.
    EXPECT_EQ(keys(edits::menuEntries(*root, true)),
              (common + QStringList{u"bold"_s, u"copyStyle"_s, u"pasteStyle"_s, u"defStyle"_s}));
    child->isBold = 1;
    EXPECT_EQ(keys(edits::menuEntries(*child, false)),
              (common + QStringList{u"cancelBold"_s, u"copyStyle"_s, u"pasteStyle"_s, u"defStyle"_s, u"delNode"_s}));
    EXPECT_EQ(edits::menuEntries(*child, false).first(), (edits::MenuEntry{u"文字颜色"_s, u"text"_s}));

    // Once level 2 is bold by default, neither bold entry is offered, even though this child still
    // has isBold set to 1 from above.
    MindMapStyleConfig::instance().values.insert(MindMapStyleConfig::key(2, u"bold"_s), true);
    EXPECT_FALSE(keys(edits::menuEntries(*child, false)).contains(u"bold"_s));
    EXPECT_FALSE(keys(edits::menuEntries(*child, false)).contains(u"cancelBold"_s));
}

TEST_F(MindMapNodeEditsTest, FontSizesMoveByTwoWithinTenAndFifty)
{
    struct Row {
        const char* what;
        qint64 own;
        bool bigger;
        qint64 expected;
    };
    // The step is 2 and the result is clamped: 11 - 2 = 9 becomes 10, and 49 + 2 = 51 becomes 50.
    // A size of 0 is first replaced by the level's 18, giving 20 or 16.
    const Row rows[] = {
        {"smaller from 11", 11, false, 10},
        {"smaller stays at 10", 10, false, 10},
        {"bigger from 49", 49, true, 50},
        {"bigger stays at 50", 50, true, 50},
        {"a level-2 node without its own size (18) grows to 20", 0, true, 20},
        {"and shrinks to 16", 0, false, 16},
    };
    const NodePtr child = node(2, 1, u"甲"_s, root);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row sets its own starting size, so the last one shrinks from the default of 18 and
        // not from the 20 of the row before.
        child->fontSize = row.own;
        // A relayout is reported even when the size is already at its limit and doesn't change.
        EXPECT_EQ(row.bigger ? edits::fontBig(*child) : edits::fontSmall(*child), edits::Effect::relayout);
        EXPECT_EQ(child->fontSize, row.expected);
    }
}

TEST_F(MindMapNodeEditsTest, ColoursAndBoldOnlyRepaint)
{
    EXPECT_EQ(edits::setColor(*root, u"bg"_s, 0xFF112233), edits::Effect::repaint);
    // The colour is stored as text with alpha first, so 0xFF112233 becomes #FF112233.
    EXPECT_EQ(root->bgColor, u"#FF112233"_s);
    EXPECT_EQ(edits::currentColor(*root, u"bg"_s).rgba(), 0xFF112233u);
    // The root has no text colour of its own, and setting the background must not give it one.
    EXPECT_EQ(edits::currentColor(*root, u"text"_s).rgba(), 0xFFFFFFFFu) << "the level's default";
    EXPECT_EQ(edits::setBold(*root, true), edits::Effect::repaint);
    EXPECT_EQ(root->isBold, 1);
}

TEST_F(MindMapNodeEditsTest, APastedStyleHoldsTheSourcesEffectiveValuesAndTheDefaultStyleKeepsBold)
{
    const NodePtr child = node(2, 1, u"甲"_s, root);
    child->isBold = 1;
    // The root has no style of its own, so these values are the defaults of level 1. Copying the
    // resolved values, not the empty fields, is what keeps the look when they're pasted into a
    // node of level 2.
    const CopyStyle copied = edits::copyStyle(*root);
    EXPECT_EQ(copied.fontSize, 20);
    EXPECT_EQ(copied.bgColor, u"#FF3042A7"_s);
    EXPECT_EQ(copied.textColor, u"#FFFFFFFF"_s);
    EXPECT_EQ(copied.lineColor, u"#FF727ECB"_s);
    EXPECT_EQ(copied.isBold, 0);

    // Pasting can change the font size and with it the box, so it asks for a relayout where a
    // colour alone asks for a repaint. The source's isBold of 0 also replaces the child's 1.
    EXPECT_EQ(edits::pasteStyle(*child, copied), edits::Effect::relayout);
    EXPECT_EQ(child->fontSize, 20);
    EXPECT_EQ(child->bgColor, u"#FF3042A7"_s);
    EXPECT_EQ(child->isBold, 0);
    // The defaults change later: the pasted node keeps what it took.
    MindMapStyleConfig::instance().values.insert(MindMapStyleConfig::key(1, u"bg_color"_s), u"#FF000000"_s);
    EXPECT_EQ(edits::currentColor(*child, u"bg"_s).rgba(), 0xFF3042A7u);

    child->isBold = 1;
    // Clears the own size and colours so that the level's defaults apply again. Bold is left
    // alone, unlike in pasteStyle, which is why it is set to 1 just before.
    EXPECT_EQ(edits::defStyle(*child), edits::Effect::relayout);
    EXPECT_EQ(child->fontSize, 0);
    EXPECT_FALSE(child->bgColor);
    EXPECT_FALSE(child->textColor);
    EXPECT_FALSE(child->borderColor);
    EXPECT_FALSE(child->lineColor);
    EXPECT_EQ(child->isBold, 1);
}

} // namespace
