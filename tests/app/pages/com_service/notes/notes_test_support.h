#pragma once
// A fresh store with two books for the notes tests, the overlay host for their dialogs,
// preferences in a temporary folder, the click guard on a clock of its own, and a helper that
// adds a note with chosen flags as a moving clock stamps it.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QTemporaryDir>

class NotesStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        RvMultiClickUtil::setClock([this] { return clickMicros; });
        RvMultiClickUtil::reset();
        bookA = must(WriteBookDao::importBook(u"甲书"_s, 0));
        ctx.advanceMillis(1);
        bookB = must(WriteBookDao::importBook(u"乙书"_s, 0));
    }
    void TearDown() override
    {
        RvMultiClickUtil::setClock({});
        RvMultiClickUtil::reset();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // A note stored a millisecond after the previous one.
    NoteBox note(const QString& content, qint64 bookId, const QString& color = u"#FF5E96F7"_s, bool top = false,
                 bool done = false)
    {
        ctx.advanceMillis(1);
        must(NoteDao::addNote(content, color, bookId));
        NoteBox stored = byContent(content);
        if (top || done) {
            stored.isTop = top ? 1 : 0;
            stored.isDone = done ? 1 : 0;
            must(NoteDao::update(stored));
        }
        return stored;
    }
    NoteBox byContent(const QString& content)
    {
        for (const NoteBox& n : must(NoteDao::getAllNotes()))
            if (n.content == content)
                return n;
        return {};
    }
    static QStringList contents(const QList<NoteBox>& notes) { return texts(notes, &NoteBox::content); }
    // Moves the click guard's clock past its window.
    void laterClick() { clickMicros += RvMultiClickUtil::kWindowUs + 1; }

    QTemporaryDir prefs;
    qint64 bookA = 0;
    qint64 bookB = 0;
    qint64 clickMicros = 1'000'000'000;
};
