#pragma once
// The settings tab's tests: a fresh store, preferences in a temporary folder, the overlay host for
// toasts and dialogs, an application context, and a writing shelf whose counts are known.
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/utils/write_count_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/utils/toast_util.h"
#include "support/overlay_fixture.h"

#include <QTemporaryDir>

class SettingsTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        EventFactory::destroy();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // A chapter, an outline item or an outline folder of `bookId`, stored with the given counts
    // (not those of its text, as a row written by an older program may hold).
    qint64 putRow(qint64 bookId, const QString& content, bool gang, bool trashed, qint64 chars, qint64 words,
                  bool folder = false)
    {
        WriteChapterBox row;
        row.id = ctx.nanoTime();
        row.bookId = bookId;
        row.name = QStringLiteral("第%1章").arg(++_rows);
        row.content = content;
        row.isGang = gang;
        row.isType = folder;
        row.isDelete = trashed;
        row.charCount = chars;
        row.textCount = words;
        must(WriteChapterDao::putAll({row}));
        return row.id;
    }

    // The last toast's text, or empty.
    static QString lastToast()
    {
        auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

    QTemporaryDir prefs;
    AppContext context;

private:
    int _rows = 0;
};
