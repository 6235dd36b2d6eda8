#include "app/database/db_manager/card_dao.h"

#include "app/database/db_manager/dao_support.h"

using platform::Status;

Status CardDao::deleteOfBook(qint64 bookId)
{
    auto box = dao::box<CardBox>();
    DAO_LET(cards, box.query(CardBox_::bookId.equals(bookId)).find());
    const qint64 now = Tools::currentTimeMillis();
    for (CardBox& card : cards) {
        card.isDelete = 1;
        card.updateTime = now;
    }
    DAO_TRY(box.putMany(cards));
    dao::context().updateEditTime();
    return Status::success();
}
