#pragma once
// The style a mind-map node is drawn with: its own colours, boldness and font size where it has
// them, else the default of its level in the theme in force (MindMapStyleConfig).
#include "app/database/tables/mind_map_node_box.h"

#include <QColor>

namespace MindMapNodeStyle {

QColor getDefLeverTextColor(const MindMapNodeBox& node);
QColor getDefLeverBgColor(const MindMapNodeBox& node);
QColor getDefLeverBorderColor(const MindMapNodeBox& node);
QColor getDefLeverLineColor(const MindMapNodeBox& node);
bool getDefLeverBold(const MindMapNodeBox& node, bool onlyDef = false);
double getDefFontSize(const MindMapNodeBox& node);

} // namespace MindMapNodeStyle
