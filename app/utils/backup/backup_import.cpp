/*
 * Imports a backup archive in stages ordered so that whatever can refuse it comes before the first
 * write. importArchive unpacks into a temporary folder, reads the document, unpacks the covers and
 * reads the settings rows; mergeRead then writes the lists and the settings in one transaction,
 * and moveCovers runs after the commit. mergeDocument enters at the settings step for a document
 * already in memory and touches no pictures. The kind of outcome tells the caller whether the
 * archive itself or this device stood in the way.
 */
#include "app/utils/backup/backup_import.h"

#include "app/config/global.h"
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/fast_edit_char_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/db_manager/tool_bar_dao.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/core/result_try.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace backup_import_cpp {

using platform::Error;
using platform::Status;

// A list missing from the document is skipped and counts as success, while one that is present but
// empty still goes to syncAll. The list is moved out, so the document's copy is spent afterwards.
template <class R, class Merge>
Status mergeList(std::optional<QList<R>>& list, Merge syncAll)
{
    if (!list)
        return Status::success();
    return syncAll(std::move(*list));
}

// The chapters whose book is here and which are outline entries or sit in a volume that is here.
platform::Result<QList<WriteChapterBox>> placedChapters(QList<WriteChapterBox> chapters)
{
    // Reads the store as it stands inside the running transaction. Books and volumes are merged
    // before this is called, so those the archive has just brought count as present.
    LET(books, WriteBookDao::getAll(false));
    LET(volumes, WriteJuanDao::getAll());
    QSet<qint64> bookIds;
    for (const auto& book : books)
        bookIds.insert(book.id);
    QSet<qint64> volumeIds;
    for (const auto& volume : volumes)
        volumeIds.insert(volume.id);
    QList<WriteChapterBox> kept;
    kept.reserve(chapters.size());
    // A chapter with bookId 7 and juanId 3 is kept when book 7 and volume 3 are both here; with
    // isGang set, book 7 is enough. The others are dropped without an error, and the rest of the
    // import goes on.
    for (auto& chapter : chapters) {
        if (bookIds.contains(chapter.bookId) && (chapter.isGang || volumeIds.contains(chapter.juanId)))
            kept.append(std::move(chapter));
    }
    return kept;
}

// The cover pictures of the nested archive, unpacked beside the document; none when it is absent
// or unreadable (the records merge all the same). Only bare names are taken.
platform::Result<QFileInfoList> unpackCovers(const QString& coverZip, const QString& into)
{
    // An empty list is a normal result and lets the import continue. An entry name refused by the
    // unpacker is the one case that returns an error, and the caller then gives up the whole
    // archive.
    QFileInfoList pictures;
    if (!QFileInfo(coverZip).isFile())
        return pictures;
    auto unpacked = platform::archive::extractZip(coverZip, into, BackupImport::limits());
    if (!unpacked) {
        qWarning().noquote() << "backup import: cover archive not read:" << unpacked.error();
        return pictures;
    }
    if (!unpacked->refused.isEmpty())
        return Error{QStringLiteral("备份中的图片压缩包含有不安全的文件名，已拒绝导入")};
    // Lists the top level alone, so pictures in subfolders of the nested archive are not taken.
    for (const QFileInfo& file : QDir(into).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (FileUtil::isPlainFileName(file.fileName()))
            pictures.append(file);
    }
    return pictures;
}

// Runs when the records are already committed, so one bad picture does not stop the others: with
// 10 pictures and 3 failures, 7 are in place and the message says 3.
Status moveCovers(const QFileInfoList& pictures)
{
    if (pictures.isEmpty())
        return Status::success();
    const QDir covers(Global::getCoverImagePath());
    QStringList failed;
    for (const QFileInfo& picture : pictures) {
        const QString target = covers.filePath(picture.fileName());
        // A folder standing where the picture should go is left alone and the picture is counted
        // as failed.
        if (QFileInfo(target).isDir()) {
            failed.append(picture.fileName());
            continue;
        }
        // Neither rename nor copy replaces an existing file, so the old picture goes first. Copy
        // is the second try when rename fails; a source left behind disappears with the temporary
        // folder.
        QFile::remove(target);
        if (!QFile::rename(picture.absoluteFilePath(), target) && !QFile::copy(picture.absoluteFilePath(), target))
            failed.append(picture.fileName());
    }
    if (!failed.isEmpty())
        return Error{QStringLiteral("数据已导入，但有 %1 张封面或背景图片未能恢复").arg(failed.size())};
    return Status::success();
}

} // namespace backup_import_cpp

using namespace backup_import_cpp;

// Used for the outer archive and again for the nested cover archive, each unpacking starting with
// the full allowance. The total is 2 GiB, 2147483648 bytes; the qint64 factor comes first because
// the product does not fit a 32-bit int.
platform::archive::ZipLimits BackupImport::limits()
{
    platform::archive::ZipLimits limits;
    limits.maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;
    limits.maxEntries = 10000;
    limits.maxCompressionRatio = 200;
    return limits;
}

