/*
 * Stores, lists and removes marks on chapter passages, and works out for a book's list which
 * chapter each mark belongs to. The query gives marks of one book in time order; each then gets
 * its chapter's name and number, and a stable sort arranges them by state and number. Removals
 * leave delete records behind, and the edit time is stamped only once the removal has succeeded.
 */
#include "app/database/db_manager/fu_bi_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/utils/tools_util.h"

#include <QHash>
#include <algorithm>

using platform::Result;
using platform::Status;
using FuBiQ = FuBiBox_;
namespace bin = dao::recycle_bin;

Result<QList<FuBiBox>> FuBiDao::getAllFuBis()
{
    return dao::box<FuBiBox>().getAll();
}

Status FuBiDao::addBiaoJi(const QString& relativeContent, const QString& content, qint64 bookId, qint64 chapterId,
                          const std::optional<QString>& textColor, const QString& title)
{
    FuBiBox mark;
    mark.id = ToolsClock::nanoTime();
    mark.relativeContent = relativeContent;
    // The loose pattern is derived from the passage as given, so the two fields belong together:
    // code that changes relativeContent has to rebuild this one as well.
    mark.relativeRegular = Tools::getRegularFromContent(relativeContent);
    mark.content = content;
    mark.bookId = bookId;
    mark.chapterId = chapterId;
    mark.textColor = textColor;
    mark.title = title;
    mark.isDone = 0;
    mark.sortIndex = 0;
    mark.createTime = ToolsClock::currentTimeMillis();
    mark.updateTime = ToolsClock::currentTimeMillis();
    return bin::saveStamped(mark);
}

Result<QList<FuBiBox>> FuBiDao::getAllFuBisByBookId(qint64 bookId, const QString& text)
{
    const bool desc = dao::context().bookOrderDesc();
    // Creation time is the base order, which the stable sort below keeps for marks with the same
    // state and chapter number; the id settles equal times, so the list comes out the same on each
    // call.
    LET(marks, dao::box<FuBiBox>()
                       .query(bin::withText(FuBiQ::bookId.equals(bookId), text, {FuBiQ::content, FuBiQ::relativeContent}))
                       .order(FuBiQ::createTime, desc ? dao::kDesc : dao::kAsc)
                       .order(FuBiQ::id, dao::kAsc)
                       .find());
    // Holds each chapter already looked up, so ten marks in one chapter cost one read. A chapter
    // that no longer exists is kept as an empty entry and is not looked up again either.
    QHash<qint64, std::optional<WriteChapterBox>> chapters;
    auto chapters_box = dao::box<WriteChapterBox>();
    for (FuBiBox& mark : marks) {
        if (!chapters.contains(mark.chapterId)) {
            LET(chapter, chapters_box.get(mark.chapterId));
            chapters.insert(mark.chapterId, chapter);
        }
        // value() returns a copy; binding it to a const reference keeps that copy alive until the
        // end of this pass.
        const std::optional<WriteChapterBox>& chapter = chapters.value(mark.chapterId);
        mark.chapterName = chapter ? std::optional<QString>(chapter->name) : std::nullopt;
        // The number is read from the chapter's name if it holds one, else the chapter's sortIndex
        // is used, and 0 if the chapter is gone. A chapter without a number in its name and with
        // sortIndex 7 counts as 7.
        const std::optional<qint64> number = Tools::getChapterNum(chapter ? chapter->name : QString());
        mark.chapterNum = number ? *number : (chapter ? chapter->sortIndex : 0);
    }
    // Done marks come last in both directions. With desc, open marks of chapters 3 and 5 and a
    // done one of chapter 9 end up as 5, 3, 9.
    std::stable_sort(marks.begin(), marks.end(), [desc](const FuBiBox& a, const FuBiBox& b) {
        if (a.isDone != b.isDone)
            return a.isDone < b.isDone;
        return desc ? a.chapterNum > b.chapterNum : a.chapterNum < b.chapterNum;
    });
    return marks;
}

Result<QList<FuBiBox>> FuBiDao::getAllFuBisByChapterIdTodo(qint64 chapterId)
{
    // addBiaoJi gives each mark sortIndex 0, so among such marks updateTime decides and the latest
    // change comes first.
    return dao::box<FuBiBox>()
        .query(FuBiQ::chapterId.equals(chapterId) && FuBiQ::isDone.equals(0))
        .order(FuBiQ::sortIndex, dao::kDesc)
        .order(FuBiQ::updateTime, dao::kDesc)
        .order(FuBiQ::createTime, dao::kDesc)
        .find();
}

Result<std::optional<FuBiBox>> FuBiDao::getFuBiById(qint64 id)
{
    return dao::box<FuBiBox>().get(id);
}

Status FuBiDao::update(const FuBiBox& mark)
{
    return bin::saveStamped(mark);
}

Status FuBiDao::deleteFuBi(qint64 id)
{
    TRY(bin::removeWithRecord<FuBiBox>(id));
    dao::stampEditTime();
    return Status::success();
}

Status FuBiDao::deleteOfBook(qint64 bookId)
{
    // One record with the book's id, and one per mark so that sync cannot bring a mark back
    // without its book.
    TRY(dao::inTransaction([&]() -> Status {
        // removeMatching calls inTransaction itself, so this relies on transactions nesting: the
        // marks, their records and the book's record must be kept or dropped as one.
        TRY(LocalDeleteRecordDao::removeMatching(FuBiBox_::bookId.equals(bookId)));
        return LocalDeleteRecordDao::addRecord(bookId);
    }));
    dao::stampEditTime();
    return Status::success();
}

platform::Status FuBiDao::syncAll(QList<FuBiBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
