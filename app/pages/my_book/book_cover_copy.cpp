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
    QString suffix = pickedFileName.mid(dot);
    for (QChar& c : suffix) {
        const bool asciiLetterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
        if (!asciiLetterOrDigit && c != u'.' && c != u'_' && c != u'-')
            c = u'_';
    }
    return suffix;
}

platform::Result<QString> copyInto(const QString& pickedPath, const QString& folder, qint64 nowMs)
{
    QImageReader reader(pickedPath);
    if (!reader.canRead())
        return platform::Result<QString>::failure(u"所选文件不是可读取的图片，请重新选择"_s);
    QDir dir(folder);
    if (!dir.mkpath(u"."_s))
        return platform::Result<QString>::failure(u"无法创建封面文件夹，封面未更换"_s);

    const QString suffix = safeSuffix(QFileInfo(pickedPath).fileName());
    QString name = QString::number(nowMs) + suffix;
    for (int counter = 1; dir.exists(name); ++counter)
        name = QString::number(nowMs) + u'_' + QString::number(counter) + suffix;

    const QString temporary = dir.filePath(u".cover-"_s + name + u".part"_s);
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

} // namespace BookCoverCopy
