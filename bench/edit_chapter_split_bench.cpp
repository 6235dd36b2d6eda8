// The automatic chapter split on the editor page as the program opens it (route "/EditChapter",
// a real store in a temporary folder, 1280 × 800 off screen): Enter at the end of a chapter of
// about 20 MB (7,000,000 characters, stored as UTF-8), the last of a volume of 100 chapters, with
// the split switched on. Timed from the key until the new chapter is open in the field and the
// page has drawn it: the toast, the save of the chapter left, the placement of the new chapter in
// one transaction and the switch; without and with the history snapshot that the save takes once
// a minute. Between runs, untimed, the new chapter is removed, the long one reopened and one
// character typed at its end, so every run saves the whole chapter. Beside the wall time it
// writes the UI thread's own CPU time and its longest turn of the event loop (the longest the
// window did not answer): the chapter's text is written on the store's own thread.
//
// The floor, run after each Enter on the same file: raw SQLite on its own connection, with the
// store's journal and sync settings, storing what the split stores in one transaction: the long
// chapter's text (as UTF-8, converted inside the timing) and a new chapter's row.
#include "bench_store.h"
#include "raw_sqlite.h"
#include "chapter_page.h"
#include "editor_page_window.h"

#include "app/config/app_settings.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/utils/tools_util.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int kLongChars = 7000000;
constexpr int kOtherChapters = 100;
constexpr int kOtherChars = 3500;

// The long chapter's text: prose ending in a character that takes a full stop on Enter.
QString longText()
{
    QString text = bench_chapter::chapterText(kLongChars - 1);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text + QStringLiteral("夜");
}

// A book with one volume: kOtherChapters chapters, then the long one; the long one's id.
qint64 addVolume(const QString& text)
{
    const qint64 bookId = must(WriteBookDao::importBook(QStringLiteral("长夜"), 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("第1卷")));
    const QString other = bench_chapter::chapterText(kOtherChars);
    for (int i = 0; i < kOtherChapters; ++i)
        must(WriteChapterDao::addChapter(bookId, juanId, Tools::nanoTime(), 0, false, false,
                                         QStringLiteral("第%1章").arg(i + 1), other, i));
    const qint64 id = Tools::nanoTime();
    must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false,
                                     QStringLiteral("第%1章 长夜").arg(kOtherChapters + 1), text, kOtherChapters));
    return id;
}

