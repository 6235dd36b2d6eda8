#pragma once
// The dialogs of node editing, shared by the canvas and the outline: the text dialog ("新增节点" or
// "编辑节点": several lines, Enter submits, Alt+Enter breaks the line, an empty text is refused with
// "请输入节点内容" and the dialog stays), the node menu ("选择操作") and the delete confirmation.
#include "app/pages/com_service/mind_map/mind_map_node_edits.h"

#include <QString>
#include <functional>

namespace MindMapNodeDialogs {

inline const QString kEmptyText = QStringLiteral("请输入节点内容");

void showEditDialog(const QString& content, bool isAdd, std::function<void(const QString&)> onSubmit);
// Each entry's key reaches onPick; a tap outside closes the menu without one.
void showNodeMenu(const QList<MindMapNodeEdits::MenuEntry>& entries, std::function<void(const QString& key)> onPick);
void confirmDelete(std::function<void()> onConfirm);

} // namespace MindMapNodeDialogs
