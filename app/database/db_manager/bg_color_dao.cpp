#include "app/database/db_manager/bg_color_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;

Status BgColorDao::add(const QString& colorString, qint64 colorValue)
{
    if (colorString.isEmpty())
        return Status::success();
    BgColorBox color;
    color.colorString = colorString;
    color.colorValue = colorValue;
    return dao::word_list::add(color);
}

Result<QList<BgColorBox>> BgColorDao::getAll()
{
    return dao::box<BgColorBox>().query().order(BgColorBox_::createTime, dao::kAsc).find();
}

Status BgColorDao::update(BgColorBox color, bool byHand)
{
    return dao::word_list::update(color, byHand);
}

Status BgColorDao::remove(const BgColorBox& color, bool byHand)
{
    return dao::word_list::removeWithRecords<BgColorBox>({color}, byHand);
}

platform::Status BgColorDao::syncAll(QList<BgColorBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
