#include "app/pages/com_service/mind_map/mind_map_node_dialogs.h"

#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

using namespace Qt::StringLiterals;

namespace MindMapNodeDialogs {

void showEditDialog(const QString& content, bool isAdd, std::function<void(const QString&)> onSubmit)
{
    RvInputDialogOptions options;
    options.defValue = content;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyText); };
    options.multiline = true;
    options.maxLines = 6;
    options.placeHolder = u"请输入...(Alt+Enter换行，Enter提交)"_s;
    options.altEnterNewLine = true;
    options.dialogWidth = 450;
    options.barrierDismissible = false;
    RvDialog::showInputDialog(isAdd ? u"新增节点"_s : u"编辑节点"_s, std::move(onSubmit), options);
}

void showNodeMenu(const QList<MindMapNodeEdits::MenuEntry>& entries, std::function<void(const QString& key)> onPick)
{
    RvDialog::showReasonDialog(
        [entries, onPick = std::move(onPick)](int index) {
            if (index >= 0 && index < entries.size())
                onPick(entries[index].key);
        },
        450, [entries](int index) { return entries.value(index).label; }, u"选择操作"_s, int(entries.size()));
}

void confirmDelete(std::function<void()> onConfirm)
{
    RvDialog::showConfirmDialog(u"确认删除该节点么？"_s, std::move(onConfirm));
}

} // namespace MindMapNodeDialogs
