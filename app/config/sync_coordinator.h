#pragma once
// The state of data sync for the whole run: whether a sync run is under way (one at a time) and
// whether a sync is due. The application owns one and hands it to the screens that start a run,
// show the spinning sync icon or its due mark, or close the window; they watch the change signals
// instead of polling.
#include <QObject>

class SyncCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSyncing READ isSyncing WRITE setIsSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool needSync READ needSync WRITE setNeedSync NOTIFY needSyncChanged)
public:
    explicit SyncCoordinator(QObject* parent = nullptr) : QObject(parent) {}

    // True exactly while a sync run is under way; the only guard against a second run.
    bool isSyncing() const { return _isSyncing; }
    void setIsSyncing(bool syncing);

    // Local changes or a newer remote backup wait to be synced; the sync buttons show their mark
    // while this and the hand-only mode are both on.
    bool needSync() const { return _needSync; }
    void setNeedSync(bool need);

Q_SIGNALS:
    void isSyncingChanged(bool isSyncing);
    void needSyncChanged(bool needSync);

private:
    bool _isSyncing = false;
    bool _needSync = false;
};
