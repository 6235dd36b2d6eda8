#pragma once
// The automatic claim of the daily tasks after each save in the chapter editor: one task per call,
// the lowest finished one not yet claimed, and at most one claim request at a time (the busy mark).
// Only a claim the server confirms (code "1") is stored in the day record's hasGetTask flag, so no
// false "claimed" reaches the store or other devices; a refused or failed claim is remembered in
// memory for that day and not tried again in this run (the page still claims it by hand). A claim
// cancelled with the editor's token frees the mark and is tried again at the next save.
// One claimer lives for the run (AppContext); it is the request's context, so answers always
// reach it.
#include "app/database/tables/write_day_record_box.h"
#include "platform/http/cancel_token.h"

#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>

class TarroTaskClaimer : public QObject {
    Q_OBJECT
public:
    explicit TarroTaskClaimer(QObject* parent = nullptr);

    // today: the day record as the caller just read it; unsavedActiveMs: active writing time the
    // editor has counted but not yet added to it.
    void autoTarroTask(const WriteDayRecordBox& today, platform::http::CancelTokenPtr cancelToken,
                       qint64 unsavedActiveMs);

    // The task (1 … 5) a call would claim, 0 for none: the lowest finished with its flag 0 and not
    // tried in vain today.
    int taskToClaim(const WriteDayRecordBox& today, qint64 unsavedActiveMs) const;
    bool isBusy() const { return _busy; }

Q_SIGNALS:
    // A claim ended with the server's answer (claimed: code "1" and stored) or was cancelled.
    void claimEnded(int task, bool claimed);

private:
    void finish(int task, bool claimed);
    void rememberFailure(const QString& date, int task);

    bool _busy = false;
    QString _failedDate;
    QSet<int> _failedTasks;
    QMetaObject::Connection _cancelWatch;
};
