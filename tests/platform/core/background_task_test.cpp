#include "platform/core/background_task.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::BackgroundControl;
using platform::runInBackground;

namespace {

// The work runs elsewhere and its answer reaches the context on the context's thread, with the
// progress it reported on the way.
TEST(BackgroundTask, WorkRunsOnAWorkerAndAnswersOnTheContextsThread)
{
    QObject context;
    std::atomic<QThread*> workThread{nullptr};
    std::atomic<bool> release{false};
    std::optional<int> answer;
    QThread* answerThread = nullptr;
    QList<double> shown;
    runInBackground<int>(
        &context,
        [&](BackgroundControl& control) {
            workThread = QThread::currentThread();
            control.setProgress(0.5);
            while (!release)
                QThread::yieldCurrentThread();
            return 42;
        },
        [&](int value) {
            answer = value;
            answerThread = QThread::currentThread();
        },
        [&](double fraction) { shown.append(fraction); });
    ASSERT_TRUE(waitUntil([&] { return shown.contains(0.5); })) << "the progress is shown while the work runs";
    EXPECT_FALSE(answer);
    release = true;
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 42);
    EXPECT_EQ(answerThread, QThread::currentThread());
    EXPECT_NE(workThread.load(), QThread::currentThread());
}

// Closing the context or cancelling the task asks the work to stop, and nothing is delivered.
TEST(BackgroundTask, AClosedContextOrACancelStopsTheWorkAndGetsNothing)
{
    for (const bool byCancel : {false, true}) {
        SCOPED_TRACE(byCancel ? "cancel" : "context destroyed");
        auto context = std::make_unique<QObject>();
        std::atomic<bool> started{false};
        std::atomic<bool> sawStop{false};
        bool delivered = false;
        int dropped = 0;
        platform::BackgroundTask task = runInBackground<int>(
            context.get(),
            [&](BackgroundControl& control) {
                started = true;
                while (!control.stopRequested())
                    QThread::yieldCurrentThread();
                sawStop = true;
                return 1;
            },
            [&](int) { delivered = true; }, {}, [&] { ++dropped; });
        ASSERT_TRUE(waitUntil([&] { return started.load(); }));
        if (byCancel)
            task.cancel();
        else
            context.reset();
        ASSERT_TRUE(waitUntil([&] { return sawStop.load(); })) << "the work was asked to stop";
        EXPECT_EQ(dropped, 1) << "what was put up for the work can come down at once";
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(delivered);
        EXPECT_EQ(dropped, 1);
    }
}

// Once the answer is taken the work is not dropped any more, and no progress is shown after it
// (an overlay closed by the answer must not be put up again by a late progress tick).
TEST(BackgroundTask, AnAnsweredWorkIsNeitherDroppedNorShownAfterwards)
{
    for (const bool cancelAfter : {false, true}) {
        SCOPED_TRACE(cancelAfter ? "cancelled after the answer" : "context destroyed after the answer");
        auto context = std::make_unique<QObject>();
        int answers = 0;
        int dropped = 0;
        int progressAfterAnswer = 0;
        platform::BackgroundTask task = runInBackground<int>(
            context.get(),
            [](BackgroundControl& control) {
                control.setProgress(1);
                return 7;
            },
            [&](int) { ++answers; }, [&](double) { progressAfterAnswer += answers; }, [&] { ++dropped; });
        ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
        QCoreApplication::processEvents();
        if (cancelAfter)
            task.cancel();
        else
            context.reset();
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(progressAfterAnswer, 0);
    }
}

} // namespace
