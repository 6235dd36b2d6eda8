#pragma once
// A data-access context for tests: the application clock moved by hand (in a fixed time zone,
// UTC+8), preferences in memory, an edit-stamp counter and an optional fake editor. Installed
// for the life of the object.
#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTimeZone>
#include <functional>

class FakeOpenChapterEditor : public OpenChapterEditor {
public:
    void removeTag(qint64 chapterId, bool needSave) override { removed.append({chapterId, needSave}); }
    bool setTextById(const QString& text, qint64 chapterId, bool fromSync, const WriteChapterBox& newChapter) override
    {
        shown.append({text, chapterId, fromSync, newChapter.hintText.value_or(QString()), newChapter.version});
        if (onSetText)
            onSetText(chapterId);
        return openIds.contains(chapterId);
    }
    void showHintDialogIfNeeded() override { ++hintChecks; }
    platform::Status flushPendingSaves() override
    {
        ++flushes;
        return flushResult;
    }

    struct Shown {
        QString text;
        qint64 chapterId;
        bool fromSync;
        QString hintText;
        qint64 version;
    };
    QList<QPair<qint64, bool>> removed;
    QList<Shown> shown;
    int hintChecks = 0;
    int flushes = 0;
    platform::Status flushResult;
    QList<qint64> openIds;                  // chapters that count as open somewhere
    std::function<void(qint64)> onSetText;  // called as the editor is told (to look at the store then)
};

class FakeDataAccessContext : public DataAccessContext {
public:
    static QTimeZone zone() { return QTimeZone(8 * 3600); }
    static qint64 localMillis(QDate date, QTime time) { return QDateTime(date, time, zone()).toMSecsSinceEpoch(); }

    // Starts at 2025-03-07 10:00:00 local time unless told otherwise.
    explicit FakeDataAccessContext(qint64 startMillis = localMillis(QDate(2025, 3, 7), QTime(10, 0)))
        : micros(startMillis * 1000), _clock([this] { return micros; }, zone())
    {
        DataAccessContext::install(this);
    }
    ~FakeDataAccessContext() override { DataAccessContext::install(nullptr); }

    // The clock: microseconds since the epoch.
    qint64 micros;
    void advanceMillis(qint64 ms) { micros += ms * 1000; }
    void setLocal(QDate date, QTime time) { micros = localMillis(date, time) * 1000; }

    // Conveniences for tests: the application's ids and time.
    qint64 nanoTime() { return Tools::nanoTime(); }
    qint64 nanoTimeBlock(int count) { return Tools::nanoTimeBlock(count); }
    qint64 currentTimeMillis() { return Tools::currentTimeMillis(); }

    void updateEditTime() override
    {
        ++editStamps;
        lastEditTime = Tools::currentTimeMillis();
    }
    bool isFormatIndent() override { return formatIndent; }
    qint64 historyMaxQty() override { return historyMax; }
    int chapterSortType() override { return sortType; }
    QString author() override { return defaultAuthor; }
    void setAuthor(const QString& author) override { defaultAuthor = author; }
    qint64 lastBackupTimeCloud() override { return lastBackupCloud; }
    int textCountShowType() override { return countShowType; }
    bool bookOrderDesc() override { return orderDesc; }
    void removePreference(const QString& key) override { removedPreferences.append(key); }
    OpenChapterEditor* openChapterEditor() override { return editor; }

    int editStamps = 0;
    qint64 lastEditTime = 0;
    bool formatIndent = true;
    qint64 historyMax = 100;
    int sortType = 0;
    QString defaultAuthor;
    qint64 lastBackupCloud = 0;
    int countShowType = 1;
    bool orderDesc = false;
    QStringList removedPreferences;
    OpenChapterEditor* editor = nullptr;

private:
    ToolsClock::Override _clock;
};
