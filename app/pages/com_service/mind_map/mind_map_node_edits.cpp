#include "app/pages/com_service/mind_map/mind_map_node_edits.h"

#include "app/pages/com_service/mind_map/mind_map_node_style.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"

#include <QColor>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mind_map_node_edits_cpp {

std::optional<QString> MindMapNodeBox::*colorField(const QString& key)
{
    if (key == MindMapNodeEdits::kText)
        return &MindMapNodeBox::textColor;
    if (key == MindMapNodeEdits::kBg)
        return &MindMapNodeBox::bgColor;
    if (key == MindMapNodeEdits::kBorder)
        return &MindMapNodeBox::borderColor;
    if (key == MindMapNodeEdits::kLine)
        return &MindMapNodeBox::lineColor;
    return nullptr;
}

qint64 currentSize(const MindMapNodeBox& node)
{
    return qint64(std::floor(MindMapNodeStyle::getDefFontSize(node)));
}

} // namespace mind_map_node_edits_cpp

namespace MindMapNodeEdits {

using namespace mind_map_node_edits_cpp;

NodePtr newNode(qint64 mapId, qint64 parentId, const QString& direction, qint64 sortIndex)
{
    auto node = std::make_shared<MindMapNodeBox>();
    node->id = Tools::nanoTime();
    node->mapId = mapId;
    node->pid = parentId;
    node->direction = direction;
    node->sortIndex = sortIndex;
    node->createTime = ToolsClock::currentTimeMillis();
    node->updateTime = node->createTime;
    return node;
}

NodePtr createChildNode(const NodePtr& node, const QString& side)
{
    if (!node)
        return nullptr;
    NodePtr child = newNode(node->mapId, node->id, side, node->children.size());
    child->parent = node;
    child->level = node->level + 1;
    node->children.append(child);
    return child;
}

NodePtr createSiblingNode(const NodePtr& node, bool above)
{
    if (!node || node->pid == 0)
        return nullptr;
    const NodePtr parent = node->parent.lock();
    if (!parent)
        return nullptr;
    qsizetype index = -1;
    for (qsizetype i = 0; i < parent->children.size(); ++i)
        if (parent->children[i] && parent->children[i]->id == node->id)
            index = i;
    if (index < 0)
        return nullptr;
    NodePtr sibling = newNode(node->mapId, parent->id, node->direction, 0);
    sibling->parent = parent;
    sibling->level = parent->level + 1;
    parent->children.insert(above ? index : index + 1, sibling);
    for (qsizetype i = 0; i < parent->children.size(); ++i)
        parent->children[i]->sortIndex = i;
    return sibling;
}

QList<MenuEntry> menuEntries(const MindMapNodeBox& node, bool isRoot)
{
    QList<MenuEntry> entries{
        {u"文字颜色"_s, kText},
        {u"背景颜色"_s, kBg},
        {u"边框颜色"_s, kBorder},
        {u"连接线颜色"_s, kLine},
        {u"文字减小"_s, kFontSmall},
        {u"文字加大"_s, kFontBig},
    };
    if (!MindMapNodeStyle::getDefLeverBold(node, true))
        entries.append(node.isBold == 1 ? MenuEntry{u"取消加粗"_s, kCancelBold} : MenuEntry{u"加粗"_s, kBold});
    entries.append({u"复制样式"_s, kCopyStyle});
    entries.append({u"粘贴样式"_s, kPasteStyle});
    entries.append({u"恢复默认样式"_s, kDefStyle});
    if (!isRoot)
        entries.append({u"删除节点"_s, kDelNode});
    return entries;
}

QColor currentColor(const MindMapNodeBox& node, const QString& key)
{
    if (key == kText)
        return MindMapNodeStyle::getDefLeverTextColor(node);
    if (key == kBg)
        return MindMapNodeStyle::getDefLeverBgColor(node);
    if (key == kBorder)
        return MindMapNodeStyle::getDefLeverBorderColor(node);
    return MindMapNodeStyle::getDefLeverLineColor(node);
}

Effect setColor(MindMapNodeBox& node, const QString& key, QRgb color)
{
    auto field = colorField(key);
    if (!field)
        return Effect::none;
    node.*field = Tools::colorToHex(color);
    return Effect::repaint;
}

Effect fontSmall(MindMapNodeBox& node)
{
    node.fontSize = std::max(kMinFontSize, currentSize(node) - 2);
    return Effect::relayout;
}

Effect fontBig(MindMapNodeBox& node)
{
    node.fontSize = std::min(kMaxFontSize, currentSize(node) + 2);
    return Effect::relayout;
}

Effect setBold(MindMapNodeBox& node, bool bold)
{
    node.isBold = bold ? 1 : 0;
    return Effect::repaint;
}

CopyStyle copyStyle(const MindMapNodeBox& node)
{
    CopyStyle style;
    style.fontSize = qRound64(MindMapNodeStyle::getDefFontSize(node));
    style.textColor = Tools::colorToHex(MindMapNodeStyle::getDefLeverTextColor(node).rgba());
    style.borderColor = Tools::colorToHex(MindMapNodeStyle::getDefLeverBorderColor(node).rgba());
    style.bgColor = Tools::colorToHex(MindMapNodeStyle::getDefLeverBgColor(node).rgba());
    style.lineColor = Tools::colorToHex(MindMapNodeStyle::getDefLeverLineColor(node).rgba());
    style.isBold = node.isBold;
    return style;
}

Effect pasteStyle(MindMapNodeBox& node, const CopyStyle& style)
{
    node.textColor = style.textColor;
    node.borderColor = style.borderColor;
    node.bgColor = style.bgColor;
    node.lineColor = style.lineColor;
    node.fontSize = style.fontSize;
    node.isBold = style.isBold;
    return Effect::relayout;
}

Effect defStyle(MindMapNodeBox& node)
{
    node.fontSize = 0;
    node.textColor.reset();
    node.bgColor.reset();
    node.borderColor.reset();
    node.lineColor.reset();
    return Effect::relayout;
}

} // namespace MindMapNodeEdits
