#pragma once
// A fresh store with one book for the outline tests, the overlay host for their dialogs, and
// helpers that add outline rows with a moving clock and read rows back.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

class GangStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        book = must(WriteBookDao::importBook(u"书"_s, 0));
    }

    qint64 add(const QString& name, qint64 pid = 0, bool folder = false, qint64 bookId = 0,
               const QString& content = u"正文"_s)
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId ? bookId : book, -1, id, pid, true, folder, name,
                                         folder ? QString() : content));
        return id;
    }
    qint64 folder(const QString& name, qint64 pid = 0) { return add(name, pid, true); }
    WriteChapterBox stored(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    static QStringList names(const QList<WriteChapterBox>& rows) { return texts(rows, &WriteChapterBox::name); }

    qint64 book = 0;
};
