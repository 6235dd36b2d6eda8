/*
 * Each getter answers with one drawing property of a node, taking the node's own stored value
 * where it counts as set and otherwise asking MindMapStyleConfig for the default of the node's
 * level.
 */
#include "app/pages/com_service/mind_map/mind_map_node_style.h"

#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/utils/tools_util.h"

namespace mind_map_node_style {

QColor ownOrLevelColor(const std::optional<QString>& own, const QColor& levelDefault)
{
    if (own && !own->isEmpty()) {
        // A stored string that does not parse as a colour is treated like an absent one, so the
        // level's default is drawn.
        if (auto color = Tools::hexToColorOrNull(*own))
            return *color;
    }
    return levelDefault;
}

} // namespace mind_map_node_style

namespace MindMapNodeStyle {

using mind_map_node_style::ownOrLevelColor;

QColor getDefLeverTextColor(const MindMapNodeBox& node)
{
    return ownOrLevelColor(node.textColor, MindMapStyleConfig::instance().getDefTextColor(int(node.level)));
}

QColor getDefLeverBgColor(const MindMapNodeBox& node)
{
    return ownOrLevelColor(node.bgColor, MindMapStyleConfig::instance().getDefBgColor(int(node.level)));
}

QColor getDefLeverBorderColor(const MindMapNodeBox& node)
{
    return ownOrLevelColor(node.borderColor, MindMapStyleConfig::instance().getDefBorderColor(int(node.level)));
}

QColor getDefLeverLineColor(const MindMapNodeBox& node)
{
    return ownOrLevelColor(node.lineColor, MindMapStyleConfig::instance().getDefLineColor(int(node.level)));
}

bool getDefLeverBold(const MindMapNodeBox& node, bool onlyDef)
{
    // Only an isBold of 1 counts as the node's own; with 0 a level that is bold by default stays
    // bold. onlyDef skips the node's flag.
    if (!onlyDef && node.isBold == 1)
        return true;
    return MindMapStyleConfig::instance().getDefBold(int(node.level));
}

double getDefFontSize(const MindMapNodeBox& node)
{
    if (node.fontSize != 0)
        return double(node.fontSize);
    return double(MindMapStyleConfig::instance().getDefFontSize(int(node.level)));
}

} // namespace MindMapNodeStyle
