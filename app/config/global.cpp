/*
 * Provides the program's folders, the unpacked background pictures and the registry of custom
 * fonts. At start unZipBgPic() fills the static folder and backup values, unpacks the pictures if
 * needed and then calls initFont(). A font passes from readFont() through loadFontData() to
 * adoptFont(), which records it in loadedFonts by file name; fontFamilyOf() answers from that
 * table. The toolkit's ids in the table are released through dropFont(), so each recorded id has
 * one owner.
 */
#include "app/config/global.h"

#include "app/extention/extension.h"
#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/file_util.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace global_detail {

// Returns the path even when the folder could not be made, so callers need no error path of their
// own.
QString createdFolder(const QString& path)
{
    platform::ignoreResult(FileUtil::mkDirs(path), "a write into the folder reports that it is missing");
    return path;
}

QString inTemp(const QString& name)
{
    return createdFolder(FileUtil::getTempDirPath() + name + QDir::separator());
}

} // namespace global_detail

QString Global::getDocumentPath()
{
    return WriteSpUtil::getSavePath();
}

QString Global::getCoverImagePath()
{
    // The name is appended directly, which relies on the storage path ending with a separator.
    return global_detail::createdFolder(getDocumentPath() + QStringLiteral("Pennova") + QDir::separator() +
                                        QStringLiteral("cover") + QDir::separator());
}

QString Global::getFontPath()
{
    return global_detail::inTemp(QStringLiteral("fonts"));
}

QString Global::getBgPicPath()
{
    return global_detail::inTemp(QStringLiteral("bg_pic"));
}

QString Global::getTempUnZipPath()
{
    return global_detail::inTemp(QStringLiteral("unzip"));
}

QStringList Global::builtInBgPicNames()
{
    QStringList names;
    // Padded to two digits with zeros: 1 gives "01.webp" and 20 gives "20.webp".
    for (int i = 1; i <= kBuiltInBgPicCount; ++i)
        names.append(QStringLiteral("%1.webp").arg(i, 2, 10, QLatin1Char('0')));
    return names;
}

bool Global::isBuiltInBgPic(const QString& name)
{
    return builtInBgPicNames().contains(name);
}

// One missing or empty picture is enough to answer false, which makes unZipBgPic() unpack the
// whole set again.
bool Global::isBgPicUnpacked(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : builtInBgPicNames()) {
        // An empty file is what a copy cut short leaves.
        const QFileInfo file(dir.filePath(name));
        if (!file.isFile() || file.size() == 0)
            return false;
    }
    return true;
}

platform::Status Global::unZipBgPic()
{
    // Both values are set before the unpacking, so they hold even when it fails and the function
    // returns early.
    bgPicPath = getBgPicPath();
    backupCloudPanType = AccountUtils::getBackupCloudPanType();
    if (!isBgPicUnpacked(bgPicPath)) {
        auto unpacked = FileUtil::unZipAssetsFile(bgPicPath);
        if (!unpacked)
            return unpacked;
    }
    platform::ignoreResult(initFont(), "a custom font that cannot be read leaves the default one; starting goes on");
    return platform::Status::success();
}

platform::Status Global::initFont()
{
    const QString name = AccountUtils::getCustomFontName();
    if (name.isEmpty())
        return platform::Status::success();
    // The name is checked before it is joined to the folder, so text that is no plain file name
    // never becomes part of a path.
    if (!StringExt::plainFileName(name) || !QFileInfo(getFontPath() + name).isFile()) {
        platform::ignoreResult(AccountUtils::setCustomFontName(QString()),
                               "a name that stays is cleared again at the next start");
        if (const auto it = loadedFonts.constFind(name); it != loadedFonts.cend()) {
            // Dropped before the erase, because the iterator refers to the entry that holds the
            // id.
            dropFont(*it);
            loadedFonts.erase(it);
        }
        return platform::Status::success();
    }
    if (loadedFonts.contains(name))
        return platform::Status::success();
    // A file that exists but cannot be loaded keeps its preference, unlike a missing one, so the
    // next start tries it again.
    auto loaded = loadFont(name);
    if (!loaded)
        return platform::Status::failure(loaded.error());
    return platform::Status::success();
}

platform::Result<QByteArray> Global::readFont(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Error{QStringLiteral("无法读取字体文件：%1").arg(file.errorString())};
    return file.readAll();
}

QString Global::fontFamilyOf(const QString& fontName)
{
    // An unknown name yields a default LoadedFont, whose family is empty.
    return loadedFonts.value(fontName).family;
}

platform::Result<Global::LoadedFont> Global::loadFontData(const QByteArray& bytes)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    // A negative id means the toolkit refused the bytes. An accepted font without a family is
    // unregistered below, as nobody could select it.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
        return platform::Error{QStringLiteral("字体文件无法识别")};
    }
    return LoadedFont{id, families.first()};
}

void Global::adoptFont(const QString& fontName, const LoadedFont& font)
{
    // Copied out before the insert overwrites the entry. Without an earlier font the id is -1 and
    // nothing is dropped; an equal id is kept, since dropping it would unregister the font just
    // adopted.
    const LoadedFont previous = loadedFonts.value(fontName);
    loadedFonts.insert(fontName, font);
    if (previous.id >= 0 && previous.id != font.id)
        dropFont(previous);
}

void Global::dropFont(const LoadedFont& font)
{
    if (font.id >= 0)
        QFontDatabase::removeApplicationFont(font.id);
}

platform::Result<QString> Global::loadFont(const QString& fontName)
{
    if (!StringExt::plainFileName(fontName))
        return platform::Error{QStringLiteral("字体名称无效")};
    auto bytes = readFont(getFontPath() + fontName);
    if (!bytes)
        return platform::Error{bytes.error()};
    auto loaded = loadFontData(bytes.value());
    if (!loaded)
        return platform::Error{QStringLiteral("字体文件无法识别：%1").arg(fontName)};
    // Reached only after reading and registering succeeded, so a failed reload leaves the earlier
    // font of that name in use.
    adoptFont(fontName, loaded.value());
    return loaded.value().family;
}
