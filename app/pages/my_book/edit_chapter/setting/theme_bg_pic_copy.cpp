#include "app/pages/my_book/edit_chapter/setting/theme_bg_pic_copy.h"

#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/extention/extension.h"
#include "app/utils/write_sp_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace theme_bg_pic_copy {

// A name that another picture keeps: a packaged one, a book's cover or the default cover (a
// store that cannot answer counts as keeping it).
bool isKept(const QString& name)
{
    if (Global::isBuiltInBgPic(name) || name == StringExt::fileName(WriteSpUtil::getDefBgPic()))
        return true;
    const platform::Result<bool> cover = WriteBookDao::existPicUrl(name);
    return !cover.ok() || cover.value();
}

// The picked name when it is free to use, else the first "base_N.suffix" that is kept by nothing
// and names no file yet.
QString freeName(const QDir& folder, const QString& picked)
{
    if (!isKept(picked))
        return picked;
    const QFileInfo info(picked);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char('_') + QString::number(n) + suffix;
        if (!isKept(name) && !QFileInfo::exists(folder.filePath(name)))
            return name;
    }
}

// The name travels to other devices, which take it only as a plain file name.
QString plainPickedName(QString name)
{
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("_."));
    return StringExt::safeFileName(name);
}

bool isSameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace theme_bg_pic_copy

namespace ThemeBgPicCopy {

using namespace theme_bg_pic_copy;

platform::Result<QString> copyInto(const QString& pickedPath, const QString& coverFolder)
{
    // Reading the whole picture, not only its header: a file cut short would show nothing.
    QImageReader reader(pickedPath);
    if (reader.read().isNull())
        return platform::Result<QString>::failure(kUnreadable);

    const QDir folder(coverFolder);
    if (!folder.mkpath(QStringLiteral(".")))
        return platform::Result<QString>::failure(kCopyFailed);
    const QString picked = plainPickedName(QFileInfo(pickedPath).fileName());
    if (isSameFile(pickedPath, folder.filePath(picked)))
        return picked;

    const QString name = freeName(folder, picked);
    const QString target = folder.filePath(name);
    const QString temporary = folder.filePath(QStringLiteral(".bg-") + name + QStringLiteral(".part"));
    QFile::remove(temporary);
    if (!QFile::copy(pickedPath, temporary)) {
        QFile::remove(temporary);
        return platform::Result<QString>::failure(kCopyFailed);
    }
    // QFile::rename does not replace a file: the older picture of this name goes only now that
    // its successor is complete.
    if ((QFileInfo::exists(target) && !QFile::remove(target)) || !QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return platform::Result<QString>::failure(kCopyFailed);
    }
    return name;
}

} // namespace ThemeBgPicCopy
