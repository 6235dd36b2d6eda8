/*
 * Path getters return native folder paths that end in a separator, and names are appended to them
 * directly. Operations that can fail hand back a Status or Result carrying a message. The text
 * readers load the whole file before decoding it, so a decoding error yields no partial text. The
 * bundled picture archive is first copied into the download folder and then unpacked by the same
 * routine as any other archive.
 */
#include "lumenkit/utils/file_util.h"

#include "platform/archive/zip_archive.h"
#include "platform/text/strict_decoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using platform::Error;
using platform::Result;
using platform::Status;

QString FileUtil::withTrailingSeparator(const QString& folder)
{
    // Converted before the check, so on Windows "C:/a/" already ends in a backslash and gets no
    // second one.
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

QString FileUtil::getTempDirPath()
{
    return withTrailingSeparator(QDir::tempPath());
}

bool FileUtil::isPlainFileName(const QString& name)
{
    // Any ".." is refused, even inside a name such as "a..b".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull())
            return false;
    return true;
}

QString FileUtil::getTempDownloadPath()
{
    const QString path = getTempDirPath() + QStringLiteral("Download") + QDir::separator();
    // The path comes back even when creation failed, so callers must still check their own writes.
    platform::ignoreResult(mkDirs(path), "a write into the folder reports that it is missing");
    return path;
}

QString FileUtil::getRoamingDirectory()
{
    return withTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

Status FileUtil::mkDirs(const QString& path)
{
    if (path.isEmpty())
        return Error{QStringLiteral("文件夹路径为空")};
    if (QFileInfo(path).isDir())
        return Status::success();
    if (!QDir().mkpath(path))
        return Error{QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(path))};
    return Status::success();
}

bool FileUtil::existFile(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone counts as no file.
    return info.exists() && !info.isDir();
}

bool FileUtil::existDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

Status FileUtil::deleteDir(const QString& path)
{
    if (path.trimmed().isEmpty())
        return Error{QStringLiteral("路径为空，未删除任何内容")};
    const QFileInfo info(path);
    // The canonical form resolves links and "..", so another spelling of a root or the home folder
    // is caught, and so is a link that leads to one.
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    if (info.isDir()) {
        const QDir dir(canonical);
        if (dir.isRoot() || canonical == QFileInfo(QDir::homePath()).canonicalFilePath())
            return Error{QStringLiteral("不能删除该文件夹：%1").arg(QDir::toNativeSeparators(path))};
    }
    // A dangling link fails exists() but can still be removed, so it passes.
    if (!info.exists() && !info.isSymLink())
        return Error{QStringLiteral("路径不存在：%1").arg(QDir::toNativeSeparators(path))};
    bool removed = false;
    // A link to a folder takes the other branch, which keeps removeRecursively() away from the
    // target's contents.
    if (info.isDir() && !info.isSymLink())
        removed = QDir(path).removeRecursively();
    else
        removed = QFile::remove(path);
    if (!removed)
        return Error{QStringLiteral("无法删除：%1").arg(QDir::toNativeSeparators(path))};
    return Status::success();
}

Status FileUtil::clearDownloadCache()
{
    // getTempDownloadPath() recreates a missing folder first, so clearing twice does not fail for
    // a missing path. Afterwards the folder is gone until that getter runs again.
    return deleteDir(getTempDownloadPath());
}

namespace file_util_detail {

Result<QByteArray> readAllBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path))};
    return file.readAll();
}

} // namespace file_util_detail

Result<QString> FileUtil::readFileAsString(const QString& path)
{
    // A folder at the path also counts as no file. Callers cannot tell a missing file from an
    // empty one.
    if (!existFile(path))
        return QStringLiteral("");
    auto bytes = file_util_detail::readAllBytes(path);
    if (!bytes)
        return Error{bytes.error()};
    return platform::text::decodeUtf8Strict(*bytes);
}

Result<QString> FileUtil::readFileAsStringAutoEncoding(const QString& path)
{
    if (!existFile(path))
        return QStringLiteral("");
    auto bytes = file_util_detail::readAllBytes(path);
    if (!bytes)
        return Error{bytes.error()};
    auto text = decodeAutoEncoding(*bytes);
    if (!text)
        return Error{QStringLiteral("%1：%2").arg(QFileInfo(path).fileName(), text.error())};
    return text;
}

Result<QString> FileUtil::decodeAutoEncoding(const QByteArray& bytes)
{
    // UTF-8 has to come first, because its bytes often pass as GBK too: the six UTF-8 bytes of
    // "你好" also form three valid GBK pairs.
    if (auto utf8 = platform::text::decodeUtf8Strict(bytes))
        return utf8;
    if (auto gbk = platform::text::decodeGbkStrict(bytes))
        return gbk;
    return Error{QStringLiteral("文件既不是 UTF-8 也不是 GBK 编码的文本")};
}

platform::Status FileUtil::writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so a write the disk cuts short reports its short count here: through the write
    // buffer the shortfall is lost at commit(), which then puts the cut file in place of the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return platform::Error{QStringLiteral("无法写入文件：%1").arg(file.errorString())};
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting(), so the message describes the failed write and not the
        // cancellation.
        const QString why = file.errorString();
        file.cancelWriting();
        return platform::Error{QStringLiteral("无法写入文件：%1").arg(why)};
    }
    if (!file.commit())
        return platform::Error{QStringLiteral("无法写入文件：%1").arg(file.errorString())};
    return platform::Status::success();
}

FileUtil::TextEncoding FileUtil::detectEncoding(const QByteArray& bytes)
{
    if (platform::text::decodeUtf8Strict(bytes).ok())
        return TextEncoding::Utf8;
    if (platform::text::decodeGbkStrict(bytes).ok())
        return TextEncoding::Gbk;
    // Bytes valid in neither encoding are reported as UTF-8, where decodeAutoEncoding() returns an
    // error.
    return TextEncoding::Utf8;
}

Status FileUtil::unZipAssetsFile(const QString& destination)
{
    QFile asset(QString::fromLatin1(kAssetsPicZip));
    if (!asset.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("找不到内置的背景图片包")};
    const QString staged = getTempDownloadPath() + QStringLiteral("pic.zip");
    if (QFile::exists(staged))
        QFile::remove(staged);
    QFile out(staged);
    if (!out.open(QIODevice::WriteOnly) || out.write(asset.readAll()) < 0)
        return Error{QStringLiteral("无法写入背景图片包：%1").arg(QDir::toNativeSeparators(staged))};
    // Closing flushes the buffered bytes; the extraction reads the archive by path and could
    // otherwise find it cut short.
    out.close();
    return extractZipFile(staged, destination);
}

Status FileUtil::extractZipFile(const QString& archivePath, const QString& destination)
{
    auto summary = platform::archive::extractZip(archivePath, destination);
    if (!summary)
        return Error{summary.error()};
    // Refused entries are only logged and do not turn the result into a failure.
    for (const QString& name : summary->refused)
        qWarning("extractZipFile: refused entry outside the destination: %s", qPrintable(name));
    return Status::success();
}
