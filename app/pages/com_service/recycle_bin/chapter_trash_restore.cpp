/*
 * Brings a trashed chapter or outline item back in two separate steps. chooseTarget opens the
 * choosers and hands a Target to its callback without storing anything; restore stores a Target
 * without asking anything, so the caller joins the two. Inside restore, the read, the row's update
 * and the move of its history depend on each other in that order.
 */
#include "app/pages/com_service/recycle_bin/chapter_trash_restore.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/router/route_map.h"

using namespace Qt::StringLiterals;
using platform::Status;

namespace chapter_trash {

QString restoreText(bool isGang) { return isGang ? u"恢复到作品"_s : u"恢复到分卷"_s; }

void chooseTarget(bool isGang, std::function<void(const Target&)> chosen)
{
    RouteMap::goChooseBookPage([isGang, chosen = std::move(chosen)](const WriteBookBox& book) {
        if (isGang) {
            chosen(Target{book.id, std::nullopt});
            return;
        }
        // `book` is a reference given to this callback, so its id is copied for the volume
        // chooser, which may answer after the callback has returned.
        const qint64 bookId = book.id;
        RouteMap::goChooseJuanPage(bookId, [bookId, chosen](const WriteJuanBox& juan) {
            chosen(Target{bookId, juan.id});
        });
    });
}

Status restore(qint64 id, const Target& target)
{
    return dao::inTransaction([&]() -> Status {
        LET(stored, WriteChapterDao::getChapterById(id));
        // Leaves before any write, so a missing row changes neither chapter nor history.
        if (!stored)
            return Status::failure(kMissing);
        WriteChapterBox row = *stored;
        row.bookId = target.bookId;
        if (target.juanId)
            row.juanId = *target.juanId;
        row.pid = 0;
        row.isDelete = false;
        row.deleteTime = 0;
        TRY(WriteChapterDao::update(&row));
        return WriteChapterHistoryDao::moveToBookId(id, target.bookId);
    });
}

} // namespace chapter_trash
