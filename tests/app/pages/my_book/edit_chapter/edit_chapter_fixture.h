#pragma once
// The chapter editor's controller on a fresh store in a temporary folder, in-memory-free
// preferences in their own folder, an overlay host for its toasts and dialogs, and a fake content
// field that tests type into. Books and chapters are made through the real data-access classes.
#include "../../../database/db_manager/dao_test_fixture.h"
#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_pane.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "support/fake_sound_player.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QTimer>

// A content field held in memory: typing changes the text and reports the changed stretch, as
// the real field does.
class FakeEditChapterField : public EditChapterField {
public:
    const QString& text() const override { return value; }
    int selectionBase() const override { return base; }
    int selectionExtent() const override { return extent; }
    void setSelection(int b, int e) override
    {
        base = std::clamp(b, 0, int(value.size()));
        extent = std::clamp(e, 0, int(value.size()));
        if (onSelectionChanged)
            onSelectionChanged();
    }
    bool isComposing() const override { return !preedit.isEmpty(); }
    void commitComposition() override
    {
        const QString committed = preedit;
        preedit.clear();
        type(committed);
    }
    int scrollY() const override { return scroll; }
    void setScrollY(int pixels) override { scroll = pixels; }
    void setTextWithCaret(const QString& text, int caret) override
    {
        value = text;
        undoSteps = 0;
        base = extent = std::clamp(caret, 0, int(value.size()));
        ++loads;
    }
    void replaceRange(int from, int to, const QString& text, int caret) override
    {
        setSelection(from, to);
        type(text);
        setSelection(caret, caret);
    }
    // As the real field: one change report over the stretch from the first start to the last end,
    // one undo step, nothing typed.
    void replaceRanges(const TextReplacements& replacements, int caret) override
    {
        if (replacements.isEmpty())
            return;
        const int from = std::clamp(replacements.first().from, 0, int(value.size()));
        const int to = std::clamp(replacements.last().to, from, int(value.size()));
        const QString removed = value.mid(from, to - from);
        const int tail = int(value.size()) - to;
        for (auto it = replacements.crbegin(); it != replacements.crend(); ++it)
            value.replace(it->from, it->to - it->from, it->text);
        const QString added = value.mid(from, int(value.size()) - tail - from);
        ++undoSteps;
        ++rangeEdits;
        if (onTextChanged)
            onTextChanged(from, removed, added);
        setSelection(caret, caret);
    }
    bool hasFocus() const override { return focused; }
    void focus() override { focused = true; }
    bool canUndo() const override { return undoSteps > 0; }
    bool canRedo() const override { return false; }
    void clearUndo() override { undoSteps = 0; }
    // The caret where the author sees it: the box the test gives, whatever the offset.
    std::optional<QRectF> caretRectInView(int) const override { return viewCaret; }
    std::optional<QRectF> caretRectOnScreen(int) const override { return screenCaret; }
    bool canScroll() const override { return scrollable; }

    // Types at the caret (replacing the selection).
    void type(const QString& typed)
    {
        const int s = std::min(base, extent);
        const QString removed = value.mid(s, std::abs(extent - base));
        value.replace(s, removed.size(), typed);
        base = extent = s + int(typed.size());
        ++undoSteps;
        if (onTextChanged)
            onTextChanged(s, removed, typed);
    }

    QString value;
    int base = 0;
    int extent = 0;
    QString preedit;
    int scroll = 0;
    bool focused = false;
    int undoSteps = 0;
    int loads = 0;
    int rangeEdits = 0;
    std::optional<QRectF> viewCaret;
    std::optional<QRectF> screenCaret;
    bool scrollable = false;
};

// A pinned pane held in memory: it counts the times its pending save was asked for, keeps the
// text and the stored rows that it was handed, counts the times it was let go (which empties it,
// as a real pane is left without a chapter) and takes the chapters it is changed to.
class FakePinnedPane : public EditChapterPinnedPane {
public:
    explicit FakePinnedPane(qint64 id) : id(id) {}
    qint64 chapterId() const override { return id; }
    void flushPendingSave() override { ++flushes; }
    void showText(const QString& text, const WriteChapterBox&, bool fromSync) override
    {
        shown = text;
        shownFromSync = fromSync;
    }
    void takeStoredFields(const WriteChapterBox& stored) override { storedRows.append(stored); }
    bool letGo() override
    {
        ++letGos;
        id = 0;
        return true;
    }
    bool changeToChapter(qint64 chapterId) override
    {
        id = chapterId;
        return true;
    }
    qint64 id;
    int flushes = 0;
    QList<WriteChapterBox> storedRows;
    int letGos = 0;
    QString shown;
    bool shownFromSync = false;
};

class EditChapterTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.soundPlayers = sounds.factory();
    }
    void TearDown() override
    {
        if (controller && !controller->isClosed())
            controller->dispose();
        controller.reset();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // A book with its default content; its id.
    qint64 addBook(const QString& name = QStringLiteral("长夜"))
    {
        EXPECT_TRUE(must(WriteBookDao::addBook(name, QString(), QString(), QString(), QString(), 0)));
        qint64 id = 0;
        for (const WriteBookBox& book : must(WriteBookDao::getAll(true)))
            if (book.name == name && !book.isType)
                id = book.id;
        return id;
    }
    // A chapter of the book's first volume with that text; its id.
    qint64 addChapter(qint64 bookId, const QString& name, const QString& content)
    {
        qint64 juanId = 0;
        for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapter(bookId)))
            if (!row.isGang)
                juanId = row.juanId;
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, name, content));
        ctx.advanceMillis(1);
        return id;
    }
    WriteChapterBox stored(qint64 id)
    {
        auto row = must(WriteChapterDao::getChapterById(id));
        EXPECT_TRUE(row.has_value()) << id;
        return row.value_or(WriteChapterBox{});
    }

    EditChapterController& open(QVariantMap args)
    {
        controller = std::make_unique<EditChapterController>(app, AppDataAccessContext::instance(), args);
        controller->attachContentField(&field);
        controller->closeRoute = [this] { ++routeCloses; };
        controller->chapterTree = chapterTree;
        controller->start();
        return *controller;
    }
    EditChapterController& openChapter(qint64 id, QVariantMap more = {})
    {
        more.insert(QStringLiteral("chapterId"), id);
        return open(more);
    }

    // The chapter in the floating window, shown in `floating` with the caret at its end.
    void openFloating(qint64 id, FakeEditChapterField& floating)
    {
        floating.value = stored(id).content;
        floating.setSelection(int(floating.value.size()), int(floating.value.size()));
        controller->state.floatingChapter = stored(id);
        controller->attachFloatingField(&floating);
    }

    QString lastToastText() const
    {
        const auto toasts = overlay->toasts();
        auto* toast = toasts.isEmpty() ? nullptr : qobject_cast<ToastChild*>(toasts.last());
        return toast ? toast->text() : QString();
    }
    // As a real time-out: a single-shot timer is no longer running when it fires (else it would
    // fire once more, later, on its own).
    static void fire(QTimer* timer)
    {
        if (timer->isSingleShot())
            timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }
    static void settle() { QCoreApplication::processEvents(); }

    QTemporaryDir prefs;
    FakeSoundPlayers sounds;
    AppContext app;
    FakeEditChapterField field;
    std::unique_ptr<EditChapterController> controller;
    // The chapter tree the editor is given (none unless a test sets one).
    EditorChapterTree::Lookup chapterTree;
    int routeCloses = 0;
};
