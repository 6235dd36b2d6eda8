#include "app/database/db_manager/write_chapter_history_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/utils/write_count_util.h"

namespace write_chapter_history_dao_cpp {
// Ids grow with time, so they order versions saved within the same millisecond.
constexpr platform::objectstore::LongProperty<WriteChapterHistoryBox> versionId{&WriteChapterHistoryBox::id};
} // namespace write_chapter_history_dao_cpp

using write_chapter_history_dao_cpp::versionId;

platform::Status WriteChapterHistoryDao::addHistory(qint64 bookId, qint64 chapterId, const QString& title,
                                                    const QString& content, qint64 lastScrollY,
                                                    qint64 lastSelection)
{
    if (content.isEmpty())
        return platform::Status::success();
    auto box = dao::box<WriteChapterHistoryBox>();
    return dao::inTransaction([&]() -> platform::Status {
        LET(newest, box.query(WriteChapterHistoryBox_::chapterId.equals(chapterId))
                            .order(WriteChapterHistoryBox_::createTime, dao::kDesc)
                            .order(versionId, dao::kDesc)
                            .findFirst());
        if (newest && newest->title == title && newest->content == content)
            return platform::Status::success();

        WriteChapterHistoryBox version;
        version.id = ToolsClock::nanoTime();
        version.createTime = ToolsClock::currentTimeMillis();
        version.bookId = bookId;
        version.chapterId = chapterId;
        version.charCount = WriteTextCountUtil::charCount(content);
        version.textCount = WriteTextCountUtil::textCount(content);
        version.title = title;
        version.content = content;
        version.previewContent = getPreviewContent(content);
        version.lastScrollY = lastScrollY;
        version.lastSelection = lastSelection;
        TRY(box.put(version));

        const qint64 maxQty = dao::context().historyMaxQty();
        LET(count, box.query(WriteChapterHistoryBox_::chapterId.equals(chapterId)).count());
        if (count > maxQty) {
            LET(oldest, box.query(WriteChapterHistoryBox_::chapterId.equals(chapterId))
                                .order(WriteChapterHistoryBox_::createTime, dao::kAsc)
                                .order(versionId, dao::kAsc)
                                .findFirst());
            if (oldest)
                TRY(box.remove(oldest->id));
        }
        return platform::Status::success();
    });
}

platform::Result<QList<WriteChapterHistoryBox>> WriteChapterHistoryDao::getAll(qint64 chapterId)
{
    return dao::box<WriteChapterHistoryBox>()
        .query(WriteChapterHistoryBox_::chapterId.equals(chapterId))
        .order(WriteChapterHistoryBox_::createTime, dao::kAsc)
        .order(versionId, dao::kAsc)
        .find();
}

platform::Result<std::optional<WriteChapterHistoryBox>> WriteChapterHistoryDao::getHistoryById(qint64 id)
{
    return dao::box<WriteChapterHistoryBox>().get(id);
}

QString WriteChapterHistoryDao::getPreviewContent(const QString& text)
{
    if (text.size() <= kPreviewLength)
        return text;
    // A cut between the two halves of a surrogate pair would leave text that cannot be stored.
    const qsizetype length = text.at(kPreviewLength - 1).isHighSurrogate() ? kPreviewLength - 1 : kPreviewLength;
    return text.left(length);
}

platform::Status WriteChapterHistoryDao::deleteHistory(qint64 id)
{
    TRY(dao::box<WriteChapterHistoryBox>().remove(id));
    return platform::Status::success();
}

platform::Status WriteChapterHistoryDao::deleteOfChapter(qint64 chapterId)
{
    TRY(dao::box<WriteChapterHistoryBox>().query(WriteChapterHistoryBox_::chapterId.equals(chapterId)).remove());
    return platform::Status::success();
}

platform::Status WriteChapterHistoryDao::deleteOfBook(qint64 bookId)
{
    return dao::inTransaction([&]() -> platform::Status {
        TRY(dao::box<WriteChapterHistoryBox>().query(WriteChapterHistoryBox_::bookId.equals(bookId)).remove());
        return LocalDeleteRecordDao::addRecord(bookId);
    });
}

platform::Status WriteChapterHistoryDao::moveToBookId(qint64 chapterId, qint64 bookId)
{
    auto box = dao::box<WriteChapterHistoryBox>();
    LET(versions, box.query(WriteChapterHistoryBox_::chapterId.equals(chapterId)).find());
    if (versions.isEmpty())
        return platform::Status::success();
    for (WriteChapterHistoryBox& version : versions)
        version.bookId = bookId;
    return box.putMany(versions);
}
