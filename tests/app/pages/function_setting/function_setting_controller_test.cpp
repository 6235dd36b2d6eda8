// The settings tab's logic: the totals and their first-run recount (which only recounts), the
// detail text, the appearance and behaviour switches with their preferences and announcements.
#include "app/pages/function_setting/function_setting_controller.h"
#include "settings_fixture.h"
#include "support/wait_until.h"

#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/utils/account_util.h"
#include "app/utils/eventbus/font_bold_change_event.h"
#include "app/utils/eventbus/font_size_change_event.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

namespace {

using FunctionSettingControllerTest = SettingsTest;

// Two books and a category; live, trashed and outline rows with counts that differ from their
// texts until a recount.
struct Shelf {
    // Row ids, kept so that a test can load these chapters again and compare or change their
    // stored counts. They stay 0 until SetUp fills them.
    qint64 liveChapter = 0;
    qint64 trashedChapter = 0;
    qint64 outlineItem = 0;
};

// Puts the shelf in place before each test. Its stored counts are planted by hand, which lets a
// test tell a recount from a plain sum.
class CountsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the rows below are written through the database.
        SettingsTest::SetUp();
        const qint64 book = must(WriteBookDao::importBook(u"长夜"_s, 0));
        must(WriteBookDao::importBook(u"短歌"_s, 0));
        must(WriteBookDao::addBookType(u"分类"_s, 0));
        // The two flags mark an outline row and a trashed row. Of the two counts after them, the
        // first is summed under counting rule 1 and the second under rule 0.
        shelf.liveChapter = putRow(book, u"夜色深沉 night"_s, false, false, 1, 1);
        putRow(book, u"少年握剑。"_s, false, false, 5, 4);
        // Stored as 0 although the text is not empty, so a recount that skipped trashed rows would
        // show.
        shelf.trashedChapter = putRow(book, u"废稿"_s, false, true, 0, 0);
        shelf.outlineItem = putRow(book, u"大纲内容"_s, true, false, 0, 0);
        putRow(book, QString(), true, false, 0, 0, true);
    }

    Shelf shelf;
};

// Follows the counts through four steps: a first start that recounts, a later visit that only
// sums, a recount on request, and a recount with nothing left to correct.
TEST_F(CountsTest, TheFirstRefreshRecountsEveryTextOnceAndLaterOnesOnlyCount)
{
    // What a recount must leave alone: the delete records sync relies on and the recycle bin.
    must(LocalDeleteRecordDao::addRecord(4242));
    // A card in the recycle bin. A recount that also emptied the bin would bring the card count
    // below 1.
    CardBox trashedCard;
    trashedCard.id = ctx.nanoTime();
    trashedCard.name = u"旧卡片"_s;
    trashedCard.isDelete = 1;
    must(box<CardBox>().put(trashedCard));

    FunctionSettingController controller(context);
    controller.start();
    // The default passed is false, so true can only come from a value that start() stored.
    EXPECT_TRUE(RvSpUtil::getBool(FunctionSettingController::kHasResetCharCount, false));
    EXPECT_EQ(controller.state.bookCount, 2) << "the category is not a book";
    EXPECT_EQ(controller.state.chapterCount, 2) << "trashed chapters and outline rows are not counted";
    // Built with the program's own counting function, so the test doesn't fix what counts as a
    // character. Without a recount the total would be the planted 1 + 5 = 6.
    const qint64 recounted = WriteTextCountUtil::charCount(u"夜色深沉 night"_s) + WriteTextCountUtil::charCount(u"少年握剑。"_s);
    EXPECT_EQ(controller.state.wordCount, recounted);
    // Outline and trashed rows stay out of the totals, yet their stored 0 is corrected as well.
    EXPECT_EQ(must(WriteChapterDao::getChapterById(shelf.outlineItem))->charCount,
              WriteTextCountUtil::charCount(u"大纲内容"_s));
    EXPECT_EQ(must(WriteChapterDao::getChapterById(shelf.trashedChapter))->charCount,
              WriteTextCountUtil::charCount(u"废稿"_s));
    EXPECT_TRUE(lastToast().isEmpty()) << "the first run's recount says nothing";
    EXPECT_EQ(deleteRecordsFor(4242), 1);
    EXPECT_EQ(must(box<CardBox>().count()), 1);

    // A later visit counts what is stored, even a count that disagrees with its text.
    WriteChapterBox row = must(WriteChapterDao::getChapterById(shelf.liveChapter)).value();
    // A deliberately wrong count: it survives the next refresh, because the first-run flag is set
    // by now, and is put right by the explicit recount further down.
    row.charCount = 1000;
    must(WriteChapterDao::putAll({row}));
    controller.resetCountOrUpdate();
    EXPECT_EQ(controller.state.wordCount, 1000 + WriteTextCountUtil::charCount(u"少年握剑。"_s));

    // Unlike the recount at first start, this one is asked for by the author and so reports with a
    // toast.
    controller.resetTextAndCharCount();
    EXPECT_EQ(controller.state.wordCount, recounted);
    EXPECT_EQ(lastToast(), u"字数已重新统计完成"_s);
    EXPECT_EQ(deleteRecordsFor(4242), 1);
    EXPECT_EQ(must(box<CardBox>().count()), 1);

    // Every count is right by now, so this recount has nothing to write and the edit stamp counter
    // must stand still.
    const int stamps = ctx.editStamps;
    controller.resetTextAndCharCount();
    EXPECT_EQ(ctx.editStamps, stamps) << "counts that are right are not written again, so no backup falls due";
    controller.dispose();
}

