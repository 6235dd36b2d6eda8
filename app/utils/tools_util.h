#pragma once
// Shared helpers of the whole application: the clock readings that become creation and update
// times, the ids of new records, the numbering of chapter and volume titles, day boundaries and
// time texts, folder housekeeping, file-name splitting and hex colours.
//
// Everything is static and stateless except what goes through ToolsClock (time source, time
// zone, id allocator) and the edit stamp in the preferences. The data layer takes its clock and
// ids from ToolsClock itself.
#include "platform/core/result.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Tools {
public:
    // ---- Clock and ids ----------------------------------------------------------------------
    // The current time in ms since the epoch (the microsecond reading divided by 1000).
    static qint64 currentTimeMillis();
    // The id of a new record: the clock in microseconds since the epoch, never an id that was
    // already handed out in this process.
    static qint64 nanoTime();
    // The first of `count` consecutive new ids, for records created together (t, t+1, t+2 …);
    // later calls of nanoTime() never return an id of the block.
    static qint64 nanoTimeBlock(qint64 count);
    // Stamps the time of the latest local change to stored data ("sp_key_of_last_edit_time");
    // backup and sync compare it with the last upload. A failed write keeps the old stamp.
    static void updateEditTime();

    // ---- Chapter and volume numbering --------------------------------------------------------
    // The number of a title such as 「第12章」 or 「第十二章」; `defNum` when the digits do not fit
    // 64 bits; none when the title has no number followed by a unit.
    static std::optional<qint64> getChapterNum(const QString& title,
                                               std::optional<qint64> defNum = 1);
    // The start of the title of the next chapter (or volume, `isJuan`) after `title`, continuing
    // its numbering in the same style; 「第1章」/「第1卷」 when there is nothing to continue.
    static QString generateNextPrefix(const QString& title, bool isJuan = false);
    // The start of the title of a chapter inserted before `title` (never below 1).
    static QString generateLastPrefix(const QString& title);
    // The number as written at the start of the title (「12」, 「十二」), none when there is none.
    static std::optional<QString> extractChapterNumberString(const QString& title);
    // n in Chinese numerals (「一万零一」); "零" for 0, the empty text for a negative n.
    static QString numberToChinese(qint64 n);
    // The value of a run of Chinese numerals (「两千」 → 2000); characters that are no numerals
    // are skipped. None when the value does not fit 64 bits.
    static std::optional<qint64> chineseToNumber(const QString& text);

    // ---- Dates and day boundaries (local time) ------------------------------------------------
    struct TimeWindow {
        qint64 startTime = 0; // inclusive, ms
        qint64 endTime = 0;   // inclusive, ms
        bool operator==(const TimeWindow&) const = default;
    };
    static qint64 getWeeOfToday();
    static qint64 getTomorrow();
    static qint64 getDayBefore(int days);
    static bool isToday(qint64 time);
    static qint64 daysFromNow(qint64 time);
    static QStringList getAllDatesOfMonth(QDate date);
    static QList<TimeWindow> getLastNYearsTimestamps(int n);
    static QList<TimeWindow> getLastNMonthsTimestamps(int n);

    // ---- Time texts ---------------------------------------------------------------------------
    // `v` in at least two digits, a zero in front of one (months, days, hours, minutes).
    static QString twoDigits(qint64 v);
    static QString getFriendlyTimeSpanByNow(qint64 time);
    static QString formatDuration(qint64 durationMs);
    static QString formatDurationSeconds(qint64 durationSeconds);
    static QString formatHms(qint64 time);
    // An update time of 0 means the record was never changed after it was made: "从未修改" instead
    // of the date of time 0, the same on every screen. `shown` is the time in the screen's form.
    static QString updateTimeText(qint64 updateTime, const QString& shown);

    // ---- Files and folders --------------------------------------------------------------------
    static QString separator();
    // The unpack folder of backups and sync downloads ("Unzip" in the temporary folder), created.
    static QString getTempUnZipPath();
    static void cleanFolderKeepRecent(const QString& folder);
    static bool hasChildFile(const QString& folder);
    // false for a missing source; an error when listing or copying fails part-way.
    static platform::Result<bool> copyDirectoryPath(const QString& source, const QString& target);
    // Opens the folder that holds `path`, then `path` itself, with their associated programs,
    // under the loading overlay. (Defined with the screens, in tools_desktop.cpp, as is
    // copyString: records, DAOs and requests never call them.)
    static void openInFinder(const QString& path);
    static QString safeDecode(const QString& text);
    // The folder's entries (no "." or "..") by name, runs of digits compared by their value, so
    // that 「第2章.txt」 comes before 「第10章.txt」; the same order on every file system.
    static QFileInfoList entriesInNameOrder(const QString& folder, QDir::Filters filters);
    // The order of entriesInNameOrder: true when a goes before b.
    static bool naturalNameLess(const QString& a, const QString& b);

    // ---- Colours ------------------------------------------------------------------------------
    static std::optional<QColor> hexToColorOrNull(const QString& text);
    static QColor hexToColor(const QString& text, const QColor& defaultColor = QColor(0xFF, 0xFF, 0xFF));
    // "#" and eight upper-case hex digits AARRGGBB, the form stored colours take.
    static QString colorToHex(QRgb color);

    // ---- Text and other helpers ---------------------------------------------------------------
    static QString formatBytes(qint64 bytes);
    static QString getRegularFromContent(const QString& text);
    static void copyString(const QString& text);
    static qint64 versionCode();
};
