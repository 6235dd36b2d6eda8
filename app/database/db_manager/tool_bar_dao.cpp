/*
 * Seeds and lists the toolbar entries. The seeding hands each code with its label to add, which
 * asks exist first, so a repeated start leaves stored entries as they are.
 */
#include "app/database/db_manager/tool_bar_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;

Status ToolBarDao::add(const QString& name, qint64 code)
{
    LET(exists, exist(code));
    if (exists)
        return Status::success();
    ToolbarBox entry;
    entry.name = name;
    entry.code = code;
    entry.enable = true;
    // The false leaves out the edit stamp, so seeding at a start does not pass for an edit.
    return dao::word_list::add(entry, false);
}

Result<bool> ToolBarDao::exist(qint64 code)
{
    LET(n, dao::box<ToolbarBox>().query(ToolbarBox_::code.equals(code)).count());
    return n > 0;
}

Result<QList<ToolbarBox>> ToolBarDao::getAll()
{
    return dao::word_list::findInHandOrder<ToolbarBox, ToolbarBox_>();
}

Status ToolBarDao::createDefDataIfNeeded()
{
    static const char16_t* const names[] = {u"撤回",     u"重做",     u"光标左移", u"光标右移", u"段落上移",
                                            u"段落下移", u"选中段落", u"复制选中/正文", u"粘贴", u"剪切选中",
                                            u"聚焦文首", u"聚焦文末", u"新建标记"};
    // Codes start at 1 and the array at 0: code 1 takes names[0], code 13 takes names[12], the
    // last. A longer array needs a higher bound here.
    for (qint64 code = 1; code <= 13; ++code)
        TRY(add(QString::fromUtf16(names[code - 1]), code));
    return Status::success();
}

platform::Status ToolBarDao::syncAll(QList<ToolbarBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