TEST_F(CountsTest, TheTotalFollowsTheCountingRule)
{
    // Must be set before start(), or the first run would recount and overwrite the planted counts
    // this test adds up.
    ASSERT_TRUE(RvSpUtil::setBool(FunctionSettingController::kHasResetCharCount, true).ok());
    // Rule 1 sums the first planted counts of the two live chapters, 1 + 5 = 6, and rule 0 the
    // second ones, 1 + 4 = 5. The 5 and 4 are what tell the rules apart.
    const struct {
        int rule;
        qint64 total;
    } rows[] = {{1, 1 + 5}, {0, 1 + 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rule);
        ctx.countShowType = r.rule;
        // A new controller for each rule, so the total comes from its own start() and not from the
        // round before.
        FunctionSettingController controller(context);
        controller.start();
        EXPECT_EQ(controller.state.wordCount, r.total) << "stored counts, not recounted";
        controller.dispose();
    }
}

// Needs no fixture, because the text is made from the struct alone. The first block is the sum of
// the other two.
TEST(FunctionSettingDetail, TheDetailTextHasThreeBlocksOfFiveLines)
{
    CountInfo info;
    // The amounts are chosen so that swapped fields would change the text: 3 + 1 = 4 chapters, 2 +
    // 4 = 6 outlines, 3000 + 10 and 200 + 40 characters, 3250 together.
    info.chapterQty = 3;
    info.chapterCharQty = 3000;
    info.gangQty = 2;
    info.gangCharQty = 200;
    info.deleteChapterQty = 1;
    info.deleteChapterCharQty = 10;
    info.deleteGangQty = 4;
    info.deleteGangCharQty = 40;
    EXPECT_EQ(FunctionSettingController::countDetailText(info),
              u"一、我的作品+废纸篓\n章节数：4\n大纲数：6\n章节字数：3010\n大纲字数：240\n章节+大纲字数：3250\n\n"
              "二、我的作品\n章节数：3\n大纲数：2\n章节字数：3000\n大纲字数：200\n章节+大纲字数：3200\n\n"
              "三、废纸篓\n章节数：1\n大纲数：4\n章节字数：10\n大纲字数：40\n章节+大纲字数：50"_s);
}

// Runs one check over a table of member function pointers, so a further switch needs only a
// further row.
TEST_F(FunctionSettingControllerTest, EachSwitchStoresTheOppositeOfItsPreference)
{
    struct Row {
        const char* what;
        void (FunctionSettingController::*toggle)();
        // Reads the preference itself and not the controller's state, so a toggle that changed
        // only the state would fail.
        std::function<bool()> stored;
        // The value before anything was stored. The task reward is the one switch that starts on.
        bool initial;
    };
    const Row rows[] = {
        {"auto lock", &FunctionSettingController::toggleAutoAppLock, [] { return WriteSpUtil::getAutoAppLock(); }, false},
        {"auto task reward", &FunctionSettingController::toggleAutoGetTask,
         [] { return RvSpUtil::getBool(FunctionSettingController::kAutoGetTask, true); }, true},
        {"reopen last chapter", &FunctionSettingController::toggleAutoOpenChapter,
         [] { return WriteSpUtil::isAutoOpenLastChapter(); }, false},
        {"bold text", &FunctionSettingController::toggleBold,
         [] { return RvSpUtil::getBool(FunctionSettingController::kGlobalFontBold, false); }, false},
    };
    FunctionSettingController controller(context);
    controller.start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.stored(), row.initial);
        (controller.*row.toggle)();
        // Toggled once here and once more below. The way back shows that the toggle inverts the
        // stored value and does not just write a fixed one.
        EXPECT_EQ(row.stored(), !row.initial);
        (controller.*row.toggle)();
        EXPECT_EQ(row.stored(), row.initial);
    }
    controller.dispose();
}

