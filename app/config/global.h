#pragma once
// Process-wide values of the start-up sequence and the folders the rest of the program keeps its
// files in. Every folder path ends with a separator, so file names are appended directly.
#include "platform/core/result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class Global {
public:
    // Height of the program's own top strip; set at start (34) and copied into every theme.
    static inline int titleBarHeight = 0;
    // The folder of the unpacked background pictures (set while unpacking them at start).
    static inline QString bgPicPath;
    // The chosen cloud backup kind (0 WebDAV, 1 cloud drive); the backup page updates it.
    static inline qint64 backupCloudPanType = 0;

    // The packaged background pictures, "01.webp" … "20.webp". Their names are stored in the
    // preferences and travel in backups, so they never change.
    static constexpr int kBuiltInBgPicCount = 20;
    static QStringList builtInBgPicNames();
    static bool isBuiltInBgPic(const QString& name);

    // The storage folder: the user's choice (created) or the Documents folder (not created).
    static QString getDocumentPath();
    // Storage folder + "Pennova/cover/", created.
    static QString getCoverImagePath();
    // Temporary folder + "fonts/", created.
    static QString getFontPath();
    // Temporary folder + "bg_pic/", created.
    static QString getBgPicPath();
    // Temporary folder + "unzip/", created.
    static QString getTempUnZipPath();

    // Unpacks the packaged background pictures unless their folder already holds every one of them
    // (a folder of older pictures under other names is unpacked again), then loads the user's custom font (whose failure is ignored). Fails when unpacking fails.
    static platform::Status unZipBgPic();
    static bool isBgPicUnpacked(const QString& folder);

    // Registers the user's custom font from the fonts folder; a font whose file is gone, or whose
    // stored name is no plain file name (another device's backup can put any text there), is
    // forgotten (the preference is removed) so the default font is used.
    static platform::Status initFont();
    static platform::Result<QByteArray> readFont(const QString& path);
    // The family under which a loaded custom font (by its file name) is usable; none when it is
    // not loaded.
    static QString fontFamilyOf(const QString& fontName);

    // A font registered with the toolkit: its id there and the family it goes by (the font's
    // own name, not the file's).
    struct LoadedFont {
        int id = -1;
        QString family;
    };
    // Registers font bytes with the toolkit; fails when it cannot read them as a font.
    static platform::Result<LoadedFont> loadFontData(const QByteArray& bytes);
    // Makes a registered font the one of the file name (an earlier one of that name is
    // unregistered), so fontFamilyOf(fontName) gives its family.
    static void adoptFont(const QString& fontName, const LoadedFont& font);
    // Unregisters a font that no name took.
    static void dropFont(const LoadedFont& font);
    // Reads the fonts folder's file of that name and adopts it under the name, even when one
    // of that name was loaded before (the file may have been replaced). Fails for a name that is
    // no plain file name, a file that cannot be read, and bytes that are no font.
    static platform::Result<QString> loadFont(const QString& fontName);

private:
    static inline QHash<QString, LoadedFont> loadedFonts;
};
