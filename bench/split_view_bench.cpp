// A drag of the split view's left bar by 500 one-pixel steps with a 50,000-character chapter in
// the centre: each step lays the panes out again and repaints the view; the preferences file is
// written once, when the drag ends.
#include "app/widgets/split_view.h"
#include "chapter_page.h"
#include "platform/prefs/preferences_store.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

namespace {

constexpr int kSteps = 500;

void sendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, {});
    QApplication::sendEvent(to, &event);
}

// The file's identity: each write replaces the file, so a write gives it a new inode.
ino_t fileId(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void BM_SplitViewBarDrag(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    auto store = platform::prefs::PreferencesStore::empty(path);
    // The file exists before the drag, so that its first write shows as a change.
    if (!store->setDouble(QStringLiteral("seed"), 1)) {
        state.SkipWithError("the preferences file cannot be written");
        return;
    }
    auto* center = new QPlainTextEdit;
    center->setPlainText(bench_chapter::chapterText());
    SplitViewController controller;
    SplitViewConfig config;
    config.keyPrefix = QStringLiteral("edit_chapter");
    SplitView view(new QLabel(QStringLiteral("目录")), center, new QLabel(QStringLiteral("大纲")), &controller,
                   store.get(), config, {}, {[] { return 1600.0; }, [] { return 1.0; }});
    view.resize(1600, 900);
    view.show();
    QApplication::processEvents();

    qint64 writes = 0;
    for (auto _ : state) {
        SplitDragBar* bar = view.leftBar();
        ino_t id = fileId(path);
        sendMouse(bar, QEvent::MouseButtonPress, QPointF(1, 400), Qt::LeftButton);
        // Right by 250 and back, so every iteration starts and ends at the same width.
        for (int step = 1; step <= kSteps; ++step) {
            const double x = 1 + (step <= kSteps / 2 ? 1 : -1);
            sendMouse(bar, QEvent::MouseMove, QPointF(x, 400), Qt::LeftButton);
            view.repaint();
            if (const ino_t now = fileId(path); now != id) {
                ++writes;
                id = now;
            }
        }
        sendMouse(bar, QEvent::MouseButtonRelease, QPointF(1, 400), Qt::NoButton);
        if (const ino_t now = fileId(path); now != id)
            ++writes;
    }
    state.counters["steps"] = kSteps;
    state.counters["characters"] = 50000;
    // Seconds per step: the iteration's time over its 500 steps.
    state.counters["seconds_per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["preference_writes_per_drag"] = double(writes) / double(state.iterations());
    state.SetLabel("a drag of 500 one-pixel steps of the left bar, each laid out and repainted, 50,000 characters in the centre");
}
BENCHMARK(BM_SplitViewBarDrag)->Unit(benchmark::kMillisecond);

} // namespace
