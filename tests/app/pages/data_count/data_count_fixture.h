#pragma once
// The statistics tabs on a fresh store with the clock on 10 April 2025, 10:00 in UTC+8, the
// preferences in a temporary folder and the overlay host for dialogs and toasts.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/tables/write_day_record_box.h"
#include "lumenkit/config/rv_global.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QTemporaryDir>

class DataCountTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        ctx.setLocal(QDate(2025, 4, 10), QTime(10, 0));
    }
    void TearDown() override
    {
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // A day record of the date, created at noon of that day.
    WriteDayRecordBox putDay(QDate date, qint64 chars, qint64 text = -1)
    {
        WriteDayRecordBox row;
        row.id = ctx.nanoTime();
        row.date = date.toString(u"yyyy-MM-dd"_s);
        row.writeCharCount = chars;
        row.writeTextCount = text < 0 ? chars : text;
        row.createTime = FakeDataAccessContext::localMillis(date, QTime(12, 0));
        row.updateTime = row.createTime;
        putRow(row);
        return row;
    }
    void putRow(WriteDayRecordBox row) { EXPECT_TRUE(box<WriteDayRecordBox>().put(row).ok()); }

    QTemporaryDir prefs;
};
