/*
 * Reads, writes and deletes card types, mostly by handing typed conditions to helpers shared with
 * other tables. Deleting also reaches past its own table: one type takes its cards along, and both
 * delete paths ask for the edit stamp themselves once the store work has succeeded.
 */
#include "app/database/db_manager/card_type_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/stored_changes.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/card_box.h"

using platform::Result;
using platform::Status;
namespace bin = dao::recycle_bin;

Result<QList<CardTypeBox>> CardTypeDao::getAllCardTypes()
{
    return dao::box<CardTypeBox>().getAll();
}

Result<QList<CardTypeBox>> CardTypeDao::getAllCardTypesByBookId(qint64 bookId)
{
    return bin::inHandOrder<CardTypeBox, CardTypeBox_>(CardTypeBox_::bookId.equals(bookId));
}

Result<qint64> CardTypeDao::count(qint64 bookId)
{
    return dao::box<CardTypeBox>().query(CardTypeBox_::bookId.equals(bookId)).count();
}

Result<qint64> CardTypeDao::addCardType(const QString& name, qint64 bookId)
{
    return bin::addTypeOfBook<CardTypeBox, CardTypeBox_>(name, bookId);
}

Status CardTypeDao::update(const CardTypeBox& type)
{
    return bin::saveStamped(type);
}

Status CardTypeDao::putAll(QList<CardTypeBox> types)
{
    return bin::putAllStamped(std::move(types));
}

Status CardTypeDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<CardTypeBox>(ids);
}

Status CardTypeDao::deleteCardType(qint64 typeId)
{
    // Type, cards and delete record stand or fall together: a TRY inside the lambda hands its
    // failure to the transaction, which rolls back, and the outer TRY then returns before the
    // stamp.
    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<CardTypeBox>().remove(typeId));
        // Cards are matched by their own typeId, so the type row being gone already does not
        // matter.
        TRY(bin::trashWhere(CardBox_::typeId.equals(typeId)));
        return LocalDeleteRecordDao::addRecord(typeId);
    }));
    // Inside a caller's transaction this only marks that level.
    dao::stampEditTime();
    return Status::success();
}

Status CardTypeDao::deleteOfBook(qint64 bookId)
{
    TRY(LocalDeleteRecordDao::removeMatching(CardTypeBox_::bookId.equals(bookId)));
    dao::stampEditTime();
    return Status::success();
}

platform::Status CardTypeDao::syncAll(QList<CardTypeBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