namespace backup_import_cpp {

// The settings rows the archive would write (none when its settings are older than this
// device's), or why one of them does not read.
platform::Result<QList<QPair<QString, QJsonValue>>> settingsToRestore(const BackupEntity& d)
{
    // A missing time counts as 0. Equal times still restore: with 100 on this device, an archive
    // at 100 gives its rows and one at 99 gives none. An empty list means there is nothing to
    // write and is not an error.
    QList<QPair<QString, QJsonValue>> changes;
    if (d.settingUpdateTime.value_or(0) < WriteSpUtil::getSettingUpdateTime())
        return changes;
    const QString root = d.rootFilePath.value_or(QString());
    LET(common, BackupUtil::settingChanges(d.settings, root));
    LET(pc, BackupUtil::settingChanges(d.settingPC, root));
    return common + pc;
}

// The merge of a read document whose settings rows were read already.
Status mergeRead(BackupEntity d, const QList<QPair<QString, QJsonValue>>& settingsChanges)
{
    const QString root = d.rootFilePath.value_or(QString());
    // Reduces absolute cover paths from the other device to the part below its cover folder. With
    // root "/storage/emulated/0", "/storage/emulated/0/Pennova/cover/a.png" becomes "a.png", the
    // bare name under which moveCovers files the picture. In this branch a book without a picUrl
    // gets an empty string. Roots without "storage/" leave the values as they are.
    if (d.books && root.contains(QLatin1String("storage/"))) {
        const QString prefix = root + QStringLiteral("/Pennova/cover/");
        for (auto& book : *d.books)
            book.picUrl = book.picUrl.value_or(QString()).remove(prefix);
    }

    // Preferences as they were, put back should the store's commit fail after they were written.
    QList<QPair<QString, QJsonValue>> before;
    // Taken before the transaction opens, while the old values can still be read. The keys are
    // those about to be written, so putting them back touches no other preference.
    for (const auto& change : settingsChanges)
        before.append({change.first, RvGlobal::preferences() ? RvGlobal::preferences()->value(change.first) : QJsonValue()});
    bool settingsWritten = false;

    // Each step leaves the function at its first failure, and the transaction then undoes the
    // lists merged so far. Books and volumes must stay ahead of the chapters, which are checked
    // against both.
    Status merged = dao::inTransaction([&]() -> Status {
        TRY(mergeList(d.books, WriteBookDao::syncAll));
        TRY(mergeList(d.juan, WriteJuanDao::syncAll));
        if (d.chapters) {
            LET(kept, placedChapters(std::move(*d.chapters)));
            TRY(WriteChapterDao::syncAll(std::move(kept)));
        }
        TRY(mergeList(d.minGanWords, WriteMinGanWordDao::syncAll));
        TRY(mergeList(d.notes, NoteDao::syncAll));
        TRY(mergeList(d.fuBi, FuBiDao::syncAll));
        TRY(mergeList(d.cardTypes, CardTypeDao::syncAll));
        TRY(mergeList(d.cards, CardDao::syncAll));
        TRY(mergeList(d.timelineTypes, TimeLineTypeDao::syncAll));
        TRY(mergeList(d.timelines, TimeLineDao::syncAll));
        TRY(mergeList(d.timelineEvents, TimeLineEventDao::syncAll));
        TRY(mergeList(d.relations, RelationDao::syncAll));
        TRY(mergeList(d.relationNodes, RelationNodeDao::syncAll));
        TRY(mergeList(d.relationLinks, RelationLinkDao::syncAll));
        TRY(mergeList(d.minds, MindMapDao::syncAll));
        TRY(mergeList(d.mindTypes, MindMapTypeDao::syncAll));
        TRY(mergeList(d.mindNodes, MindMapNodeDao::syncAll));
        TRY(mergeList(d.autoReplaces, AutoReplaceDao::syncAll));
        TRY(mergeList(d.customTextColors, TextColorDao::syncAll));
        TRY(mergeList(d.customBgColors, BgColorDao::syncAll));
        TRY(mergeList(d.toolBars, ToolBarDao::syncAll));
        TRY(mergeList(d.countData, WriteDayRecordDao::syncAll));
        TRY(mergeList(d.fastEditWords, FastEditWordsDao::syncAll));
        TRY(mergeList(d.fastEditWordsOfBook, FastEditWordsOfBookDao::syncAll));
        TRY(mergeList(d.webHelpers, WebHelperDao::syncAll));
        TRY(mergeList(d.fastEditChars, FastEditCharDao::syncAll));
        // Last, so that a settings file that cannot be written rolls the merge back.
        TRY(RvSpUtil::setValues(settingsChanges));
        // Set once the settings have been written, as the last step before the commit. A failure
        // in any earlier step leaves it false, and the preferences are then not rewritten.
        settingsWritten = !settingsChanges.isEmpty();
        return Status::success();
    });
    // Holds when the lists and settings went through but the commit did not. The store's rollback
    // does not reach the preferences, so the values saved above are written back. The status
    // returned is still that of the merge, whether or not this succeeds.
    if (!merged && settingsWritten)
        platform::ignoreResult(RvSpUtil::setValues(before), "the merge failure is what the user is told; a setting left "
                                                            "from the archive is one the other device chose");
    return merged;
}

} // namespace backup_import_cpp

