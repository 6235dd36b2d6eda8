#pragma once
// A key typed into the editor page as the author types it, beside a bare QPlainTextEdit holding the
// same text in the same run: the editor page on the route, shown off screen, the key sent to its
// chapter field as a key event, and the repaint that key caused (with whatever the key queued for
// the same turn); the same for the bare field, shown in its own window with the same font and
// size. Each iteration times one key on each, the page's figure is the benchmark's time and the
// bare field's its floor.
#include "editor_page_window.h"
#include "tests/support/paint_recorder.h"

#include "app/utils/rich_editor.h"
#include "app/utils/write_sp_util.h"

#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace page_key {

inline void focusField(QWidget* window, QWidget* field)
{
    while (!field->hasFocus()) {
        window->activateWindow();
        field->setFocus();
        QCoreApplication::processEvents();
    }
}

// One key into `field` until `viewport` has repainted and the turn's queued work has run; seconds.
inline double keyAndRepaint(QWidget* field, PaintRecorder& viewport, const QString& text)
{
    const int before = viewport.paints;
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    while (viewport.paints == before)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Case {
    QString text;
    bool dialogueRule = false;
    // Opens the search bar on this text (empty: no search).
    QString search;
    // Where the keys go (below 0: the middle of the text).
    int caret = -1;
};

// The editor page with the chapter open, the caret where the case puts it, and a bare field beside
// it; each iteration one key into each.
inline void typeThroughPage(benchmark::State& st, const Case& c)
{
    BenchStore store;
    PageWindow window;
    must(WriteSpUtil::setHighLightJuHao(c.dialogueRule));
    const qint64 id = addBenchChapter(c.text);
    EditChapterPage* page = window.openEditor(id);
    if (!page) {
        st.SkipWithError("the route did not push the editor page");
        return;
    }
    EditChapterController* controller = page->controller();
    ChapterContentEdit* field = page->writingColumn()->contentEdit();
    focusField(&window.host, field);
    if (!c.search.isEmpty()) {
        controller->findAndReplace();
        controller->searchFor(c.search);
        QCoreApplication::processEvents();
        focusField(&window.host, field);
    }
    const int caret = c.caret >= 0 ? c.caret : int(c.text.size() / 2);
    QTextCursor middle = field->textCursor();
    middle.setPosition(caret);
    field->setTextCursor(middle);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    QPlainTextEdit bare;
    bare.setFont(field->font());
    bare.resize(field->size());
    bare.setPlainText(c.text);
    bare.show();
    focusField(&bare, &bare);
    QTextCursor bareMiddle = bare.textCursor();
    bareMiddle.setPosition(caret);
    bare.setTextCursor(bareMiddle);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    PaintRecorder pagePaints(field->viewport());
    PaintRecorder barePaints(bare.viewport());
    double pageSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : st) {
        const double page = keyAndRepaint(field, pagePaints, QStringLiteral("字"));
        bareSeconds += keyAndRepaint(&bare, barePaints, QStringLiteral("字"));
        pageSeconds += page;
        st.SetIterationTime(page);
    }
    const double n = double(st.iterations());
    st.counters["chapter_chars"] = double(c.text.size());
    st.counters["page_us"] = pageSeconds / n * 1e6;
    st.counters["bare_us"] = bareSeconds / n * 1e6;
    st.counters["ratio_to_bare"] = bareSeconds > 0 ? pageSeconds / bareSeconds : 0;
    st.counters["matches"] = double(controller->state.searchMatches.size());
    st.counters["regions"] = double(controller->contentPatterns().regions().size());
}

} // namespace page_key
