/*
 * Runs the production data-access context against preferences kept in a temporary folder, with the
 * clock fixed. The context is one shared instance that outlives each test, so the fixture
 * initialises the global state before a test and undoes it afterwards. The tests write through the
 * preference helpers and read back through the context, or the other way round. The last one
 * checks which context is current while a fake exists.
 */
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/fake_data_access_context.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class AppDataAccessContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
    }
    void TearDown() override
    {
        // The lookup set by a test captures a local editor by reference, so leaving it in the
        // shared instance would hand later tests a dangling pointer.
        AppDataAccessContext::instance().setOpenEditorLookup({});
        RvGlobal::reset();
    }

    QTemporaryDir folder;
    // The clock counts in microseconds: the edit time test expects this value divided by 1000.
    ToolsClock::Override clock{[] { return 1700000000000LL * 1000; }};
    AppDataAccessContext& context = AppDataAccessContext::instance();
};

TEST_F(AppDataAccessContextTest, ReadsThePreferencesAndTheirDefaults)
{
    EXPECT_TRUE(context.isFormatIndent());
    EXPECT_EQ(context.historyMaxQty(), 100);
    EXPECT_EQ(context.chapterSortType(), 0);
    EXPECT_EQ(context.author(), QString());
    EXPECT_EQ(context.lastBackupTimeCloud(), 0);

    // The defaults were read just above, so a context that cached its first answers would fail the
    // second round of reads.
    ASSERT_TRUE(WriteSpUtil::setFormatIndent(false).ok());
    ASSERT_TRUE(WriteSpUtil::setHistoryMaxQty(7).ok());
    ASSERT_TRUE(WriteSpUtil::setChapterSortType(2).ok());
    ASSERT_TRUE(AccountUtils::setLastBackupTimeCloud(1234).ok());
    context.setAuthor(u"林晚"_s);
    EXPECT_FALSE(context.isFormatIndent());
    EXPECT_EQ(context.historyMaxQty(), 7);
    EXPECT_EQ(context.chapterSortType(), 2);
    EXPECT_EQ(context.author(), u"林晚"_s);
    EXPECT_EQ(WriteSpUtil::getAuthor(), u"林晚"_s);
    EXPECT_EQ(context.lastBackupTimeCloud(), 1234);
}

TEST_F(AppDataAccessContextTest, ReadsTheCountDisplayAndChapterOrderAndRemovesPreferences)
{
    EXPECT_EQ(context.textCountShowType(), 1);
    EXPECT_FALSE(context.bookOrderDesc());
    ASSERT_TRUE(WriteSpUtil::setTextCountShowType(2).ok());
    ASSERT_TRUE(WriteSpUtil::setBookOrderDesc(true).ok());
    EXPECT_EQ(context.textCountShowType(), 2);
    EXPECT_TRUE(context.bookOrderDesc());

    ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_last_sync_file_name"_s, u"2025_03_07_10_00_00"_s).ok());
    context.removePreference(u"sp_key_of_last_sync_file_name"_s);
    // A null string means the key is gone; a stored empty, non-null string would not pass.
    EXPECT_TRUE(RvSpUtil::getString(u"sp_key_of_last_sync_file_name"_s).isNull());
}

TEST_F(AppDataAccessContextTest, StampsTheEditTimeAndFindsTheEditorOnlyOnceItIsThere)
{
    context.updateEditTime();
    EXPECT_EQ(RvSpUtil::getInt(u"sp_key_of_last_edit_time"_s), 1700000000000LL);

    EXPECT_EQ(context.openChapterEditor(), nullptr);
    FakeOpenChapterEditor editor;
    context.setOpenEditorLookup([&] { return &editor; });
    EXPECT_EQ(context.openChapterEditor(), &editor);
}

TEST_F(AppDataAccessContextTest, IsTheContextUnlessATestInstallsAnother)
{
    EXPECT_EQ(&DataAccessContext::current(), &context);
    {
        // The fake becomes current while it is in scope, and leaving the block brings the real
        // context back.
        FakeDataAccessContext fake;
        EXPECT_EQ(&DataAccessContext::current(), &fake);
    }
    EXPECT_EQ(&DataAccessContext::current(), &context);
}

} // namespace
