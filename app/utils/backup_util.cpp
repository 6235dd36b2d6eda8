// Backup archives: the document of the store, the cover archive, the local archive folder and
// the upload.
#include "app/utils/backup_util.h"

#include "app/config/global.h"
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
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
#include "app/extention/extension.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup/remote_backup_store.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/result_try.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoreApplication>
#include <algorithm>

namespace backup_util_cpp {

// The fastest deflate: a long book's document packs in a fraction of the time of the default level
// for a few per cent more bytes.
constexpr int kDeflateLevel = 1;

// The files selected for the cover archive: plain files directly in the cover folder.
QFileInfoList selectedCovers(const QString& coverFolder)
{
    // The two settings are independent: with covers on and background pictures off, a file that
    // isBgPic recognises is left out and the others are taken. With both off the folder is not
    // even read.
    const bool covers = WriteSpUtil::isBackupCover();
    const bool bgPics = WriteSpUtil::isBackupBgPic();
    QFileInfoList selected;
    if (!covers && !bgPics)
        return selected;
    const QFileInfoList files = QDir(coverFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        if (BackupUtil::isBgPic(file.absoluteFilePath()) ? bgPics : covers)
            selected.append(file);
    }
    return selected;
}

platform::Status writeFile(const QString& path, const QByteArray& bytes)
{
    // The write is buffered, so a full disk may only show at the flush; without that check a cut
    // document could be packed as if it were whole.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return platform::Error{QStringLiteral("无法写入备份文件：%1").arg(file.errorString())};
    return platform::Status::success();
}

// Progress display of an upload the user started.
platform::http::ProgressCallback uploadProgress(bool byHand)
{
    // An empty callback keeps an automatic upload silent.
    if (!byHand)
        return {};
    return [](qint64 sent, qint64 total) {
        // An unknown total would divide by zero; 512 of 2048 bytes shows as 0.25.
        if (total > 0)
            RvDialog::showProgress(double(sent) / double(total), QStringLiteral("正在备份..."));
    };
}

} // namespace backup_util_cpp

using namespace backup_util_cpp;

// Gathers the whole document in memory. The first table that cannot be read ends the build with
// its error, so no caller gets a document that lacks a table without knowing it.
platform::Result<BackupEntity> BackupUtil::buildEntity()
{
    BackupEntity e;
    // The header values and the settings come from calls that report no error here; only the table
    // reads below can stop the build.
    e.backupVersion = BackupEntity::kVersion;
    e.settingUpdateTime = WriteSpUtil::getSettingUpdateTime();
    e.appVersion = Tools::versionCode();
    e.rootFilePath = Global::getDocumentPath();
    LET(books, WriteBookDao::getAll(false));
    e.books = std::move(books);
    LET(chapters, WriteChapterDao::getAllChapterAndGang());
    e.chapters = std::move(chapters);
    LET(juan, WriteJuanDao::getAll());
    e.juan = std::move(juan);
    LET(minGanWords, WriteMinGanWordDao::getAll());
    e.minGanWords = std::move(minGanWords);
    LET(fastEditChars, FastEditCharDao::getAll());
    e.fastEditChars = std::move(fastEditChars);
    LET(fastEditWords, FastEditWordsDao::getAll());
    e.fastEditWords = std::move(fastEditWords);
    LET(fastEditWordsOfBook, FastEditWordsOfBookDao::getAll());
    e.fastEditWordsOfBook = std::move(fastEditWordsOfBook);
    LET(webHelpers, WebHelperDao::getAll());
    e.webHelpers = std::move(webHelpers);
    LET(toolBars, ToolBarDao::getAll());
    e.toolBars = std::move(toolBars);
    LET(countData, WriteDayRecordDao::getAll());
    e.countData = std::move(countData);
    LET(fuBi, FuBiDao::getAllFuBis());
    e.fuBi = std::move(fuBi);
    LET(cardTypes, CardTypeDao::getAllCardTypes());
    e.cardTypes = std::move(cardTypes);
    LET(cards, CardDao::getAllCards());
    e.cards = std::move(cards);
    LET(timelineTypes, TimeLineTypeDao::getAll());
    e.timelineTypes = std::move(timelineTypes);
    LET(timelines, TimeLineDao::getAll());
    e.timelines = std::move(timelines);
    LET(timelineEvents, TimeLineEventDao::getAll());
    e.timelineEvents = std::move(timelineEvents);
    LET(relations, RelationDao::getAll());
    e.relations = std::move(relations);
    LET(relationNodes, RelationNodeDao::getAll());
    e.relationNodes = std::move(relationNodes);
    LET(relationLinks, RelationLinkDao::getAll());
    e.relationLinks = std::move(relationLinks);
    LET(minds, MindMapDao::getAll());
    e.minds = std::move(minds);
    LET(mindTypes, MindMapTypeDao::getAll());
    e.mindTypes = std::move(mindTypes);
    LET(mindNodes, MindMapNodeDao::getAll());
    e.mindNodes = std::move(mindNodes);
    LET(notes, NoteDao::getAllNotes());
    e.notes = std::move(notes);
    LET(customTextColors, TextColorDao::getAll());
    e.customTextColors = std::move(customTextColors);
    LET(customBgColors, BgColorDao::getAll());
    e.customBgColors = std::move(customBgColors);
    LET(autoReplaces, AutoReplaceDao::getAll());
    e.autoReplaces = std::move(autoReplaces);
    // A new table needs its own read above and a field in BackupEntity, or its rows are missing
    // from the archives.
    e.settings = getCommonSetting();
    e.settingPC = getPCSetting();
    return e;
}

