// The program's live counting lands in today's writing record in the store: typed, deleted,
// undone and redone text, and the outline counters.
#include "app/widgets/store_day_record_sink.h"

#include "app/config/app_settings.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/config/rv_global.h"

#include <QTest>

namespace {

// Adds the program's global settings, kept in a temporary folder, to the database fixture. They
// are started after the database and reset before it, so the order of SetUp is reversed in
// TearDown.
class StoreDayRecordSinkTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        DaoTest::TearDown();
    }
    // Reads the row from the database at each call, so an expectation never sees an older copy.
    static WriteDayRecordBox today() { return must(WriteDayRecordDao::getTodayBox()); }

    QTemporaryDir prefs;
};

TEST_F(StoreDayRecordSinkTest, WritesEachCountIntoTodaysRow)
{
    StoreDayRecordSink& sink = StoreDayRecordSink::instance();
    // The first number goes to the char count and the second to the text count, and a deletion
    // subtracts: 5 - 1 = 4 and 4 - 1 = 3. The call with true changes only the Gang pair.
    sink.addCharCount(5, 4, false);
    sink.addCharCount(2, 2, true);
    sink.deleteCharCount(1, 1, false);
    const WriteDayRecordBox row = today();
    EXPECT_EQ(row.writeCharCount, 4);
    EXPECT_EQ(row.writeTextCount, 3);
    EXPECT_EQ(row.writeGangCharCount, 2);
    EXPECT_EQ(row.writeGangTextCount, 2);
}

TEST_F(StoreDayRecordSinkTest, FailedWriteLosesOnlyTheCount)
{
    // The first count must be stored before writes are made to fail, so that the 3 shows the
    // earlier value survived.
    StoreDayRecordSink::instance().addCharCount(3, 3, false);
    failWritesTo("WriteDayRecordBox");
    StoreDayRecordSink::instance().addCharCount(2, 2, false);  // reported, not thrown
    EXPECT_EQ(today().writeCharCount, 3);
}

TEST_F(StoreDayRecordSinkTest, TypingUndoAndRedoInTheFieldReachTheStore)
{
    WriterTypingState state;
    AppSettings settings;
    const auto env = WriterFormatterEnv::ofProgram();
    VnWriterFormatter formatter(state, settings, *env);
    WriterTextEdit edit(formatter);
    MyUndoHistoryController undo;
    edit.setUndoController(&undo);
    edit.setUndoClock([] { return qint64(0); });  // every key within one step
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(today().writeCharCount, 3);
    EXPECT_EQ(today().writeTextCount, 3);
    // One undo takes back all three letters, because the fixed clock puts them into a single step;
    // the count drops from 3 to 0.
    undo.undo();
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_EQ(today().writeCharCount, 0) << "undo counts as a deletion";
    undo.redo();
    EXPECT_EQ(today().writeCharCount, 3) << "redo counts the text again";
    EXPECT_EQ(state.curTimeCharQty(), 3);
}

} // namespace
