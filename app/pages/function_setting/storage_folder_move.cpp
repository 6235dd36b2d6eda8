/*
 * Checks a chosen folder and moves the program's data there, either by copying the current data or
 * by adopting what the folder already holds. refusalFor only reads; moveTo does the work and
 * assumes that check has passed. Inside moveTo each folder it makes is noted before or right after
 * it appears, and every later failure goes through one lambda that removes the noted ones. The
 * global store is switched last, so the program keeps working on the old one until then.
 */
#include "app/pages/function_setting/storage_folder_move.h"

#include "app/config/global.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/file_util.h"
#include "platform/core/result_try.h"
#include "platform/objectstore/store_file_check.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using platform::Result;
using platform::Status;

namespace storage_folder_move_detail {

const QString kCoversFolder = u"Pennova"_s;

// One spelling per folder, so that the same folder reached by another path compares equal.
QString folderKey(const QString& path)
{
    const QFileInfo info(path);
    // The canonical path resolves links but exists only for existing files; otherwise the cleaned
    // absolute path has to do.
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool hasEntries(const QString& folder)
{
    // Hidden and system entries count as well, so a folder that merely looks empty is not taken
    // for one.
    return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QString dataFolderName()
{
    // Taken from ObjectBox with a root folder as input, so that the name is defined in one place.
    return QFileInfo(ObjectBox::dataFolderOf(u"/"_s)).fileName();
}

} // namespace storage_folder_move_detail

using namespace storage_folder_move_detail;

std::optional<StorageFolderMove::Refusal> StorageFolderMove::refusalFor(const QString& chosen, const QString& current)
{
    if (!QFileInfo(chosen).isDir())
        return Refusal{u"选择的文件夹不存在～"_s};
    const QString target = folderKey(chosen);
    const QString now = folderKey(current);
    if (target == now)
        return Refusal{u"选择的就是当前的数据存储目录～"_s};
    // The added slash keeps siblings apart: with "/data/book" as the current folder,
    // "/data/book/x" is refused but "/data/book2" is not.
    if (target.startsWith(now.endsWith(u'/') ? now : now + u'/'))
        return Refusal{u"不能选择当前数据存储目录里的文件夹～"_s};
    // Other entries do not matter once a data folder is present. This is the one refusal marked as
    // an error.
    if (hasEntries(chosen) && !QFileInfo(ObjectBox::dataFolderOf(chosen)).isDir())
        return Refusal{u"请选择一个空目录，或者之前选过的目录"_s, true};
    return std::nullopt;
}

Status StorageFolderMove::reach(Step step) const
{
    // Without a checkpoint every step passes.
    return _checkpoint ? _checkpoint(step) : Status::success();
}

Status StorageFolderMove::copyInto(const QString& staging, const QString& currentSavePath) const
{
    // Making the staging folder is also the first write into the chosen folder, so missing
    // permission shows here, before any data is copied.
    if (!QDir().mkpath(staging))
        return Status::failure(u"无法在选择的文件夹里写入（只读或没有权限）：%1"_s.arg(QDir::toNativeSeparators(staging)));
    // TRY hands a failure straight back to moveTo, which then removes the staging folder.
    TRY(objectBox().store().vacuumInto(ObjectBox::dataFolderOf(staging)));
    // The covers and backup work files; a storage folder without them has nothing to copy.
    auto covers = Tools::copyDirectoryPath(QDir(currentSavePath).filePath(kCoversFolder),
                                           QDir(staging).filePath(kCoversFolder));
    if (!covers)
        return Status::failure(covers.error());
    return Status::success();
}

Result<QString> StorageFolderMove::moveTo(const QString& chosen)
{
    const QString target = FileUtil::withTrailingSeparator(QDir(chosen).absolutePath());
    const QString dataFolder = ObjectBox::dataFolderOf(target);
    // Read before anything changes, to be put back if storing the new path fails.
    const QString previousChoice = WriteSpUtil::chosenSavePath();
    // Decided once at the start, because after the renames the data folder exists in both cases.
    const bool copy = !QFileInfo(dataFolder).isDir();

    // What this move made in the chosen folder, removed again when it fails.
    QStringList made;
    std::shared_ptr<ObjectBox> opened;
    // The new store is closed before its folder is removed, since open files can block deletion on
    // Windows. Folders go in reverse order of creation; with nothing noted, as for adopted data,
    // none is touched.
    auto fail = [&](const QString& why) {
        if (opened)
            opened->store().close();
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir(*it).removeRecursively();
        return Result<QString>::failure(why);
    };

    if (copy) {
        const QString staging = QDir(target).filePath(kStagingName);
        // Returned directly and not noted, because this folder was not made by this move and must
        // not be removed.
        if (QFileInfo::exists(staging))
            return Result<QString>::failure(u"选择的文件夹里已有未完成的迁移：%1"_s.arg(QDir::toNativeSeparators(staging)));
        // Noted before the copy starts, so that a half-finished copy is removed too.
        made << staging;
        if (Status copied = copyInto(staging, Global::getDocumentPath()); !copied)
            return fail(copied.error());
        if (Status step = reach(Step::Copied); !step)
            return fail(step.error());
        for (const QString& name : {dataFolderName(), kCoversFolder}) {
            const QString from = QDir(staging).filePath(name);
            // A storage folder without covers leaves nothing to rename.
            if (!QFileInfo(from).isDir())
                continue;
            const QString to = QDir(target).filePath(name);
            // Source and target lie under the same chosen folder, so the finished copy only
            // changes its place.
            if (!QDir().rename(from, to))
                return fail(u"无法把复制的数据移到位：%1"_s.arg(QDir::toNativeSeparators(to)));
            // From now on the renamed folder has to be undone on its own, as it is no longer
            // inside staging.
            made << to;
        }
        // rmdir removes only an empty folder; if it fails, staging stays noted for a later
        // failure.
        if (QDir().rmdir(staging))
            made.removeAll(staging);
        if (Status step = reach(Step::RenamedIntoPlace); !step)
            return fail(step.error());
    } else {
        // Data found there is used as it is, and a damaged store is never written into.
        const auto health = platform::objectstore::checkStoreFile(dataFolder);
        // Nothing has been made at this point, so there is nothing to undo.
        if (health.state == platform::objectstore::StoreFileHealth::State::Damaged)
            return Result<QString>::failure(u"该目录中的数据文件已损坏（%1）"_s.arg(health.detail));
    }

    auto store = openStore(dataFolder);
    if (!store)
        return fail(store.error());
    // Held in the variable that the failure lambda captured by reference, so later failures close
    // this store.
    opened = std::make_shared<ObjectBox>(std::move(store).value());
    if (Status step = reach(Step::Opened); !step)
        return fail(step.error());

    Status stored = WriteSpUtil::setSavePath(target);
    if (stored)
        stored = reach(Step::PathStored);
    // Reached by a failed write as well as by a failed checkpoint after it; the second case has
    // already changed the path, so the old choice is written back in both.
    if (!stored) {
        platform::ignoreResult(WriteSpUtil::setSavePath(previousChoice),
                               "the held value is the old one again; the file keeps it unless it could not be written");
        return fail(stored.error());
    }
    // The last step: no failure path follows, so the global store never needs to be switched back.
    setObjectBox(opened);
    return target;
}
