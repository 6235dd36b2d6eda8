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

// Versions as a list reads them: without the text and the preview, which is stored after the
// text, so that SQLite never walks the text's pages.
platform::objectstore::Query<WriteChapterHistoryBox>&
withoutTexts(platform::objectstore::Query<WriteChapterHistoryBox>& query)
{
    return query.without(WriteChapterHistoryBox_::content).without(WriteChapterHistoryBox_::previewContent);
}

// The chapter's versions, oldest first.
platform::objectstore::Query<WriteChapterHistoryBox> versionsOf(qint64 chapterId)
{
    auto query = dao::box<WriteChapterHistoryBox>().query(WriteChapterHistoryBox_::chapterId.equals(chapterId));
    query.order(WriteChapterHistoryBox_::createTime, dao::kAsc).order(versionId, dao::kAsc);
    return query;
}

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
using write_chapter_history_dao_cpp::versionsOf;
using write_chapter_history_dao_cpp::withoutTexts;

platform::Status WriteChapterHistoryDao::addHistory(qint64 bookId, qint64 chapterId, const QString& title,
                                                    const QString& content, qint64 lastScrollY,
                                                    qint64 lastSelection,
                                                    std::optional<WriteTextCountUtil::Counts> counts)
{
    return addHistories({Version{bookId, chapterId, title, content, lastScrollY, lastSelection, counts}});
}

platform::Status WriteChapterHistoryDao::addHistories(const QList<Version>& versions)
{
    return dao::inTransaction([&]() -> platform::Status {
        LET(writes, planHistories(versions));
        return addPlanned(writes);
    });
}

platform::Status WriteChapterHistoryDao::addPlanned(const Writes& writes)
{
    auto box = dao::box<WriteChapterHistoryBox>();
    return dao::inTransaction([&]() -> platform::Status {
        QList<WriteChapterHistoryBox> added = writes.added;
        TRY(box.putMany(added));
        for (qsizetype from = 0; from < writes.pushedOut.size(); from += kIdsPerQuery)
            TRY(box.removeMany(writes.pushedOut.mid(from, kIdsPerQuery)));
        return platform::Status::success();
    });
}

void WriteChapterHistoryDao::Writes::appendTo(platform::objectstore::AsideChanges& changes) const
{
    using HistoryBox = platform::objectstore::Box<WriteChapterHistoryBox>;
    for (const WriteChapterHistoryBox& version : added)
        changes.puts.push_back(HistoryBox::asidePut(version));
    if (!pushedOut.isEmpty())
        changes.removals.push_back(HistoryBox::asideRemoval(pushedOut));
}

void WriteChapterHistoryDao::addAside(const Writes& writes, QObject* context,
                                      std::function<void(platform::Status)> done)
{
    platform::objectstore::AsideChanges changes;
    writes.appendTo(changes);
    dao::store().writeAside(std::move(changes), context, [done = std::move(done)](platform::Result<qint64> written) {
        done(written.ok() ? platform::Status::success() : platform::Status::failure(written.error()));
    });
}

platform::Result<WriteChapterHistoryDao::Writes> WriteChapterHistoryDao::planHistories(const QList<Version>& versions)
{
    Writes writes;
    QList<qint64> chapterIds;
    QSet<qint64> listed;
    for (const Version& v : versions) {
        if (!v.content.isEmpty() && !listed.contains(v.chapterId)) {
            listed.insert(v.chapterId);
            chapterIds.append(v.chapterId);
        }
    }
    if (chapterIds.isEmpty())
        return writes;
    auto box = dao::box<WriteChapterHistoryBox>();
    // The chapters' stored versions without their texts: enough to order and count them.
    QHash<qint64, QList<Kept>> kept;
    kept.reserve(chapterIds.size());
    for (qsizetype from = 0; from < chapterIds.size(); from += kIdsPerQuery) {
        auto query = box.query(WriteChapterHistoryBox_::chapterId.oneOf(chapterIds.mid(from, kIdsPerQuery)));
        LET(rows, withoutTexts(query).find());
        for (WriteChapterHistoryBox& row : rows)
            kept[row.chapterId].append(Kept{row.id, row.createTime, std::move(row.title)});
    }
    const auto newestOf = [](const QList<Kept>& chapter) { return std::max_element(chapter.begin(), chapter.end()); };

    // A version equal to its chapter's newest is left out. Texts of versions kept here are
    // known; a stored one is compared in the store, which reads the stored size first and makes
    // the version's UTF-8 only when it matches (a snapshot of a chapter of megabytes taken while
    // the author types).
    QHash<qint64, qsizetype> addedFrom; // a version kept here: the one it was made from
    const auto sameText = [&](qint64 id, qsizetype i) -> platform::Result<bool> {
        if (const auto known = addedFrom.constFind(id); known != addedFrom.constEnd())
            return versions[*known].content == versions[i].content;
        LET(same, box.textEquals(id, WriteChapterHistoryBox_::content, QStringView(versions[i].content)));
        return same.value_or(false);
    };

    const qint64 maxQty = dao::context().historyMaxQty();
    QList<WriteChapterHistoryBox> added;
    QSet<qint64> pushedOutOfAdded;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const Version& v = versions[i];
        if (v.content.isEmpty())
            continue;
        QList<Kept>& chapter = kept[v.chapterId];
        if (!chapter.isEmpty()) {
            const Kept& newest = *newestOf(chapter);
            if (newest.title == v.title) {
                LET(same, sameText(newest.id, i));
                if (same)
                    continue;
            }
        }

        WriteChapterHistoryBox version;
        version.id = ToolsClock::nanoTime();
        version.createTime = ToolsClock::currentTimeMillis();
        version.bookId = v.bookId;
        version.chapterId = v.chapterId;
        // Not value_or: its argument, the counting of the whole text, would run even when the
        // counts are given.
        const WriteTextCountUtil::Counts counts = v.counts
            ? *v.counts
            : WriteTextCountUtil::Counts{WriteTextCountUtil::charCount(v.content),
                                         WriteTextCountUtil::textCount(v.content)};
        version.charCount = counts.chars;
        version.textCount = counts.words;
        version.title = v.title;
        version.content = v.content;
        version.previewContent = getPreviewContent(v.content);
        version.lastScrollY = v.lastScrollY;
        version.lastSelection = v.lastSelection;
        chapter.append(Kept{version.id, version.createTime, v.title});
        addedFrom.insert(version.id, i);
        added.append(std::move(version));

        // One version out per version kept, as a lowered history size is reached a save at a time.
        if (chapter.size() > maxQty) {
            const auto oldest = std::min_element(chapter.begin(), chapter.end());
            if (addedFrom.contains(oldest->id))
                pushedOutOfAdded.insert(oldest->id);
            else
                writes.pushedOut.append(oldest->id);
            chapter.erase(oldest);
        }
    }

    for (WriteChapterHistoryBox& version : added)
        if (!pushedOutOfAdded.contains(version.id))
            writes.added.append(std::move(version));
    return writes;
}

platform::Result<QList<WriteChapterHistoryBox>> WriteChapterHistoryDao::getAll(qint64 chapterId)
{
    return versionsOf(chapterId).find();
}

platform::Result<QList<WriteChapterHistoryBox>> WriteChapterHistoryDao::getListed(qint64 chapterId)
{
    auto query = versionsOf(chapterId);
    return withoutTexts(query).find();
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
