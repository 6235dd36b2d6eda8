#include "app/database/db_manager/app_data_access_context.h"

#include "app/utils/account_util.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

AppDataAccessContext& AppDataAccessContext::instance()
{
    static AppDataAccessContext context;
    return context;
}

void AppDataAccessContext::updateEditTime()
{
    Tools::updateEditTime();
}

bool AppDataAccessContext::isFormatIndent()
{
    return WriteSpUtil::isFormatIndent();
}

qint64 AppDataAccessContext::historyMaxQty()
{
    return WriteSpUtil::getHistoryMaxQty();
}

int AppDataAccessContext::chapterSortType()
{
    return int(WriteSpUtil::getChapterSortType());
}

QString AppDataAccessContext::author()
{
    return WriteSpUtil::getAuthor();
}

void AppDataAccessContext::setAuthor(const QString& author)
{
    platform::ignoreResult(WriteSpUtil::setAuthor(author),
                           "the default author is a convenience: a failed write leaves the previous one");
}

qint64 AppDataAccessContext::lastBackupTimeCloud()
{
    return AccountUtils::getLastBackupTimeCloud();
}

int AppDataAccessContext::textCountShowType()
{
    return int(WriteSpUtil::getTextCountShowType());
}

bool AppDataAccessContext::bookOrderDesc()
{
    return WriteSpUtil::getBookOrderDesc();
}

void AppDataAccessContext::removePreference(const QString& key)
{
    platform::ignoreResult(RvSpUtil::remove(key),
                           "a key that stays only makes the next sync skip an import it would redo");
}

OpenChapterEditor* AppDataAccessContext::openChapterEditor()
{
    return _editorLookup ? _editorLookup() : nullptr;
}
