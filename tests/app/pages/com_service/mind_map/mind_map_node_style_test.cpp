// The style a mind-map node is drawn with: its own, else the default of its level.
#include "app/pages/com_service/mind_map/mind_map_node_style.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mind_map_node_style_test {

using namespace MindMapNodeStyle;

// A preferences store of its own for each test, and the level defaults left as they were found.
class MindMapNodeStyleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RvGlobal::init(folder.path()).ok()); }
    void TearDown() override
    {
        RvGlobal::reset();
        MindMapStyleConfig::instance().values.clear();
    }
    QTemporaryDir folder;
};

TEST_F(MindMapNodeStyleTest, OwnStyleOrTheDefaultOfTheLevel)
{
    auto& config = MindMapStyleConfig::instance();
    config.values.insert(MindMapStyleConfig::key(2, QStringLiteral("bold")), true);

    MindMapNodeBox node;
    node.level = 2;
    node.isBold = 0;
    EXPECT_TRUE(getDefLeverBold(node)) << "a level default of bold is not turned off by the node";
    EXPECT_TRUE(getDefLeverBold(node, true));
    node.level = 3;
    node.isBold = 1;
    EXPECT_TRUE(getDefLeverBold(node));
    EXPECT_FALSE(getDefLeverBold(node, true));

    node.level = 7;
    node.fontSize = 0;
    EXPECT_EQ(getDefFontSize(node), 15.0);
    node.fontSize = 24;
    EXPECT_EQ(getDefFontSize(node), 24.0);

    node.level = 1;
    EXPECT_EQ(getDefLeverBgColor(node).rgba(), 0xFF3042A7u);
    node.bgColor = QStringLiteral("#FF00FF00");
    EXPECT_EQ(getDefLeverBgColor(node).rgba(), 0xFF00FF00u);
    node.textColor = QStringLiteral("#GGGGGG");
    EXPECT_EQ(getDefLeverTextColor(node).rgba(), 0xFFFFFFFFu);
    node.borderColor = QString();
    EXPECT_EQ(getDefLeverBorderColor(node).rgba(), 0xFF3042A7u);
    EXPECT_EQ(getDefLeverLineColor(node).rgba(), 0xFF727ECBu);
}

} // namespace mind_map_node_style_test
