// The peak resident memory (VmHWM) of a process that opens a 3,000,000-character chapter, each in a
// fresh process started from this executable: the program's way (the store opened on its folder,
// the editor page pushed on the chapter by its route in a 1280 × 800 window, shown, and left
// running past its first ticks, where it keeps the chapter's first history version), beside the
// floor, a process that reads the same chapter with raw SQLite into a bare QPlainTextEdit of the
// same size. Run with and without a stored history version equal to the chapter: with one the
// editor only compares, without one it writes a version.
#include "bench_store.h"
#include "chapter_page.h"
#include "editor_page_window.h"
#include "raw_sqlite.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChapterChars = 3000000;
// Past the editor's first stay tick (one second), which stores the first history version.
constexpr int kStayMs = 1600;

// What a child process is told, through its environment.
constexpr char kChildKind[] = "PENNOVA_OPEN_CHILD";       // "page" or "bare"
constexpr char kChildStore[] = "PENNOVA_OPEN_CHILD_STORE"; // the store's folder
constexpr char kChildChapter[] = "PENNOVA_OPEN_CHILD_CHAPTER";
constexpr char kChildReport[] = "PENNOVA_OPEN_CHILD_REPORT"; // file for "base peak" in kB

qint64 statusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

void runEvents(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void report(qint64 baseKb)
{
    QFile out(qEnvironmentVariable(kChildReport));
    if (!out.open(QIODevice::WriteOnly))
        std::abort();
    out.write(QByteArray::number(baseKb) + ' ' + QByteArray::number(statusKb("VmHWM:")));
}

// In the child: the editor page on the chapter, as the program pushes it.
void openInPage(const QString& folder, qint64 chapterId)
{
    setObjectBox(std::make_shared<ObjectBox>(must(openStore(folder))));
    {
        PageWindow window;
        const qint64 base = statusKb("VmHWM:");
        EditChapterPage* page = window.openEditor(chapterId);
        if (!page)
            std::abort();
        ChapterContentEdit* field = page->writingColumn()->contentEdit();
        while (!field->hasFocus() || field->document()->characterCount() < kChapterChars) {
            window.host.activateWindow();
            QCoreApplication::processEvents();
        }
        runEvents(kStayMs);
        report(base);
    }
    setObjectBox(nullptr);
}

// In the child: the floor, the chapter's text read with raw SQLite into a bare field.
void openInBareField(const QString& folder, qint64 chapterId)
{
    QWidget window;
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    const qint64 base = statusKb("VmHWM:");
    QString text;
    {
        sqlite3* db = nullptr;
        raw_sqlite::check(sqlite3_open_v2((folder + QStringLiteral("/data.db")).toUtf8().constData(), &db,
                                          SQLITE_OPEN_READONLY, nullptr),
                          db, "open");
        sqlite3_stmt* read = nullptr;
        raw_sqlite::check(sqlite3_prepare_v2(db, "SELECT content FROM WriteChapterBox WHERE id = ?", -1, &read, nullptr),
                          db, "prepare");
        sqlite3_bind_int64(read, 1, chapterId);
        raw_sqlite::check(sqlite3_step(read), db, "read");
        text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(read, 0)),
                                  sqlite3_column_bytes16(read, 0) / 2);
        sqlite3_finalize(read);
        sqlite3_close(db);
    }
    auto* edit = new QPlainTextEdit(&window);
    edit->resize(900, 700);
    edit->setPlainText(text);
    edit->show();
    edit->setFocus();
    while (!edit->hasFocus()) {
        window.activateWindow();
        QCoreApplication::processEvents();
    }
    runEvents(kStayMs);
    report(base);
}

void BM_Child(benchmark::State& st)
{
    const QString folder = qEnvironmentVariable(kChildStore);
    const qint64 chapterId = qEnvironmentVariable(kChildChapter).toLongLong();
    for (auto _ : st) {
        if (qEnvironmentVariable(kChildKind) == QLatin1String("page"))
            openInPage(folder, chapterId);
        else
            openInBareField(folder, chapterId);
    }
}

// Registered only in a child, so that a run of this executable shows the parents alone.
const bool kChildRegistered = [] {
    if (qEnvironmentVariableIsSet(kChildKind))
        benchmark::RegisterBenchmark("OpenChapterChild", &BM_Child)->Iterations(1);
    return true;
}();

struct ChildPeak {
    double baseMb = 0; // before the chapter was opened
    double peakMb = 0;
};

ChildPeak runChild(const char* kind, const QString& folder, qint64 chapterId)
{
    QTemporaryDir reportDir;
    const QString reportFile = reportDir.filePath(QStringLiteral("peak"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildKind), QString::fromLatin1(kind));
    env.insert(QString::fromLatin1(kChildStore), folder);
    env.insert(QString::fromLatin1(kChildChapter), QString::number(chapterId));
    env.insert(QString::fromLatin1(kChildReport), reportFile);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^OpenChapterChild/")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    QFile in(reportFile);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> kb = in.readAll().split(' ');
    return {kb.value(0).toDouble() / 1024.0, kb.value(1).toDouble() / 1024.0};
}

void BM_OpenChapter3MProcessPeak(benchmark::State& st)
{
    const bool storedVersion = st.range(0) != 0;
    QTemporaryDir folder;
    qint64 chapterId = 0;
    {
        // The chapter written by this process, which then lets go of the store for the children.
        setObjectBox(std::make_shared<ObjectBox>(must(openStore(folder.path()))));
        FakeDataAccessContext context;
        QTemporaryDir prefs;
        must(RvGlobal::init(prefs.path()));
        chapterId = addBenchChapter(bench_chapter::chapterText(kChapterChars));
        if (storedVersion) {
            const WriteChapterBox chapter = *must(WriteChapterDao::getChapterById(chapterId));
            must(WriteChapterHistoryDao::addHistory(chapter.bookId, chapter.id, chapter.name, chapter.content, 0, 0));
        }
        RvGlobal::reset();
        setObjectBox(nullptr);
    }
    ChildPeak page;
    ChildPeak floor;
    for (auto _ : st) {
        page = runChild("page", folder.path(), chapterId);
        floor = runChild("bare", folder.path(), chapterId);
        if (page.peakMb <= 0 || floor.peakMb <= 0) {
            st.SkipWithError("a child process failed");
            return;
        }
    }
    st.counters["chapter_chars"] = kChapterChars;
    st.counters["page_peak_rss_mb"] = page.peakMb;
    st.counters["page_before_open_mb"] = page.baseMb;
    st.counters["floor_peak_rss_mb"] = floor.peakMb;
    st.counters["floor_before_open_mb"] = floor.baseMb;
    st.counters["peak_ratio"] = page.peakMb / floor.peakMb;
    st.counters["open_added_ratio"] = (page.peakMb - page.baseMb) / (floor.peakMb - floor.baseMb);
    st.SetLabel(storedVersion ? "3,000,000 characters, newest history version equal"
                              : "3,000,000 characters, no history version yet");
}

BENCHMARK(BM_OpenChapter3MProcessPeak)->Arg(0)->Arg(1)->ArgName("stored_version")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
