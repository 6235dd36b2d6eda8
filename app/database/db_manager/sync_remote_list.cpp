/*
 * Builds the error text for a list item that is not an object and logs items passed over without
 * an id.
 */
#include "app/database/db_manager/sync_remote_list.h"

#include <QDebug>

QString SyncRemoteList::notAnObjectMessage(const QString& recordType)
{
    return QStringLiteral("备份中的记录无法读取：%1 的列表里有一项不是记录").arg(recordType);
}

void SyncRemoteList::warnNoId(const QString& recordType)
{
    qWarning().noquote() << "sync: passed over a" << recordType << "without an id";
}
