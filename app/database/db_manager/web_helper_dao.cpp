/*
 * Keeps the saved sites by handing most of the work to the shared word_list helpers, which set
 * ids, times and edit stamps. Its own part is the refusal of empty input, the filter on enabled
 * sites and the seeding of one default site.
 */
#include "app/database/db_manager/web_helper_dao.h"

#include "app/database/db_manager/stored_changes.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;
using WH = WebHelperBox_;

Status WebHelperDao::add(const QString& name, const QString& url)
{
    // The caller gets success here too, so the status does not tell whether a site was stored.
    if (name.isEmpty() || url.isEmpty())
        return Status::success();
    WebHelperBox site;
    site.name = name;
    site.url = url;
    site.enable = true;
    return dao::word_list::add(site);
}

Result<qint64> WebHelperDao::count()
{
    return dao::box<WebHelperBox>().count();
}

Result<QList<WebHelperBox>> WebHelperDao::getAll()
{
    return dao::word_list::findInHandOrder<WebHelperBox, WH>();
}

Result<QList<WebHelperBox>> WebHelperDao::getAllEnabled()
{
    return dao::word_list::findInHandOrder<WebHelperBox, WH>(WH::enable.equals(true));
}

Status WebHelperDao::update(WebHelperBox site, bool byHand)
{
    return dao::word_list::update(site, byHand);
}

Status WebHelperDao::updateList(QList<WebHelperBox> sites)
{
    return dao::word_list::updateList(std::move(sites));
}

Status WebHelperDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<WebHelperBox>(ids);
}

Status WebHelperDao::deleteList(const QList<WebHelperBox>& sites)
{
    return dao::word_list::removeWithRecords(sites, true);
}

Status WebHelperDao::createDefDataIfNeeded()
{
    LET(n, count());
    // One stored site of any kind stops the seeding. Once the last site is deleted, the next call
    // adds the default again.
    if (n > 0)
        return Status::success();
    return add(kDefaultSiteName, kDefaultSiteUrl);
}

platform::Status WebHelperDao::syncAll(QList<WebHelperBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
