// The merge of another device's chapters, outline items and outline folders.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/sync_delete_records.h"
#include "app/database/db_manager/sync_tree_repair.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"

#include <QHash>

#include <algorithm>

using platform::Status;

bool WriteChapterDao::remoteWins(const WriteChapterBox& local, const WriteChapterBox& remote)
{
    if (local.version == 0 || remote.version == 0 || local.version == remote.version)
        return local.updateTime < remote.updateTime || local.deleteTime < remote.deleteTime;
    return remote.version > local.version;
}

bool WriteChapterDao::isSyncConflict(const WriteChapterBox& local, const WriteChapterBox& remote)
{
    if (local.version < remote.version && local.updateTime > remote.updateTime)
        return true;
    return local.lastStartEditTime != 0 && remote.lastStartEditTime != 0 && local.updateTime != remote.updateTime
        && remote.lastStartEditTime < local.lastStartEditTime && local.lastStartEditTime < remote.updateTime;
}

QString WriteChapterDao::syncConflictHint(const std::optional<QString>& remoteLastEditedBy)
{
    return QStringLiteral("发现本章上次同步有冲突(未及时同步又编辑了同一章节)，已按") + remoteLastEditedBy.value_or(QString())
        + QStringLiteral("设备编辑的覆盖处理，如果需要找回旧版本，请前往当时编辑的设备的右上角的历史版本里寻找。");
}

namespace write_chapter_dao_sync_cpp {

// What replacing a stored chapter by the remote one does apart from keeping its history version.
void takeRemote(const WriteChapterBox& local, QList<WriteChapterBox>& rowsToStore, QList<WriteChapterBox>& replaced,
                WriteChapterBox remote)
{
    remote.hintText = WriteChapterDao::isSyncConflict(local, remote)
        ? WriteChapterDao::syncConflictHint(remote.lastEditedBy)
        : QString();
    rowsToStore.append(remote);
    replaced.append(std::move(remote));
}

// Kept conflict or not, so that the text replaced here can always be found again.
WriteChapterHistoryDao::Version historyOf(const WriteChapterBox& local)
{
    return {local.bookId, local.id, local.name, local.content, local.lastScrollY, local.lastSelection};
}

} // namespace write_chapter_dao_sync_cpp

using write_chapter_dao_sync_cpp::historyOf;
using write_chapter_dao_sync_cpp::takeRemote;

Status WriteChapterDao::applyRemoteOverride(const WriteChapterBox& local, QList<WriteChapterBox>& rowsToStore,
                                            QList<WriteChapterBox>& replaced, WriteChapterBox remote)
{
    takeRemote(local, rowsToStore, replaced, std::move(remote));
    return WriteChapterHistoryDao::addHistories({historyOf(local)});
}

Status WriteChapterDao::syncAll(QList<WriteChapterBox> remote)
{
    if (remote.isEmpty())
        return Status::success();
    // The stored rows are read a slice of remote ids at a time, in one query each, rather than one
    // lookup per row; slices keep the texts held at once to a slice's worth. Nothing of the
    // chapters is written before all are decided, so every row is compared with its stored copy
    // as it was when the merge began, as before.
    constexpr qsizetype kSlice = 500;
    QList<WriteChapterBox> replaced;
    TRY(dao::inTransaction([&]() -> Status {
        auto box = dao::box<WriteChapterBox>();
        SyncDeleteRecords deleted;
        QList<WriteChapterBox> toStore;
        for (qsizetype from = 0; from < remote.size(); from += kSlice) {
            const qsizetype to = std::min(remote.size(), from + kSlice);
            QList<qint64> ids;
            ids.reserve(to - from);
            for (qsizetype i = from; i < to; ++i)
                ids.append(remote[i].id);
            LET(rows, box.query(WriteChapterBox_::id.oneOf(ids)).find());
            QHash<qint64, qsizetype> storedAt;
            storedAt.reserve(rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                storedAt.insert(rows[i].id, i);
            // The slice's replaced texts are kept together, in the order of the list.
            QList<WriteChapterHistoryDao::Version> history;
            for (qsizetype i = from; i < to; ++i) {
                WriteChapterBox& chapter = remote[i];
                const auto at = storedAt.constFind(chapter.id);
                if (at == storedAt.constEnd()) {
                    LET(blocked, deleted.holds(chapter.id));
                    if (!blocked)
                        toStore.append(std::move(chapter));
                } else if (remoteWins(rows[*at], chapter)) {
                    takeRemote(rows[*at], toStore, replaced, std::move(chapter));
                    history.append(historyOf(rows[*at]));
                }
            }
            TRY(WriteChapterHistoryDao::addHistories(history));
        }
        TRY(box.putMany(toStore));
        ChapterChangeNotifier::instance().announce(toStore);
        return SyncTreeRepair::afterMerge(toStore);
    }));
    // Only now that the chapters are stored: an editor shown the new text before the commit
    // could save it back over a merge that was then rolled back.
    if (OpenChapterEditor* editor = dao::context().openChapterEditor(); editor && !replaced.isEmpty()) {
        for (const WriteChapterBox& chapter : replaced)
            editor->setTextById(chapter.content, chapter.id, true, chapter);
        editor->showHintDialogIfNeeded();
    }
    return Status::success();
}
