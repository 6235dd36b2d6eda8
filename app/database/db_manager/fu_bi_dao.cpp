#include "app/database/db_manager/fu_bi_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"

using platform::Status;

Status FuBiDao::deleteOfBook(qint64 bookId)
{
    // One record with the book's id, and one per mark so that sync cannot bring a mark back
    // without its book.
    DAO_TRY(dao::inTransaction([&]() -> Status {
        DAO_TRY(LocalDeleteRecordDao::removeMatching(FuBiBox_::bookId.equals(bookId)));
        return LocalDeleteRecordDao::addRecord(bookId);
    }));
    dao::context().updateEditTime();
    return Status::success();
}
