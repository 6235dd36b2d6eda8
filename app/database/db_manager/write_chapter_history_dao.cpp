#include "app/database/db_manager/write_chapter_history_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/utils/write_count_util.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace write_chapter_history_dao_cpp {
// Ids grow with time, so they order versions saved within the same millisecond.
constexpr platform::objectstore::LongProperty<WriteChapterHistoryBox> versionId{&WriteChapterHistoryBox::id};

// A kept version as the order and the count see it: newest and oldest by (createTime, id).
struct Kept {
    qint64 id = 0;
    qint64 createTime = 0;
    QString title;
    bool operator<(const Kept& other) const
    {
        return std::tie(createTime, id) < std::tie(other.createTime, other.id);
    }
};

// Ids bound to one query, well under SQLite's limit of bound parameters.
constexpr qsizetype kIdsPerQuery = 500;
} // namespace write_chapter_history_dao_cpp

using write_chapter_history_dao_cpp::Kept;
using write_chapter_history_dao_cpp::kIdsPerQuery;
using write_chapter_history_dao_cpp::versionId;

platform::Status WriteChapterHistoryDao::addHistory(qint64 bookId, qint64 chapterId, const QString& title,
                                                    const QString& content, qint64 lastScrollY,
                                                    qint64 lastSelection)
{
    return addHistories({Version{bookId, chapterId, title, content, lastScrollY, lastSelection}});
}

platform::Status WriteChapterHistoryDao::addHistories(const QList<Version>& versions)
{
    QList<qint64> chapterIds;
    QSet<qint64> listed;
    for (const Version& v : versions) {
        if (!v.content.isEmpty() && !listed.contains(v.chapterId)) {
            listed.insert(v.chapterId);
            chapterIds.append(v.chapterId);
        }
    }
    if (chapterIds.isEmpty())
        return platform::Status::success();
    auto box = dao::box<WriteChapterHistoryBox>();
    return dao::inTransaction([&]() -> platform::Status {
        // The chapters' stored versions without their texts: enough to order and count them.
        QHash<qint64, QList<Kept>> kept;
        kept.reserve(chapterIds.size());
        for (qsizetype from = 0; from < chapterIds.size(); from += kIdsPerQuery) {
            LET(rows, box.query(WriteChapterHistoryBox_::chapterId.oneOf(chapterIds.mid(from, kIdsPerQuery)))
                          .without(WriteChapterHistoryBox_::content)
                          .without(WriteChapterHistoryBox_::previewContent)
                          .find());
            for (WriteChapterHistoryBox& row : rows)
                kept[row.chapterId].append(Kept{row.id, row.createTime, std::move(row.title)});
        }
        const auto newestOf = [](const QList<Kept>& chapter) { return std::max_element(chapter.begin(), chapter.end()); };

        // A version equal to its chapter's newest is left out. The texts of stored newest versions
        // whose title matches are read together; texts of versions kept here are known.
        QHash<qint64, QString> texts;
        QList<qint64> toRead;
        QSet<qint64> asked;
        for (const Version& v : versions) {
            const auto chapter = kept.constFind(v.chapterId);
            if (v.content.isEmpty() || chapter == kept.constEnd() || chapter->isEmpty())
                continue;
            const Kept& newest = *newestOf(*chapter);
            if (newest.title == v.title && !asked.contains(newest.id)) {
                asked.insert(newest.id);
                toRead.append(newest.id);
            }
        }
        for (qsizetype from = 0; from < toRead.size(); from += kIdsPerQuery) {
            LET(rows, box.query(versionId.oneOf(toRead.mid(from, kIdsPerQuery))).find());
            for (WriteChapterHistoryBox& row : rows)
                texts.insert(row.id, std::move(row.content));
        }
        const auto textOf = [&](qint64 id) -> platform::Result<QString> {
            if (const auto known = texts.constFind(id); known != texts.constEnd())
                return *known;
            LET(row, box.get(id));
            return texts.insert(id, row ? row->content : QString()).value();
        };

        const qint64 maxQty = dao::context().historyMaxQty();
        QList<WriteChapterHistoryBox> added;
        QSet<qint64> addedIds;
        QSet<qint64> pushedOutOfAdded;
        QList<qint64> pushedOut;
        for (const Version& v : versions) {
            if (v.content.isEmpty())
                continue;
            QList<Kept>& chapter = kept[v.chapterId];
            if (!chapter.isEmpty()) {
                const Kept& newest = *newestOf(chapter);
                if (newest.title == v.title) {
                    LET(text, textOf(newest.id));
                    if (text == v.content)
                        continue;
                }
            }

            WriteChapterHistoryBox version;
            version.id = ToolsClock::nanoTime();
            version.createTime = ToolsClock::currentTimeMillis();
            version.bookId = v.bookId;
            version.chapterId = v.chapterId;
            version.charCount = WriteTextCountUtil::charCount(v.content);
            version.textCount = WriteTextCountUtil::textCount(v.content);
            version.title = v.title;
            version.content = v.content;
            version.previewContent = getPreviewContent(v.content);
            version.lastScrollY = v.lastScrollY;
            version.lastSelection = v.lastSelection;
            chapter.append(Kept{version.id, version.createTime, v.title});
            texts.insert(version.id, v.content);
            addedIds.insert(version.id);
            added.append(std::move(version));

            // One version out per version kept, as a lowered history size is reached a save at a time.
            if (chapter.size() > maxQty) {
                const auto oldest = std::min_element(chapter.begin(), chapter.end());
                if (addedIds.contains(oldest->id))
                    pushedOutOfAdded.insert(oldest->id);
                else
                    pushedOut.append(oldest->id);
                chapter.erase(oldest);
            }
        }

        if (!pushedOutOfAdded.isEmpty())
            added.removeIf([&](const WriteChapterHistoryBox& row) { return pushedOutOfAdded.contains(row.id); });
        TRY(box.putMany(added));
        for (qsizetype from = 0; from < pushedOut.size(); from += kIdsPerQuery)
            TRY(box.removeMany(pushedOut.mid(from, kIdsPerQuery)));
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
