/*
 * Brings a picked picture into a folder under a name that is free there, and later moves it from
 * the waiting folder to the cover folder. copyInto() checks, names, copies and renames in that
 * order; adopt() only renames. Both take their names from freeName(), and both report failure as a
 * result holding the message to show.
 */
#include "app/pages/my_book/book_cover_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace BookCoverCopy {

QString safeSuffix(const QString& pickedFileName)
{
    const qsizetype dot = pickedFileName.indexOf(u'.');
    if (dot < 0)
        return QString();
    // Cut at the first dot, not the last: "a.v2 (1).png" gives ".v2 (1).png", which becomes
    // ".v2__1_.png".
    QString suffix = pickedFileName.mid(dot);
    for (QChar& c : suffix) {
        // isLetterOrNumber() alone would also accept Chinese characters, hence the ASCII limit.
        const bool asciiLetterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
        if (!asciiLetterOrDigit && c != u'.' && c != u'_' && c != u'-')
            c = u'_';
    }
    return suffix;
}

namespace {

// `stem` + suffix, else the first `stem`_N + suffix that names no file of the folder.
QString freeName(const QDir& dir, const QString& stem, const QString& suffix)
{
    QString name = stem + suffix;
    // With "170.png" and "170_1.png" present, the stem "170" ends as "170_2.png".
    for (int counter = 1; dir.exists(name); ++counter)
        name = stem + u'_' + QString::number(counter) + suffix;
    return name;
}

} // namespace

QString pendingFolder(const QString& coverFolder)
{
    return QDir(coverFolder).filePath(kPendingFolder) + u'/';
}

platform::Result<QString> copyInto(const QString& pickedPath, const QString& folder, qint64 nowMs)
{
    QImageReader reader(pickedPath);
    if (!reader.canRead())
        return platform::Result<QString>::failure(u"所选文件不是可读取的图片，请重新选择"_s);
    QDir dir(folder);
    if (!dir.mkpath(u"."_s))
        return platform::Result<QString>::failure(u"无法创建封面文件夹，封面未更换"_s);

    const QString name = freeName(dir, QString::number(nowMs), safeSuffix(QFileInfo(pickedPath).fileName()));

    const QString temporary = dir.filePath(u".cover-"_s + name + u".part"_s);
    // QFile::copy refuses an existing target, so a leftover from an interrupted copy has to go
    // first.
    QFile::remove(temporary);
    const auto fail = [&temporary] {
        QFile::remove(temporary);
        return platform::Result<QString>::failure(u"封面图片复制失败，封面未更换"_s);
    };
    if (!QFile::copy(pickedPath, temporary))
        return fail();
    // QFile::rename refuses an existing target, so a name taken meanwhile is never replaced.
    if (!QFile::rename(temporary, dir.filePath(name)))
        return fail();
    return name;
}

platform::Result<QString> adopt(const QString& pendingPath, const QString& coverFolder)
{
    const QFileInfo pending(pendingPath);
    if (!pending.isFile())
        return platform::Result<QString>::failure(kPickGone);
    QDir dir(coverFolder);
    if (!dir.mkpath(u"."_s))
        return platform::Result<QString>::failure(kAdoptFailed);
    const QString pickedName = pending.fileName();
    const qsizetype dot = pickedName.indexOf(u'.');
    // Split at the first dot like safeSuffix(), so a counter lands before the whole suffix.
    const QString name = dot < 0 ? freeName(dir, pickedName, QString())
                                 : freeName(dir, pickedName.left(dot), pickedName.mid(dot));
    // Same folder tree, so the rename is a move, and it never replaces a file.
    if (!QFile::rename(pendingPath, dir.filePath(name)))
        return platform::Result<QString>::failure(kAdoptFailed);
    return name;
}

} // namespace BookCoverCopy
