#pragma once
// A sync driver for tests of the home controller and the pages it syncs: it logs each call, holds
// the handlers of the run under way and ends that run when the test says so.
#include "app/pages/home/home_neighbours.h"

#include <QStringList>
#include <memory>

using Log = std::shared_ptr<QStringList>;

class FakeSync : public HomeSyncDriver {
public:
    explicit FakeSync(Log log) : _log(std::move(log)) {}
    void oneKeySync(bool byHand, Handlers handlers) override
    {
        _log->append(QStringLiteral("sync(byHand=%1)").arg(byHand));
        pending = std::move(handlers);
    }
    void isNeedSync(std::function<void(bool, bool)> callback) override
    {
        _log->append(QStringLiteral("isNeedSync"));
        callback(needBackup, false);
    }
    bool isNeedBackup() override
    {
        _log->append(QStringLiteral("isNeedBackup"));
        return needBackup;
    }
    // The run ends without an error.
    void finishOk()
    {
        auto h = std::move(pending);
        h.onDone();
        h.onFinished();
    }
    void fail(const SyncFailure& failure)
    {
        auto h = std::move(pending);
        h.onError(failure);
    }
    Handlers pending;
    bool needBackup = true;

private:
    Log _log;
};