Status BackupImport::mergeDocument(BackupEntity d)
{
    // Read before the document is moved into the merge. A settings row that does not read ends the
    // call here, with nothing written.
    LET(settingsChanges, settingsToRestore(d));
    return mergeRead(std::move(d), settingsChanges);
}

// Unreadable is returned for faults in the archive that a second download would not cure;
// notMerged is for trouble on this device or a missing file, where a later try can work. Keep that
// split when adding a check, since callers tell the two apart through isUnreadable.
ImportOutcome BackupImport::importArchive(const QString& fileName, const QString& archivePath)
{
    if (!QFileInfo(archivePath).isFile())
        return ImportOutcome::notMerged(QStringLiteral("备份文件下载失败，请检查网络或账号配置"));
    // The name becomes part of the entry paths below, and this check leaves nothing in it but
    // digits, underscores and ".zip", so no path separator can get in.
    if (!BackupArchiveName::isArchiveName(fileName))
        return ImportOutcome::unreadable(QStringLiteral("“%1”不是备份文件的名称，未导入任何内容").arg(fileName));

    // The folder gets a unique name and is deleted with everything in it when this function
    // returns, by whichever exit. The pictures must therefore be moved out before then.
    QTemporaryDir unpack(QDir(FileUtil::getTempDirPath()).filePath(QStringLiteral("import-XXXXXX")));
    if (!unpack.isValid())
        return ImportOutcome::notMerged(QStringLiteral("无法创建导入用的临时文件夹：%1").arg(unpack.errorString()));
    // The archive and the covers are unpacked into separate subfolders, so a picture cannot
    // overwrite the document or be mistaken for it.
    auto unpacked = platform::archive::extractZip(archivePath, unpack.filePath(QStringLiteral("archive")), limits());
    if (!unpacked) {
        const QString why = QStringLiteral("备份文件无法解压，未导入任何内容：%1").arg(unpacked.error());
        // Unpacking also fails for this device's sake (a full disk, a folder it cannot write): only
        // an archive that does not read by itself is never worth fetching again.
        if (!platform::archive::checkZip(archivePath, limits()))
            return ImportOutcome::unreadable(why);
        return ImportOutcome::notMerged(why);
    }
    if (!unpacked->refused.isEmpty())
        return ImportOutcome::unreadable(QStringLiteral("备份文件中含有不安全的文件名，已拒绝导入"));

    // The entries carry the archive's own stamp: "2024_03_05_14_07_09.zip" is searched for
    // "2024_03_05_14_07_09.json" and "2024_03_05_14_07_09_cover.zip". This is why the listed name
    // is passed in apart from the local path.
    const QString base = BackupArchiveName::baseOf(fileName);
    const QDir archive(unpack.filePath(QStringLiteral("archive")));
    const QString jsonPath = archive.filePath(base + QStringLiteral(".json"));
    if (!QFileInfo(jsonPath).isFile())
        return ImportOutcome::unreadable(QStringLiteral("备份文件中没有找到数据（文件可能被改过名），未导入任何内容"));
    QFile json(jsonPath);
    // The file was found a moment ago, so failing to open it is put down to this device and not to
    // the archive.
    if (!json.open(QIODevice::ReadOnly))
        return ImportOutcome::notMerged(QStringLiteral("无法读取备份数据：%1").arg(json.errorString()));
    auto document = BackupEntity::fromJsonText(json.readAll());
    json.close();
    if (!document)
        return ImportOutcome::unreadable(document.error());
    // Unpacked ahead of the merge although the pictures are moved last, so that a refused name in
    // the nested archive stops the import while the store is still untouched.
    auto pictures = unpackCovers(archive.filePath(base + QStringLiteral("_cover.zip")), unpack.filePath(QStringLiteral("covers")));
    if (!pictures)
        return ImportOutcome::unreadable(pictures.error());
    auto settingsChanges = settingsToRestore(*document);
    if (!settingsChanges)
        return ImportOutcome::unreadable(settingsChanges.error());

    // The document is given up to the merge here, so whatever is needed from it, such as the
    // settings rows, has to be taken before this line.
    if (const Status merged = mergeRead(std::move(document).value(), *settingsChanges); !merged)
        return ImportOutcome::notMerged(merged.error());
    // The records stay merged even if pictures fail. The separate outcome keeps recordsMerged
    // true, so the caller can see that the archive need not be merged again.
    if (const Status moved = moveCovers(*pictures); !moved)
        return ImportOutcome::mergedWithoutPictures(moved.error());
    return ImportOutcome::merged();
}
