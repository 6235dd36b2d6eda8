#pragma once
// Work of unbounded size (reading, decoding, unpacking a big file) on a worker thread, so the UI
// thread stays free. The work sees only a BackgroundControl: whether it should stop, and where it
// reports how far it got. Its answer comes back on the thread of a context object through a
// queued call; a context destroyed first gets nothing, and its destruction asks the work to stop.
// Progress is read on the context's thread every so often, never pushed event by event.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class BackgroundControl {
public:
    // Read by the work between steps; once true, the answer is thrown away, so the work may end
    // with anything.
    bool stopRequested() const { return _stop.load(std::memory_order_relaxed); }
    void requestStop() { _stop.store(true, std::memory_order_relaxed); }
    // The share of the work done, 0…1.
    void setProgress(double fraction) { _progress.store(fraction, std::memory_order_relaxed); }
    double progress() const { return _progress.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> _stop{false};
    std::atomic<double> _progress{0};
};

namespace background_task_detail {

// What the worker and the context's thread share. `receiver` lives on the context's thread and is
// null once it is gone; the worker posts to it only under the mutex, which the receiver's
// destruction also takes.
struct Link {
    std::mutex mutex;
    QObject* receiver = nullptr;
    BackgroundControl control;
};

std::shared_ptr<Link> attach(QObject* context, std::function<void(double)> onProgress,
                             std::function<void()> onDropped);
void start(std::function<void()> job);
// On the worker: runs `answer` on the receiver's thread if the receiver still lives then.
void deliver(const std::shared_ptr<Link>& link, std::function<void()> answer);
void cancel(const std::shared_ptr<Link>& link);

} // namespace background_task_detail

// The caller's handle on a running work.
class BackgroundTask {
public:
    BackgroundTask() = default;
    explicit BackgroundTask(std::shared_ptr<background_task_detail::Link> link) : _link(std::move(link)) {}
    // On the context's thread: asks the work to stop; its answer is not delivered.
    void cancel() { background_task_detail::cancel(_link); }

private:
    std::shared_ptr<background_task_detail::Link> _link;
};

// Runs `work` on a worker thread and `done` with its answer on `context`'s thread, unless the
// context was destroyed or the task cancelled before. `onProgress` (optional) gets the work's
// progress on the context's thread while it runs; `onDropped` (optional) runs on that thread
// instead of `done` when the context goes or the task is cancelled first, so that what was put up
// for the work (an overlay) comes down. Exactly one of `done` and `onDropped` runs.
template <class T>
BackgroundTask runInBackground(QObject* context, std::function<T(BackgroundControl&)> work,
                               std::function<void(T)> done, std::function<void(double)> onProgress = {},
                               std::function<void()> onDropped = {})
{
    using namespace background_task_detail;
    std::shared_ptr<Link> link = attach(context, std::move(onProgress), std::move(onDropped));
    start([link, work = std::move(work), done = std::move(done)]() mutable {
        auto answer = std::make_shared<T>(work(link->control));
        deliver(link, [answer, done = std::move(done)]() mutable { done(std::move(*answer)); });
    });
    return BackgroundTask(link);
}

} // namespace platform
