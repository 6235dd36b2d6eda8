#include "platform/objectstore/store_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

namespace store_file_check_detail {

const QString kFile = u"data.db"_s;
// The companions SQLite keeps beside the file: the log holds committed writes not yet copied
// into the file; the index is rebuilt from the log, but must not be left to a new file.
const QStringList kCompanions{u"-wal"_s, u"-shm"_s};

bool isDamage(int code)
{
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// At most a few lines of what the quick check found, enough to tell the user what kind of damage.
constexpr int kShownFindings = 3;

} // namespace store_file_check_detail

using namespace store_file_check_detail;

bool canMakeFilesIn(const QString& directory)
{
    QTemporaryFile probe(QDir(directory).filePath(u"write-check-XXXXXX"_s));
    return probe.open(); // removed with the probe
}

QString unwritableFolderText(const QString& directory)
{
    return u"数据文件夹无法写入（只读或没有权限），请检查文件夹权限：%1"_s.arg(QDir::toNativeSeparators(directory));
}

StoreFileHealth checkStoreFile(const QString& directory)
{
    const QString path = QDir(directory).filePath(kFile);
    const QFileInfo info(path);
    if (!info.exists())
        return {StoreFileHealth::State::Missing, {}};
    // An empty file holds nothing a new store could be built on, and may be what is left of the
    // author's data (a copy cut short, a disk that lost it): it is damaged, never taken for a new
    // store. Only a log beside it may still hold the data, and then SQLite is asked as usual.
    if (info.isFile() && info.size() == 0 && QFileInfo(path + kCompanions.first()).size() == 0)
        return {StoreFileHealth::State::Damaged, u"文件是空的（0 字节）"_s};

    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (opened != SQLITE_OK) {
        const bool damaged = isDamage(db ? sqlite3_extended_errcode(db) : opened);
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
        sqlite3_close(db);
        return {damaged ? StoreFileHealth::State::Damaged : StoreFileHealth::State::Usable, damaged ? why : QString()};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);

    QStringList findings;
    StoreFileHealth::State state = StoreFileHealth::State::Usable;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (line != u"ok"_s && findings.size() < kShownFindings)
                findings << line;
        }
    }
    if (rc != SQLITE_DONE && isDamage(sqlite3_extended_errcode(db)))
        findings << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!findings.isEmpty())
        state = StoreFileHealth::State::Damaged;
    return {state, findings.join(u"；"_s)};
}

Result<QString> keepStoreFileAside(const QString& directory, const QString& stamp, KeepAside how)
{
    const QDir dir(directory);
    QString kept;
    for (int n = 1;; ++n) {
        kept = dir.filePath(u"data-damaged-%1%2.db"_s.arg(stamp, n == 1 ? QString() : u"-%1"_s.arg(n)));
        bool taken = QFileInfo::exists(kept);
        for (const QString& companion : kCompanions)
            taken = taken || QFileInfo::exists(kept + companion);
        if (!taken)
            break;
    }

    // The file and its companions go together or not at all: a log left behind would be replayed
    // into the new file, a file kept without its log would lack the last writes.
    const QString original = dir.filePath(kFile);
    QList<QPair<QString, QString>> done;
    auto undo = [&] {
        for (const auto& [from, to] : done) {
            if (how == KeepAside::Move)
                QFile::rename(to, from);
            else
                QFile::remove(to);
        }
    };
    QStringList suffixes{QString()};
    for (const QString& companion : kCompanions) {
        // The index is only moved out of the new file's way; a copy of it would be of no use.
        if (QFileInfo::exists(original + companion) && !(how == KeepAside::Copy && companion == u"-shm"_s))
            suffixes << companion;
    }
    for (const QString& suffix : std::as_const(suffixes)) {
        const QString from = original + suffix;
        const QString to = kept + suffix;
        const bool ok = how == KeepAside::Copy ? QFile::copy(from, to) : QFile::rename(from, to);
        if (!ok) {
            undo();
            return Error{u"无法另存损坏的数据文件 %1"_s.arg(QDir::toNativeSeparators(from))};
        }
        done.append({from, to});
    }
    return kept;
}

} // namespace platform::objectstore
