#include "app/database/db_manager/chapter_placement.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"

#include <algorithm>

using platform::Result;
using platform::Status;

Result<ChapterPlacement::Placed> ChapterPlacement::addBeside(qint64 besideId, bool above, const QString& name,
                                                             const QString& content)
{
    Placed placed;
    TRY(dao::inTransaction([&]() -> Status {
        LET(beside, WriteChapterDao::getChapterById(besideId));
        if (!beside)
            return Status::success();
        LET(volume, WriteChapterDao::getAllChapterByJuanId(beside->juanId, false));
        qint64 s = -1;
        QList<bool> changed(volume.size(), false);
        for (qsizetype i = 0; i < volume.size(); ++i) {
            WriteChapterBox& row = volume[i];
            if (row.sortIndex != i) {
                row.sortIndex = i;
                row.updateTime += 1;
                changed[i] = true;
            }
            if (row.id == besideId)
                s = i;
        }
        if (s < 0) // in the recycle bin or an outline item: it has no place among the chapters
            return Status::success();
        const qint64 newIndex = above ? s : s + 1;
        for (qsizetype i = 0; i < volume.size(); ++i) {
            WriteChapterBox& row = volume[i];
            const bool shifts = above ? row.sortIndex >= s : row.sortIndex > s;
            if (!shifts)
                continue;
            row.sortIndex += above ? 1 : 2;
            row.version += 1;
            row.updateTime += 1;
            changed[i] = true;
        }
        placed.id = ToolsClock::nanoTime();
        TRY(WriteChapterDao::addChapter(beside->bookId, beside->juanId, placed.id, 0, false, false, name, content,
                                        newIndex));
        for (qsizetype i = 0; i < volume.size(); ++i) {
            if (changed[i])
                placed.changed.append(volume[i]);
        }
        TRY(dao::box<WriteChapterBox>().putMany(placed.changed));
        ChapterChangeNotifier::instance().announce(placed.changed);
        return Status::success();
    }));
    return placed;
}

Result<ChapterPlacement::Placed> ChapterPlacement::addAfter(qint64 afterId, const QString& name, const QString& content)
{
    using C = WriteChapterBox_;
    Placed placed;
    TRY(dao::inTransaction([&]() -> Status {
        // The open chapter may be a text of megabytes, and a column stored after its text is only
        // reached by walking the whole text on disk: its volume is learnt from the columns stored
        // before the text, and its place from the volume's rows, so the long row is walked once.
        auto one = dao::box<WriteChapterBox>().query(C::id.equals(afterId));
        bool behindText = false;
        for (const auto& field : WriteChapterBox::binding().fields) {
            behindText = behindText || field.id == C::content.id();
            if (behindText)
                one.without(platform::objectstore::Property<WriteChapterBox>(field.member));
        }
        LET(found, one.find());
        if (found.isEmpty())
            return Status::success();
        auto rows = dao::box<WriteChapterBox>().query(C::juanId.equals(found.first().juanId)
                                                      && C::isGang.equals(false) && C::isDelete.equals(false));
        rows.without(C::content);
        LET(volume, rows.order(C::sortIndex, dao::kAsc).order(C::createTime, dao::kAsc).find());
        const auto at = std::find_if(volume.cbegin(), volume.cend(),
                                     [afterId](const WriteChapterBox& row) { return row.id == afterId; });
        if (at == volume.cend()) // in the recycle bin or an outline item: it has no place among the chapters
            return Status::success();
        const WriteChapterBox& after = *at;
        const qint64 newIndex = after.sortIndex + 1;
        // The new chapter is the newest of the volume: a following chapter must stand strictly
        // above it, and each moved one strictly above the one moved before it.
        QList<WriteChapterDao::OrderChange> moves;
        qint64 floor = newIndex;
        for (auto row = at + 1; row != volume.cend() && row->sortIndex <= floor; ++row) {
            floor += 1;
            WriteChapterDao::OrderChange move;
            move.id = row->id;
            move.sortIndex = floor;
            move.bumpVersion = true;
            moves.append(move);
        }
        placed.id = ToolsClock::nanoTime();
        TRY(WriteChapterDao::addChapter(after.bookId, after.juanId, placed.id, 0, false, false, name, content,
                                        newIndex));
        LET(moved, WriteChapterDao::applyOrderChanges(moves));
        placed.changed = std::move(moved);
        return Status::success();
    }));
    return placed;
}
