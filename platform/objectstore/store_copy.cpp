// The copy of a whole store into another folder (moving the data elsewhere): SQLite writes a
// compact, consistent copy from one read transaction, and the copy is only reported as made once
// it has been opened and checked on its own.
#include "platform/objectstore/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

namespace store_copy_detail {

const QString kCopyFile = u"data.db"_s;

// What the copy leaves in its folder: the file, the log and index of its check, and the lock.
void removeCopy(const QString& directory)
{
    const QDir dir(directory);
    for (const QString& name : QStringList{kCopyFile, kCopyFile + u"-wal"_s, kCopyFile + u"-shm"_s, u"data.lock"_s})
        QFile::remove(dir.filePath(name));
}

// SQLite's full integrity check of an open store: nothing found, or the first few findings.
Status integrityOf(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return Status::failure(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList findings;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (line != u"ok"_s && findings.size() < 3)
            findings << line;
    }
    if (rc != SQLITE_DONE)
        findings << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (!findings.isEmpty())
        return Status::failure(findings.join(u"；"_s));
    return Status::success();
}

} // namespace store_copy_detail

Status Store::vacuumInto(const QString& directory)
{
    if (!_db)
        return Status::failure(u"数据库已关闭"_s);
    if (_transactionDepth > 0)
        return Status::failure(u"复制数据时不能有未完成的保存"_s);
    // The copy holds the writes aside already given.
    waitForAsideWrites();
    const QString dir = QDir::cleanPath(QDir(directory).absolutePath());
    const QString file = QDir(dir).filePath(store_copy_detail::kCopyFile);
    const QString shown = QDir::toNativeSeparators(dir);
    if (!QDir().mkpath(dir))
        return Status::failure(u"无法创建文件夹：%1"_s.arg(shown));
    if (QFileInfo::exists(file))
        return Status::failure(u"目标文件夹里已有数据文件：%1"_s.arg(QDir::toNativeSeparators(file)));

    // The statement is not kept among the cached ones: it runs once per move.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "VACUUM INTO ?1", -1, &st, nullptr) != SQLITE_OK)
        return failure(u"复制数据失败"_s);
    const QByteArray path = file.toUtf8();
    sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        const Status failed = failure(u"复制数据失败"_s);
        store_copy_detail::removeCopy(dir);
        return failed;
    }

    auto fail = [&](const QString& why) {
        store_copy_detail::removeCopy(dir);
        return Status::failure(u"复制的数据未通过检查（%1）：%2"_s.arg(why, shown));
    };
    auto copy = Store::open(dir, _model);
    if (!copy)
        return fail(copy.error());
    if (Status whole = store_copy_detail::integrityOf((*copy)->_db); !whole) {
        (*copy)->close();
        return fail(whole.error());
    }
    for (const EntityModel& entity : _model.entities) {
        auto here = countRows(entity, {});
        auto there = (*copy)->countRows(entity, {});
        if (!here || !there || *here != *there) {
            (*copy)->close();
            return fail(!here    ? here.error()
                        : !there ? there.error()
                                 : u"%1 的条数不同（%2 / %3）"_s.arg(entity.name).arg(*here).arg(*there));
        }
    }
    (*copy)->close();
    return Status::success();
}

} // namespace platform::objectstore
