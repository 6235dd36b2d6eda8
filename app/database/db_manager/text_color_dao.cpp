/*
 * Hands the work on to shared helpers: adding, updating and removing go to the word-list
 * functions, and a merge goes to the content-key merge, so a colour's text decides there and not
 * its id. Only the reading is queried here.
 */
#include "app/database/db_manager/text_color_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;

Status TextColorDao::add(const QString& colorString, qint64 colorValue)
{
    // Returns success, so the caller cannot tell this case from a stored colour.
    if (colorString.isEmpty())
        return Status::success();
    TextColorBox color;
    color.colorString = colorString;
    color.colorValue = colorValue;
    return dao::word_list::add(color);
}

Result<QList<TextColorBox>> TextColorDao::getAll()
{
    return dao::box<TextColorBox>().query().order(TextColorBox_::createTime, dao::kAsc).find();
}

Status TextColorDao::update(TextColorBox color, bool byHand)
{
    return dao::word_list::update(color, byHand);
}

Status TextColorDao::remove(const TextColorBox& color, bool byHand)
{
    return dao::word_list::removeWithRecords<TextColorBox>({color}, byHand);
}

platform::Status TextColorDao::syncAll(QList<TextColorBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
