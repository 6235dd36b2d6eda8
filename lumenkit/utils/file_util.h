#pragma once
// The library's file operations: the well-known folders in the path form the whole program uses
// (native separators, folder paths ending with a separator so names are appended directly),
// folder creation and removal, existence checks, strict text reading and ZIP unpacking.
// Everything runs on the UI thread; failures come back as platform::Status / Result.
#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>

class FileUtil {
public:
    enum class TextEncoding { Utf8, Gbk };

    // The folder with native separators and exactly one separator at the end added when missing.
    static QString withTrailingSeparator(const QString& folder);

    static QString getTempDirPath();
    // Temporary folder + "Download" + separator; created first.
    static QString getTempDownloadPath();
    // The application-data folder (roaming profile on Windows).
    static QString getRoamingDirectory();

    // Creates the folder with every missing parent; an existing folder is success.
    static platform::Status mkDirs(const QString& path);
    static bool existFile(const QString& path);
    // Whether a name from outside (a preference, a server row) can be used as one file's name in a
    // folder: not empty, not ".", without "..", a separator, a drive colon or NUL.
    static bool isPlainFileName(const QString& name);
    static bool existDir(const QString& path);
    // Removes a file, or a folder with everything in it. Refuses an empty path, a file-system
    // root and the home folder; fails when nothing exists at the path or it cannot be removed.
    static platform::Status deleteDir(const QString& path);
    // Removes the download folder with everything in it.
    static platform::Status clearDownloadCache();

    // "" when no file exists at the path (nothing is created); else the whole file as strict UTF-8.
    static platform::Result<QString> readFileAsString(const QString& path);
    // "" when no file exists; else decoded as UTF-8 when valid, else as GBK when valid, else an
    // error naming the file.
    static platform::Result<QString> readFileAsStringAutoEncoding(const QString& path);
    // The bytes as strict UTF-8 when valid, else as GBK when valid (each decoded once), else an
    // error that says the text is in neither encoding.
    static platform::Result<QString> decodeAutoEncoding(const QByteArray& bytes);
    static TextEncoding detectEncoding(const QByteArray& bytes);
    // Writes the bytes to the path, replacing any file there, through a temporary file beside it
    // that takes the final name only once everything is written: a failure leaves no partial
    // file under the name, and an older file there stays as it was.
    static platform::Status writeFileAtomically(const QString& path, const QByteArray& bytes);

    // Copies the packaged background-picture archive to the download folder and unpacks it there.
    static platform::Status unZipAssetsFile(const QString& destination);
    // Unpacks an archive into the destination folder (created when missing). Entries that would
    // land outside it are refused, sizes are capped, and nothing reaches the destination unless
    // the whole archive unpacked.
    static platform::Status extractZipFile(const QString& archivePath, const QString& destination);

    static constexpr const char* kAssetsPicZip = ":/assets/bg_pic/pic.zip";
};

class ListUtil {
public:
    // A new list with the elements in reverse order; the given list is unchanged.
    template <class T>
    static QList<T> reverseList(const QList<T>& list)
    {
        QList<T> out(list);
        std::reverse(out.begin(), out.end());
        return out;
    }
};