// The folder is made on each call, since it lies under the temporary folder and may have been
// cleared. The path ends with a separator because localBackup appends the file name directly.
QString BackupUtil::localArchiveFolder()
{
    const QString folder = FileUtil::getTempDirPath() + QStringLiteral("backups") + QDir::separator();
    QDir().mkpath(folder);
    return folder;
}

// Builds the document, writes it to a work folder, packs the selected covers into a zip of their
// own, then puts both into one archive in the local folder and returns its path. Each failing step
// returns early, and the work folder is deleted with its contents on every way out.
platform::Result<QString> BackupUtil::localBackup()
{
    LET(entity, buildEntity());
    const QByteArray json = entity.toJson();

    // The run's own work folder: nothing under the storage folder is emptied to make room.
    QTemporaryDir work(QDir(FileUtil::getTempDirPath()).filePath(QStringLiteral("backup-XXXXXX")));
    if (!work.isValid())
        return platform::Error{QStringLiteral("无法创建备份临时文件夹：%1").arg(work.errorString())};
    // Taken once, so the document, the cover zip and the archive share one stamp even when the
    // work runs past a second: for a stamp S they are S.json, S_cover.zip and S.zip.
    const QString stamp = BackupArchiveName::stampNow();
    const QString jsonName = stamp + QStringLiteral(".json");
    TRY(writeFile(QDir(work.path()).filePath(jsonName), json));

    const QString coverFolder = Global::getCoverImagePath();
    // Must come before the selection: unused pictures are deleted first, so they are neither
    // packed nor listed as files that no longer exist.
    clearNoUseCover();
    const QFileInfoList covers = selectedCovers(coverFolder);
    const QString coverName = stamp + QStringLiteral("_cover.zip");
    // With nothing selected no cover zip is made, and the same test below keeps the archive from
    // asking for it.
    if (!covers.isEmpty()) {
        platform::archive::ZipWriter coverZip(QDir(work.path()).filePath(coverName));
        TRY(coverZip.open());
        coverZip.setCompressionLevel(kDeflateLevel);
        for (const QFileInfo& file : covers)
            TRY(coverZip.addLocalFile(file.fileName(), file.absoluteFilePath()));
        // The cover zip has to be finished here, because the archive below reads it as an ordinary
        // file.
        TRY(coverZip.commit());
    }

    const QString folder = localArchiveFolder();
    const QString archivePath = folder + stamp + QStringLiteral(".zip");
    platform::archive::ZipWriter archive(archivePath);
    TRY(archive.open());
    archive.setCompressionLevel(kDeflateLevel);
    TRY(archive.addLocalFile(jsonName, QDir(work.path()).filePath(jsonName)));
    // Entry names are given without the work folder, so the archive holds its parts at the top
    // level.
    if (!covers.isEmpty())
        TRY(archive.addLocalFile(coverName, QDir(work.path()).filePath(coverName)));
    TRY(archive.commit());

    // Not waited for: the archive is complete whatever the prune does.
    QTimer::singleShot(0, qApp, [folder] { pruneLocalArchives(folder); });
    return archivePath;
}

