/*
 * Makes and recognises archive names, whose fixed-width stamp lets plain text order stand in for
 * time order. stampNow goes through stampOf, so both use the application's time zone, and
 * newestFirst sorts what isArchiveName lets through.
 */
#include "app/utils/backup/backup_archive_name.h"

#include "app/utils/tools_clock.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

// Checks the shape, not the calendar: "2024_99_99_99_99_99.zip" passes.
bool BackupArchiveName::isArchiveName(const QString& name)
{
    // Anchored whole: "$" alone would also take a name followed by a line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}(_\\d\\d){5}\\.zip")));
    // \d would take any script's digits; an archive name is made of ASCII ones only.
    for (const QChar c : name) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return pattern.match(name).hasMatch();
}

QString BackupArchiveName::stampOf(const QDateTime& time)
{
    return time.toTimeZone(ToolsClock::timeZone()).toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

QString BackupArchiveName::stampNow()
{
    return stampOf(QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), QTimeZone::utc()));
}

QString BackupArchiveName::baseOf(const QString& fileName)
{
    // Cuts at the last dot, so "a.b.zip" gives "a.b"; a name without a dot comes back whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QStringList BackupArchiveName::newestFirst(const QStringList& names)
{
    QStringList archives;
    for (const QString& name : names) {
        if (isArchiveName(name))
            archives.append(name);
    }
    std::sort(archives.begin(), archives.end(), std::greater<QString>());
    return archives;
}

QString BackupArchiveName::uploadNameFor(const QString& archiveName)
{
    // The 32-bit number is padded to eight hex digits: 0x1a2b gives
    // ".2024_03_05_14_07_09.zip.00001a2b.part".
    const quint32 random = QRandomGenerator::global()->generate();
    return QLatin1Char('.') + archiveName + QLatin1Char('.') + QString::number(random, 16).rightJustified(8, QLatin1Char('0'))
        + QStringLiteral(".part");
}
