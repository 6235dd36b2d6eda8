#include "app/database/db_manager/card_type_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"

using platform::Result;
using platform::Status;

Result<qint64> CardTypeDao::count(qint64 bookId)
{
    return dao::box<CardTypeBox>().query(CardTypeBox_::bookId.equals(bookId)).count();
}

Result<qint64> CardTypeDao::addCardType(const QString& name, qint64 bookId)
{
    CardTypeBox type;
    type.id = Tools::nanoTime();
    type.name = name;
    type.bookId = bookId;
    type.createTime = Tools::currentTimeMillis();
    type.updateTime = Tools::currentTimeMillis();
    DAO_TRY(dao::inTransaction([&]() -> Status {
        DAO_LET(n, count(bookId));
        type.sortIndex = n;
        DAO_TRY(dao::box<CardTypeBox>().put(type));
        return Status::success();
    }));
    dao::context().updateEditTime();
    return type.id;
}

Status CardTypeDao::deleteOfBook(qint64 bookId)
{
    DAO_TRY(LocalDeleteRecordDao::removeMatching(CardTypeBox_::bookId.equals(bookId)));
    dao::context().updateEditTime();
    return Status::success();
}