// Files are listed by modification time, newest first, so those from index kLocalKeep on are the
// oldest: with kLocalKeep + 2 files the last two go, with kLocalKeep or fewer none. Each plain
// file in the folder counts, whatever its name.
void BackupUtil::pruneLocalArchives(const QString& folder)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    for (qsizetype i = kLocalKeep; i < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());  // one that cannot go is skipped
}

bool BackupUtil::isBgPic(const QString& filePath)
{
    // Bare names compared whole: a cover whose name lies inside a background picture's name (or
    // the other way round) is another file, and the settings may hold a path of another device.
    const QString fileName = StringExt::fileName(filePath);
    // One picture can serve as night, day or default background; a match with any of the three
    // settings is enough.
    for (const QString& key : {kBgPicNight, kBgPicDay, kDefBgPic}) {
        const QString picture = StringExt::fileName(RvSpUtil::getString(key));
        // A setting never filled in gives an empty name, which must not count as a match.
        if (!picture.isEmpty() && picture == fileName)
            return true;
    }
    return false;
}

// In use means set as a background or named by a book. The settings are asked first, which spares
// the database query for background pictures.
bool BackupUtil::existUsage(const QString& filePath)
{
    if (isBgPic(filePath))
        return true;
    // Looked up by bare name, so the folder part of the path plays no role.
    auto used = WriteBookDao::existPicUrl(QFileInfo(filePath).fileName());
    // When the store cannot say, the picture is kept: deleting a cover in use cannot be undone.
    return !used.ok() || *used;
}

// Deletes files from the cover folder itself, not from a copy, and does so at each local backup,
// even when the settings leave covers out of the archive. The answer is true whatever was removed.
bool BackupUtil::clearNoUseCover()
{
    const QFileInfoList files = QDir(Global::getCoverImagePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (!existUsage(file.absoluteFilePath()))
            QFile::remove(file.absoluteFilePath());
    }
    return true;
}

// Makes a local archive, then hands it to the store. A failed local backup calls done before this
// method returns, while the upload's answer comes later, so callers must be ready for both. The
// store is held only by reference and has to live until done has run.
void BackupUtil::cloudBackup(bool byHand, RemoteBackupStore& store, QObject* context,
                             std::function<void(const platform::Status&)> done)
{
    if (byHand)
        RvDialog::showLoading();
    // Runs to its end on the calling thread; nothing is uploaded unless a complete archive exists.
    auto path = localBackup();
    if (!path) {
        done(platform::Error{path.error()});
        return;
    }
    // The bare name serves twice: as the archive's name in the store and as the name remembered
    // after the upload.
    const QString name = QFileInfo(*path).fileName();
    // Closed before the upload, whose progress callback puts up its own display.
    if (byHand)
        RvDialog::closeLoading();
    store.upload(*path, name, context, [byHand, name, done = std::move(done)](const std::optional<RemoteFailure>& failure) {
        // The remembered names stay as they were after a failure, and the local archive is kept.
        if (failure) {
            done(platform::Error{failure->message});
            return;
        }
        if (byHand) {
            RvDialog::closeLoading();
            RvToast::showNormal(QStringLiteral("云端备份成功！"));
        }
        // Read before it is overwritten: with A as the last name and B just uploaded, the pair
        // becomes A and B, and the name before A is forgotten. On a first upload there is no
        // previous name, and a JSON null is stored instead.
        const QString previous = RvSpUtil::getString(kLastUploadFileName);
        platform::ignoreResult(RvSpUtil::setValues({{kLastLastUploadFileName, previous.isNull() ? QJsonValue() : QJsonValue(previous)},
                                                    {kLastUploadFileName, QJsonValue(name)}}),
                               "an upload name not kept makes the next run merge this device's own archive once, which changes nothing");
        // Comes after the names are stored, so whatever done starts already sees them. It reports
        // success even if storing them failed, since the archive itself has been uploaded.
        done(platform::Status::success());
    }, uploadProgress(byHand));
}
