#pragma once
// The chapter editor as the editor benchmarks put it together: a store with one book and its
// chapters, and the controller with its chapter field shown off screen at 900 × 700.
#include "bench_store.h"
#include "chapter_page.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/config/rv_global.h"

#include <QApplication>
#include <memory>

namespace {

// The bench chapter with a short dialogue in every paragraph.
QString dialogueText(int characters)
{
    QString text = bench_chapter::chapterText(characters);
    for (qsizetype i = text.indexOf(u'，'); i >= 0 && i + 6 < text.size(); i = text.indexOf(u'，', i + 90)) {
        text[i + 1] = QChar(u'“');
        text[i + 6] = QChar(u'”');
    }
    return text;
}

// A store with one book and chapters of the given sizes, the preferences in their own folder.
struct EditorBench {
    explicit EditorBench(QList<int> sizes, bool dialogue = false) : EditorBench(Contents{texts(sizes, dialogue)}) {}
    // One chapter for each text.
    struct Contents {
        QStringList texts;
    };
    explicit EditorBench(const Contents& contents)
    {
        must(RvGlobal::init(prefs.path()));
        must(WriteBookDao::addBook(QStringLiteral("长夜"), QString(), QString(), QString(), QString(), 0));
        bookId = must(WriteBookDao::getAll(true)).first().id;
        qint64 juanId = 0;
        for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapter(bookId)))
            if (!row.isGang)
                juanId = row.juanId;
        for (const QString& content : contents.texts) {
            const qint64 id = store.context.nanoTime();
            must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, QStringLiteral("章"), content));
            ids.append(id);
        }
    }
    static QStringList texts(const QList<int>& sizes, bool dialogue)
    {
        QStringList out;
        for (int size : sizes)
            out << (dialogue ? dialogueText(size) : bench_chapter::chapterText(size));
        return out;
    }
    ~EditorBench() { RvGlobal::reset(); }

    BenchStore store;
    QTemporaryDir prefs;
    qint64 bookId = 0;
    QList<qint64> ids;
};

// What the editor page puts together: the controller, its chapter field shown at 900 × 700.
struct ShownEditor {
    ShownEditor(AppContext& app, qint64 chapterId)
        : controller(app, AppDataAccessContext::instance(), {{QStringLiteral("chapterId"), chapterId}})
    {
        edit = new WriterTextEdit(controller.formatter(), &window);
        auto* layout = new WriterDocumentLayout(edit->document());
        edit->document()->setDocumentLayout(layout);
        layout->setLineSpacing(14);
        layout->setTitleHeight(48);
        edit->setPatternController(&controller.contentPatterns());
        field = std::make_unique<WriterTextEditField>(edit, &controller.undoHistory());
        controller.attachContentField(field.get());
        window.resize(900, 700);
        edit->resize(900, 700);
    }
    ~ShownEditor()
    {
        controller.dispose();
        controller.attachContentField(nullptr);
    }
    void openAndShow()
    {
        controller.start();
        window.show();
        while (!edit->hasFocus() || !window.isVisible()) {
            window.activateWindow();
            QCoreApplication::processEvents();
        }
    }
    QWidget window;
    EditChapterController controller;
    WriterTextEdit* edit;
    std::unique_ptr<WriterTextEditField> field;
};

} // namespace