void sendKey(QWidget* w, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The page's own turns after a chapter opens and after the typed key (layout, scroll range, status
// bar) run before the Enter, as they do while the author pauses, so the Enter's figure holds only
// what the Enter causes.
void settle()
{
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Milliseconds of CPU this (the UI) thread has used.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done`; returns the longest turn, in milliseconds: the longest time
// the window did not answer. It sleeps while nothing is due, so the thread's CPU time is its work.
double waitFor(const std::function<bool()>& done)
{
    double longest = 0;
    QElapsedTimer turn;
    while (!done()) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    return longest;
}

// Raw SQLite storing a split: the chapter's text and a new row, one transaction; the log is copied
// into the file apart, untimed, as the store does off the UI thread.
class SplitFloor {
public:
    explicit SplitFloor(const QString& file)
    {
        using raw_sqlite::check;
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &_db, SQLITE_OPEN_READWRITE, nullptr), _db, "open");
        check(sqlite3_exec(_db, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
              _db, "pragma");
        check(sqlite3_prepare_v2(_db, "UPDATE \"WriteChapterBox\" SET \"content\" = ?1 WHERE \"id\" = ?2", -1, &_update,
                                 nullptr),
              _db, "prepare");
        check(sqlite3_prepare_v2(_db,
                                 "INSERT INTO \"WriteChapterBox\" (\"id\", \"bookId\", \"juanId\", \"name\", \"content\", "
                                 "\"sortIndex\") VALUES (?1, 0, 0, '第102章 ', '', 101)",
                                 -1, &_insert, nullptr),
              _db, "prepare");
    }
    ~SplitFloor()
    {
        sqlite3_finalize(_update);
        sqlite3_finalize(_insert);
        sqlite3_close(_db);
    }
    SplitFloor(const SplitFloor&) = delete;
    SplitFloor& operator=(const SplitFloor&) = delete;

    // Milliseconds to store `text` as chapter `id` and add the row `newId`, which is removed again.
    double store(qint64 id, const QString& text, qint64 newId)
    {
        using raw_sqlite::check;
        QElapsedTimer clock;
        clock.start();
        const QByteArray utf8 = text.toUtf8();
        check(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), _db, "begin");
        sqlite3_bind_text(_update, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        sqlite3_bind_int64(_update, 2, id);
        check(sqlite3_step(_update), _db, "update");
        sqlite3_reset(_update);
        sqlite3_bind_int64(_insert, 1, newId);
        check(sqlite3_step(_insert), _db, "insert");
        sqlite3_reset(_insert);
        check(sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr), _db, "commit");
        const double ms = clock.nsecsElapsed() / 1e6;
        const QByteArray remove = "DELETE FROM \"WriteChapterBox\" WHERE \"id\" = " + QByteArray::number(newId)
                                  + "; PRAGMA wal_checkpoint(PASSIVE)";
        check(sqlite3_exec(_db, remove.constData(), nullptr, nullptr, nullptr), _db, "clean up");
        return ms;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _update = nullptr;
    sqlite3_stmt* _insert = nullptr;
};

void BM_AutoSplitEnterAtEndOf20MbChapter(benchmark::State& st)
{
    const bool snapshotDue = st.range(0) != 0;
    BenchStore store;
    PageWindow window;
    must(window.app.settings.setEnableAutoChapter(true));
    const QString text = longText();
    const qint64 longId = addVolume(text);
    EditChapterPage* page = window.openEditor(longId);
    if (!page) {
        st.SkipWithError("the route did not push the editor page");
        return;
    }
    EditChapterController* controller = page->controller();
    ChapterContentEdit* field = page->writingColumn()->contentEdit();
    const auto openId = [&] { return controller->state.chapter ? controller->state.chapter->id : 0; };
    // The author has been typing into this chapter, and the editor saving it, before the Enter.
    const auto typeAtEnd = [&](const QString& typed) {
        while (!field->hasFocus()) {
            window.host.activateWindow();
            field->setFocus();
            QCoreApplication::processEvents();
        }
        QTextCursor end = field->textCursor();
        end.movePosition(QTextCursor::End);
        field->setTextCursor(end);
        sendKey(field, Qt::Key_unknown, typed);
    };
    typeAtEnd(QStringLiteral("夜"));
    controller->saveIfNeeded({.needAddHistory = true});
    qint64 stored = 0;
    qint64 slowest = 0;
    double pageMs = 0;
    double floorMs = 0;
    double uiCpuMs = 0;
    double uiLongestTurnMs = 0;
    SplitFloor rawFloor(store.dir.path() + QStringLiteral("/data.db"));
    for (auto _ : st) {
        st.PauseTiming();
        if (openId() != longId)
            controller->changeChapter(longId, false);
        controller->state.lastHistoryTime = Tools::currentTimeMillis();
        typeAtEnd(QStringLiteral("夜"));
        stored = must(WriteChapterDao::getChapterById(longId))->content.size();
        settle();
        // The editor keeps a snapshot at most once a minute, taken by its one-second tick: mostly
        // the last one is recent, and once a minute the save that leaves the chapter takes it.
        // Made due after the page settled, so that no tick takes it first.
        if (snapshotDue)
            controller->state.lastHistoryTime = 0;
        st.ResumeTiming();

        QElapsedTimer run;
        run.start();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer keyTurn;
        keyTurn.start();
        sendKey(field, Qt::Key_Return, QStringLiteral("\r"));
        double longestTurn = keyTurn.nsecsElapsed() / 1e6;
        longestTurn = std::max(longestTurn, waitFor([&] { return openId() != longId; }));
        keyTurn.start();
        QCoreApplication::processEvents();
        longestTurn = std::max(longestTurn, keyTurn.nsecsElapsed() / 1e6);
        slowest = std::max(slowest, run.elapsed());
        pageMs += run.nsecsElapsed() / 1e6;
        uiCpuMs += threadCpuMs() - cpuBefore;
        uiLongestTurnMs = std::max(uiLongestTurnMs, longestTurn);

        st.PauseTiming();
        const qint64 made = openId();
        const WriteChapterBox left = *must(WriteChapterDao::getChapterById(longId));
        if (made == 0 || left.content.size() != stored + 2 || field->toPlainText().size() > 2) {
            st.SkipWithError("the split did not save the long chapter and open the new one");
            break;
        }
        must(dao::box<WriteChapterBox>().remove(made));
        // As long again as the Enter's save, so SQLite cannot keep the stored pages in place.
        floorMs += rawFloor.store(longId, left.content + QStringLiteral("夜。"), made);
        st.ResumeTiming();
    }
    st.counters["chapter_chars"] = double(text.size());
    st.counters["chapter_utf8_mb"] = double(text.toUtf8().size()) / 1e6;
    st.counters["volume_chapters"] = kOtherChapters + 1;
    st.counters["slowest_ms"] = double(slowest);
    const double runs = double(st.iterations());
    st.counters["floor_raw_sqlite_ms"] = floorMs / runs;
    // What the author feels: the UI thread's own work, and the longest the window stood still.
    st.counters["ui_thread_cpu_ms"] = uiCpuMs / runs;
    st.counters["ui_longest_turn_ms"] = uiLongestTurnMs;
    st.counters["ratio"] = floorMs > 0 ? pageMs / floorMs : 0;
    st.SetLabel(snapshotDue ? "history snapshot due" : "history snapshot taken within the minute");
}

// Wall time: the author waits for the new chapter.
BENCHMARK(BM_AutoSplitEnterAtEndOf20MbChapter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
