/*
 * Stores and lists symbol entries through the shared word-list helpers, and fills an empty table
 * with defaults by the same add call that other callers use.
 */
#include "app/database/db_manager/fast_edit_char_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;

Status FastEditCharDao::addCharWithCursorIndex(const QString& value)
{
    // Success is returned although nothing is stored, so a caller cannot tell the two apart.
    if (value.isEmpty())
        return Status::success();
    FastEditCharBox symbol;
    symbol.value = value;
    return dao::word_list::add(symbol);
}

Result<qint64> FastEditCharDao::count()
{
    return dao::box<FastEditCharBox>().count();
}

Result<QList<FastEditCharBox>> FastEditCharDao::getAll()
{
    return dao::word_list::findInHandOrder<FastEditCharBox, FastEditCharBox_>();
}

Status FastEditCharDao::createDefDataIfNeeded()
{
    LET(n, count());
    // A single row is enough to skip all the defaults.
    if (n > 0)
        return Status::success();
    static const char16_t* const defaults[] = {u"，", u"。", u"？", u"！", u"“”", u"：", u"……",
                                               u"、", u"；", u"（）", u"《》", u"【】", u"「」"};
    // Stored one by one in array order; a pair such as （） is one row of two characters.
    for (const char16_t* symbol : defaults)
        TRY(addCharWithCursorIndex(QString::fromUtf16(symbol)));
    return Status::success();
}

platform::Status FastEditCharDao::syncAll(QList<FastEditCharBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
