// The merge of another device's chapters, outline items and outline folders.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/sync_delete_records.h"
#include "app/database/db_manager/sync_tree_repair.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"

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

Status WriteChapterDao::applyRemoteOverride(const WriteChapterBox& local, QList<WriteChapterBox>& rowsToStore,
                                            QList<WriteChapterBox>& replaced, WriteChapterBox remote)
{
    remote.hintText = isSyncConflict(local, remote) ? syncConflictHint(remote.lastEditedBy) : QString();
    rowsToStore.append(remote);
    replaced.append(std::move(remote));
    // Kept conflict or not, so that the text replaced here can always be found again.
    return WriteChapterHistoryDao::addHistory(local.bookId, local.id, local.name, local.content, local.lastScrollY,
                                              local.lastSelection);
}

Status WriteChapterDao::syncAll(QList<WriteChapterBox> remote)
{
    if (remote.isEmpty())
        return Status::success();
    QList<WriteChapterBox> replaced;
    TRY(dao::inTransaction([&]() -> Status {
        auto box = dao::box<WriteChapterBox>();
        SyncDeleteRecords deleted;
        QList<WriteChapterBox> toStore;
        for (WriteChapterBox& chapter : remote) {
            LET(local, box.get(chapter.id));
            if (!local) {
                LET(blocked, deleted.holds(chapter.id));
                if (!blocked)
                    toStore.append(std::move(chapter));
            } else if (remoteWins(*local, chapter)) {
                TRY(applyRemoteOverride(*local, toStore, replaced, std::move(chapter)));
            }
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
