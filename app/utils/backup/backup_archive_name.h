#pragma once
// The name of a backup archive: the writer's local time "yyyy_MM_dd_HH_mm_ss" + ".zip". Fixed
// widths make the text order of names their time order, which the newest-archive choice and the
// pruning rely on. Only a bare name of exactly that shape is taken for an archive: a remote entry
// of any other name is never listed, pruned, downloaded or made into a local path.
#include <QDateTime>
#include <QString>
#include <QStringList>

class BackupArchiveName {
public:
    static bool isArchiveName(const QString& name);
    // The stamp of a time in the application's time zone.
    static QString stampOf(const QDateTime& time);
    // The stamp of now (the application clock).
    static QString stampNow();
    // The name less its last extension ("2024_03_05_14_07_09" for "2024_03_05_14_07_09.zip").
    static QString baseOf(const QString& fileName);
    // The archive names among the names, newest first.
    static QStringList newestFirst(const QStringList& names);
    // The name an archive is uploaded under before it is renamed to its own once whole: a dot,
    // the name, a random part (two devices uploading in the same second never share it) and
    // ".part". No listing takes it for an archive, and it sorts before every archive name (a dot
    // comes before the digits), so even a reader that does not filter names never takes it for
    // the newest.
    static QString uploadNameFor(const QString& archiveName);
};
