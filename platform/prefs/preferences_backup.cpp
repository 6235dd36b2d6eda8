#include "platform/prefs/preferences_backup.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace platform::prefs {

namespace preferences_backup_detail {

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool holdsJsonObject(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

// Moves the unusable store file aside as "<name>.corrupt", or "<name>.corrupt-2" and so on when
// an earlier one is still kept (that one may hold settings the user wants back). Falls back to
// copying when the rename is refused, so the user's file is never simply deleted.
QString moveAside(const QString& storePath)
{
    QString aside = storePath + QStringLiteral(".corrupt");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = storePath + QStringLiteral(".corrupt-%1").arg(n);
    if (QFile::rename(storePath, aside))
        return aside;
    if (QFile::copy(storePath, aside) && QFile::remove(storePath))
        return aside;
    return {};
}

} // namespace preferences_backup_detail

using namespace preferences_backup_detail;

QString backupPathFor(const QString& storePath)
{
    const QFileInfo info(storePath);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString backupName = dot > 0 ? QString(name.left(dot) + QStringLiteral("_backup") + name.mid(dot))
                                       : QString(name + QStringLiteral("_backup"));
    return storePath.left(storePath.size() - name.size()) + backupName;
}

OpenedPreferences openPreferencesWithBackup(const QString& storePath, const QString& backupPath)
{
    OpenedPreferences out;
    auto first = PreferencesStore::open(storePath);
    if (first.ok()) {
        out.store = std::move(first).value();
        // Refresh the backup only from a store file that exists and was just read successfully.
        if (QFile::exists(storePath)) {
            if (auto bytes = readWholeFile(storePath)) {
                if (auto written = writeFilePrivately(backupPath, *bytes); !written)
                    out.problem = written.error();
            }
        }
        return out;
    }

    out.problem = first.error();
    out.corruptCopyPath = moveAside(storePath);
    if (out.corruptCopyPath.isEmpty() && QFile::exists(storePath)) {
        // The broken file can be neither moved nor copied (a read-only folder, most likely);
        // keep running on an empty store and leave the backup alone.
        out.store = PreferencesStore::empty(storePath);
        out.startedEmpty = true;
        return out;
    }

    if (auto backup = readWholeFile(backupPath); backup && holdsJsonObject(*backup)) {
        if (writeFilePrivately(storePath, *backup)) {
            if (auto second = PreferencesStore::open(storePath); second.ok()) {
                out.store = std::move(second).value();
                out.restoredFromBackup = true;
                return out;
            }
        }
    }
    out.store = PreferencesStore::empty(storePath);
    out.startedEmpty = true;
    return out;
}

} // namespace platform::prefs
