#include "platform/core/background_task.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace platform::background_task_detail {

namespace {

constexpr int kProgressIntervalMs = 50;

// The context's side of one work: a child of the context, so it goes with it. It shows the
// progress while the work runs; once the answer is taken it shows nothing more, and if it goes
// before an answer was taken (the context closed, the task cancelled) it says so.
class Receiver : public QObject {
public:
    Receiver(QObject* context, std::shared_ptr<Link> link, std::function<void(double)> onProgress,
             std::function<void()> onDropped)
        : QObject(context), _link(std::move(link)), _onDropped(std::move(onDropped))
    {
        if (!onProgress)
            return;
        _timer = new QTimer(this);
        _timer->setInterval(kProgressIntervalMs);
        QObject::connect(_timer, &QTimer::timeout, this, [this, onProgress = std::move(onProgress)] {
            const double now = _link->control.progress();
            if (now != _shown) {
                _shown = now;
                onProgress(now);
            }
        });
        _timer->start();
    }

    ~Receiver() override
    {
        {
            const std::lock_guard lock(_link->mutex);
            _link->receiver = nullptr;
            _link->control.requestStop();
        }
        if (!_settled && _onDropped)
            _onDropped();
    }

    // The answer is here: no progress may be shown after it, and nothing is dropped.
    void settle()
    {
        _settled = true;
        if (_timer)
            _timer->stop();
    }

private:
    std::shared_ptr<Link> _link;
    std::function<void()> _onDropped;
    QTimer* _timer = nullptr;
    double _shown = -1;
    bool _settled = false;
};

} // namespace

std::shared_ptr<Link> attach(QObject* context, std::function<void(double)> onProgress, std::function<void()> onDropped)
{
    Q_ASSERT(context);
    auto link = std::make_shared<Link>();
    link->receiver = new Receiver(context, link, std::move(onProgress), std::move(onDropped));
    return link;
}

void start(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(std::move(job));
}

void deliver(const std::shared_ptr<Link>& link, std::function<void()> answer)
{
    const std::lock_guard lock(link->mutex);
    QObject* receiver = link->receiver;
    if (!receiver || link->control.stopRequested())
        return;
    // Posted while the receiver surely lives; should it go before the call runs, Qt drops the call
    // (and the receiver's going reports the work as dropped).
    QMetaObject::invokeMethod(
        receiver,
        [receiver, answer = std::move(answer)]() mutable {
            static_cast<Receiver*>(receiver)->settle();
            const QPointer<QObject> self(receiver);  // the answer may close the context
            answer();
            if (self)
                self->deleteLater();
        },
        Qt::QueuedConnection);
}

void cancel(const std::shared_ptr<Link>& link)
{
    if (!link)
        return;
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(link->mutex);
        receiver = link->receiver;
        link->control.requestStop();
    }
    delete receiver;  // on its own thread, the only one that deletes it
}

} // namespace platform::background_task_detail