TEST_F(FunctionSettingControllerTest, TheScaleAndBoldAreStoredAndAnnounced)
{
    QObject listener;
    std::vector<double> scales;
    std::vector<bool> bolds;
    // Both handlers are registered before the controller exists, so an announcement made by
    // start() would be caught too and would break the exact lists below.
    EventBusUtils::global()->on<FontSizeChangeEvent>(&listener, [&](FontSizeChangeEvent& e) { scales.push_back(e.scale); });
    EventBusUtils::global()->on<FontBoldChangeEvent>(&listener, [&](FontBoldChangeEvent& e) { bolds.push_back(e.bold); });
    FunctionSettingController controller(context);
    controller.start();
    EXPECT_EQ(controller.state.scalePercent, 100);

    // The preference holds whole percent while the event carries a factor: 65 is announced as
    // 0.65.
    controller.setScalePercent(65);
    EXPECT_EQ(RvSpUtil::getInt(FunctionSettingController::kFontScalePercent, 100), 65);
    // 200 is cut to the upper bound of 135, and the event carries the cut value, 1.35.
    controller.setScalePercent(200);
    EXPECT_EQ(controller.state.scalePercent, 135) << "the slider's range bounds the scale";
    controller.resetScale();
    // The default here is 0, so reading 100 shows that the reset stores the value and does not
    // merely remove it.
    EXPECT_EQ(RvSpUtil::getInt(FunctionSettingController::kFontScalePercent, 0), 100);
    controller.toggleBold();
    // Events are awaited, as they may arrive after the calls return. The three scales come from
    // the two settings and the reset, in that order.
    ASSERT_TRUE(waitUntil([&] { return scales.size() == 3 && bolds.size() == 1; }));
    EXPECT_EQ(scales, (std::vector<double>{0.65, 1.35, 1.0}));
    EXPECT_EQ(bolds, std::vector<bool>{true});
    controller.dispose();
}

// Picks a theme while dark colours are on, then leaves the dark to see that the choice was kept
// and takes effect.
TEST_F(FunctionSettingControllerTest, NightModeAndThemeAreStoredAnnouncedAndAThemeInTheDarkIsExplained)
{
    QObject listener;
    int themeChanges = 0;
    EventBusUtils::global()->on<ThemeChangeEvent>(&listener, [&](ThemeChangeEvent&) { ++themeChanges; });
    FunctionSettingController controller(context);
    controller.start();

    controller.updateDeepMode(1);
    EXPECT_EQ(AccountUtils::getNightMode(), 1);
    EXPECT_EQ(controller.state.nightMode, 1);
    EXPECT_TRUE(ThemeUtils::isDarkMode()) << "常开 turns the program dark at once";
    controller.pickTheme(u"themeGreen"_s);
    EXPECT_EQ(AccountUtils::getThemeId(), u"themeGreen"_s) << "stored even while dark colours hide it";
    EXPECT_EQ(lastToast(), u"深色模式下切换主题风格没有效果哦，建议先关闭深色模式"_s);

    // Mode 2 ends the dark colours, and the green picked earlier appears without being chosen
    // again.
    controller.updateDeepMode(2);
    EXPECT_FALSE(ThemeUtils::isDarkMode());
    EXPECT_EQ(ThemeUtils::getThemeName(), u"翡翠绿"_s);
    // Three announcements: dark on, the theme picked, dark off. The pick counts even though the
    // dark hid it.
    ASSERT_TRUE(waitUntil([&] { return themeChanges == 3; }));
    controller.dispose();
}

TEST_F(FunctionSettingControllerTest, TheVersionAndTheStorageFolderAreShown)
{
    // The part from the plus sign on is dropped and a v put in front, so 1.4.2+57 is shown as
    // v1.4.2.
    QCoreApplication::setApplicationVersion(u"1.4.2+57"_s);
    FunctionSettingController controller(context);
    controller.start();
    EXPECT_EQ(controller.state.version, u"v1.4.2"_s);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(controller.state.storageFolder.has_value());
    EXPECT_TRUE(controller.state.storageFolder->endsWith(QDir::separator()));
    // The application version belongs to the whole process, so it is cleared for the tests that
    // run after this one.
    QCoreApplication::setApplicationVersion(QString());
    controller.dispose();
}

} // namespace
