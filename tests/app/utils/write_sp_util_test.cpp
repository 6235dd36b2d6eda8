/*
 * Checks the static WriteSpUtil accessors against the preference store behind RvGlobal, which the
 * fixture opens on a new temporary folder for each test. A table of plain accessors drives two
 * tests, one for defaults and one for writing and reading back; settings that depend on the day or
 * night mode, remove their key or switch other settings have tests of their own. Much of the
 * checking concerns the settings-change time: the clock is fixed, so a stamping setter leaves
 * exactly kNowMs, and 0 means that nothing was stamped. As the stamp stays in the store, tests
 * that write more than once remove its key before the step they want to judge.
 */
#include "app/utils/write_sp_util.h"

#include "app/utils/tools_clock.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/core/result_try.h"

#include <QFileInfo>
#include <QJsonValue>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

namespace {

// The settings-change time a stamping setter writes: the injected clock reads 1 700 000 000 000 ms.
constexpr qint64 kNowMs = 1700000000000LL;

class WriteSpUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        ASSERT_NE(RvGlobal::preferences(), nullptr);
    }
    // Runs before the members are destroyed, so the store is closed while its temporary folder
    // still exists.
    void TearDown() override { RvGlobal::reset(); }

    // Reads the raw value under a key, past the WriteSpUtil getters. A getter and setter that
    // agreed on a wrong key would pass a round trip but fail here.
    QJsonValue stored(const QString& key) const { return RvGlobal::preferences()->value(key); }
    // Tells a missing key from one that holds the default, which the getters cannot show.
    bool has(const QString& key) const { return RvGlobal::preferences()->contains(key); }

    QTemporaryDir folder;
    // The override counts in microseconds, hence the factor 1000 on a constant in milliseconds. It
    // lasts as long as the fixture object, so the whole test body sees the same time.
    ToolsClock::Override clock{[] { return kNowMs * 1000; }};
};

// One row per plain accessor: its key, its getter and setter, its default and whether the setter
// stamps the settings-change time. The setter is given a value other than the default.
struct AccessorRow {
    const char* key;
    // Held as a function so that the store is read when the row is checked, not when the table is
    // built. The same row can then be read before and after its setter runs.
    std::function<QJsonValue()> get;
    QJsonValue defaultValue;
    std::function<platform::Status()> setOther;
    QJsonValue otherValue;
    bool stamps;
};

// The accessor names are pasted into lambdas without captures, so they must be static members of
// WriteSpUtil. The other value is the negated default, which makes it differ for either default.
#define BOOL_ROW(key, getter, setter, def, stamps) \
    AccessorRow{key, [] { return QJsonValue(WriteSpUtil::getter()); }, QJsonValue(def), \
                [] { return WriteSpUtil::setter(!(def)); }, QJsonValue(!(def)), stamps}
// Values are widened to qint64 on both sides so that the JSON comparison is between like types.
// The other value is the default plus 7: 100 becomes 107.
#define INT_ROW(key, getter, setter, def, stamps) \
    AccessorRow{key, [] { return QJsonValue(WriteSpUtil::getter()); }, QJsonValue(qint64(def)), \
                [] { return WriteSpUtil::setter(qint64(def) + 7); }, QJsonValue(qint64(def) + 7), stamps}
// The same expression, default plus 0.5, is used for the write and for the expectation, so 0.35 is
// compared with an identically computed 0.85 and needs no tolerance.
#define DOUBLE_ROW(key, getter, setter, def, stamps) \
    AccessorRow{key, [] { return QJsonValue(WriteSpUtil::getter()); }, QJsonValue(double(def)), \
                [] { return WriteSpUtil::setter(double(def) + 0.5); }, QJsonValue(double(def) + 0.5), stamps}
// The other value is the same for every string row, so it must not be used as a default in the
// table.
#define STRING_ROW(key, getter, setter, def, stamps) \
    AccessorRow{key, [] { return QJsonValue(WriteSpUtil::getter()); }, QJsonValue(QStringLiteral(def)), \
                [] { return WriteSpUtil::setter(QStringLiteral("其他")); }, QJsonValue(QStringLiteral("其他")), stamps}

// Only accessors whose setter writes its own key, plus the stamp where the last column is true,
// belong here. Setters that also switch another setting need their own test, as these rows would
// not notice the second write.
std::vector<AccessorRow> plainAccessors()
{
    return {
        STRING_ROW("sp_key_of_write_author", getAuthor, setAuthor, "", false),
        BOOL_ROW("sp_key_of_write_book_order_desc", getBookOrderDesc, setBookOrderDesc, false, true),
        INT_ROW("sp_key_of_chapter_sort_type", getChapterSortType, setChapterSortType, 0, true),
        BOOL_ROW("sp_key_of_write_hide_book_header", getHideBookHeader, setHideBookHeader, false, true),
        BOOL_ROW("sp_key_of_auto_open_chapter", isAutoOpenLastChapter, setAutoOpenLastChapter, false, false),
        INT_ROW("sp_key_of_history_max_qty", getHistoryMaxQty, setHistoryMaxQty, 100, false),
        INT_ROW("sp_key_of_setting_update_time", getSettingUpdateTime, setSettingUpdateTime, 0, false),
        BOOL_ROW("sp_key_of_backup_bg_pic", isBackupBgPic, setBackupBgPic, false, false),
        BOOL_ROW("sp_key_of_backup_cover", isBackupCover, setBackupCover, true, false),
        BOOL_ROW("sp_key_of_auto_app_lock", getAutoAppLock, setAutoAppLock, false, false),
        DOUBLE_ROW("sp_key_of_write_font_size_edit_ios", getFontSizeEdit, setFontSizeEdit, 16.0, true),
        DOUBLE_ROW("sp_key_of_write_line_spacing_ios", getLineSpacing, setLineSpacing, 14.0, true),
        DOUBLE_ROW("sp_key_of_write_char_spacing_ios", getCharSpacing, setCharSpacing, 2.0, true),
        DOUBLE_ROW("sp_key_of_write_padding_horizontal_left_edit_ios", getPaddingHorizontalLeftEdit, setPaddingHorizontalLeftEdit, 20.0, true),
        DOUBLE_ROW("sp_key_of_write_padding_horizontal_right_edit_ios", getPaddingHorizontalRightEdit, setPaddingHorizontalRightEdit, 20.0, true),
        DOUBLE_ROW("sp_key_of_write_editor_width_percent_pc", getEditorWidthPercent, setEditorWidthPercent, 1.0, false),
        DOUBLE_ROW("sp_key_of_write_auto_scroll_percent_pc", getEditorAutoScrollPercent, setEditorAutoScrollPercent, 0.15, false),
        BOOL_ROW("sp_write_bold_text", isBoldText, setBoldText, false, true),
        BOOL_ROW("sp_key_of_title_gravity_center", getTitleGravityCenter, setTitleGravityCenter, false, true),
        BOOL_ROW("sp_key_of_hide_title", getHideTitle, setHideTitle, false, true),
        BOOL_ROW("sp_key_of_highlight_ju_hao", isHighLightJuHao, setHighLightJuHao, false, false),
        BOOL_ROW("sp_key_of_grid_line_enable", getGridLineEnable, setGridLineEnable, true, true),
        INT_ROW("sp_key_of_gap_line_type", getGapLineType, setGapLineType, 1, true),
        DOUBLE_ROW("sp_key_of_gap_line_opacity", getGapLineOpacity, setGapLineOpacity, 0.35, true),
        BOOL_ROW("sp_key_of_attention_mode_enable", getAttentionModeEnable, setAttentionModeEnable, false, true),
        BOOL_ROW("sp_key_of_attention_line", getAttentionLine, setAttentionLine, false, true),
        BOOL_ROW("sp_key_of_tools_enable", getToolsEnable, setToolsEnable, true, true),
        DOUBLE_ROW("sp_key_of_write_font_size_info", getFontSizeInfo, setFontSizeInfo, 12.0, false),
        BOOL_ROW("sp_key_of_show_book_qty", isShowBookQty, setShowBookQty, false, true),
        BOOL_ROW("sp_key_of_show_cur_chapter_qty", isShowCurChapterQty, setShowCurChapterQty, true, true),
        BOOL_ROW("sp_key_of_show_cur_time_qty", isShowCurTimeQty, setShowCurTimeQty, true, true),
        BOOL_ROW("sp_key_of_show_today_qty", isShowTodayQty, setShowTodayQty, true, true),
        BOOL_ROW("sp_key_of_show_stop_duration", isShowStopDuration, setShowStopDuration, false, true),
        BOOL_ROW("sp_key_of_show_active_duration", isShowActiveDuration, setShowActiveDuration, false, true),
        BOOL_ROW("sp_key_of_show_idle_duration", isShowIdleDuration, setShowIdleDuration, false, true),
        BOOL_ROW("sp_key_of_show_sys_time", isShowSysTime, setShowSysTime, true, true),
        BOOL_ROW("sp_key_of_show_speed", isShowSpeed, setShowSpeed, false, true),
        BOOL_ROW("sp_key_of_speed_hour", isSpeedHour, setSpeedHour, false, true),
        BOOL_ROW("sp_key_of_show_fee", isShowFee, setShowFee, false, true),
        DOUBLE_ROW("sp_key_of_fee_price", getFeePrice, setFeePrice, 20.0, true),
        BOOL_ROW("sp_key_of_show_progress", isShowProgress, setShowProgress, false, true),
        INT_ROW("sp_key_of_chapter_target_qty", getChapterTargetQty, setChapterTargetQty, 3500, true),
        BOOL_ROW("sp_key_of_is_format_remove_space", isAutoRemoveSpace, setAutoRemoveSpace, false, true),
        BOOL_ROW("sp_key_of_is_format_ch_en_space", isAutoChEnSpace, setAutoChEnSpace, true, true),
        BOOL_ROW("sp_key_of_tts_enable", getTtsEnable, setTtsEnable, false, true),
        BOOL_ROW("sp_key_of_auto_add_ju_hao", isAutoJuHaoEnable, setAutoJuHaoEnable, true, false),
        BOOL_ROW("sp_key_of_auto_fill_double_char", isAutoFillDoubleChar, setAutoFillDoubleChar, true, false),
        BOOL_ROW("sp_key_of_mao_auto_quote", isMaoAutoQuote, setMaoAutoQuote, false, false),
        INT_ROW("sp_key_of_auto_chapter_qty", getAutoChapterQty, setAutoChapterQty, 3500, false),
        INT_ROW("sp_key_of_write_text_count_show_type", getTextCountShowType, setTextCountShowType, 1, true),
        BOOL_ROW("sp_key_of_copy_count_enable", getCopyCountEnable, setCopyCountEnable, false, true),
        BOOL_ROW("sp_key_of_delete_count_enable", getDeleteCountEnable, setDeleteCountEnable, true, true),
        BOOL_ROW("sp_key_of_safe_mode_enable", getSafeModeEnable, setSafeModeEnable, false, true),
        BOOL_ROW("sp_hide_save_indicator", isHideSaveIndicator, setHideSaveIndicator, false, false),
        BOOL_ROW("sp_key_of_export_water_enable", getExportWaterEnable, setExportWaterEnable, false, true),
        STRING_ROW("sp_key_of_export_water_text", getExportWaterText, setExportWaterText, "来自Pennova的分享", true),
        INT_ROW("sp_key_of_write_bg_pic_alpha", getBgPicAlpha, setBgPicAlpha, 255, true),    };
}

TEST_F(WriteSpUtilTest, EveryPlainGetterAnswersItsDefaultOnAFreshStore)
{
    for (const auto& row : plainAccessors()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.get(), row.defaultValue);
        // Checked after the getter has run, so a getter that stored its default on first read
        // would be caught.
        EXPECT_FALSE(has(row.key)) << "defaults are never written back";
    }
}

TEST_F(WriteSpUtilTest, EveryPlainSetterWritesItsKeyAndStampsOnlyWhenSynced)
{
    for (const auto& row : plainAccessors()) {
        SCOPED_TRACE(row.key);
        // The clock never moves, so a stamp left by an earlier row would look just like a new one.
        // Removing it makes the check below speak for this row alone. On the first row the key
        // does not exist yet, so removing an absent key has to succeed as well.
        ASSERT_TRUE(RvGlobal::preferences()->remove("sp_key_of_setting_update_time").ok());
        ASSERT_TRUE(row.setOther().ok());
        // The raw value is compared before the getter, which separates a wrong key or type on
        // writing from a fault in reading.
        EXPECT_EQ(stored(row.key), row.otherValue);
        EXPECT_EQ(row.get(), row.otherValue);
        // The stamp's own row is skipped: its setter has just written 7 to that key, which is
        // neither kNowMs nor 0.
        if (QString(row.key) != "sp_key_of_setting_update_time")
            EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), row.stamps ? kNowMs : 0);
    }
}

TEST_F(WriteSpUtilTest, ColoursDefaultPerModeAndNightTextIsReadable)
{
    EXPECT_EQ(WriteSpUtil::getBgColor(true), 0xFF000000u);
    EXPECT_EQ(WriteSpUtil::getBgColor(false), 0xFFFFFFFFu);
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF000000u);
    // Black night text on the black night background would be unreadable.
    EXPECT_NE(WriteSpUtil::getTextColor(true), WriteSpUtil::getBgColor(true));
    EXPECT_EQ(WriteSpUtil::getTextColor(true), WriteSpUtil::kNightTextColor);
    // Unlike the background and text colours, the hint colour has the same default in both modes.
    EXPECT_EQ(WriteSpUtil::getTextHintColor(true), 0xFFBDBDBDu);
    EXPECT_EQ(WriteSpUtil::getTextHintColor(false), 0xFFBDBDBDu);
    // A null string means that nothing is stored. The callers of these getters can tell that apart
    // from an empty but present value.
    EXPECT_TRUE(WriteSpUtil::getBgPic(true).isNull());
    EXPECT_TRUE(WriteSpUtil::getOnlineBgPic(false).isNull());
    EXPECT_TRUE(WriteSpUtil::getDefBgPic().isNull());
    EXPECT_TRUE(WriteSpUtil::getAppLockPwd().isNull());
    EXPECT_TRUE(WriteSpUtil::getHighlightTalkColor().isNull());
    // These accessors are not in the plainAccessors() table, so their defaults are checked here.
    EXPECT_TRUE(WriteSpUtil::isLastOpenGangFloat());
    EXPECT_TRUE(WriteSpUtil::isAutoShowKeyboard());
    EXPECT_TRUE(WriteSpUtil::isFormatIndent());
    EXPECT_FALSE(WriteSpUtil::getContentGravityCenter());
    EXPECT_FALSE(WriteSpUtil::getContentGravityJustify());
}

TEST_F(WriteSpUtilTest, DayAndNightKeysAreSeparate)
{
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF123456, true).ok());
    // An opaque ARGB colour is larger than the signed 32-bit maximum (0xFF123456 is 4279383126),
    // so it is stored and compared as a positive 64-bit number.
    EXPECT_EQ(stored("sp_key_of_write_bg_color_night").toInteger(), 0xFF123456LL);
    // Writing the night colour must leave the day key absent, not filled with the day default, so
    // that the day getter still falls back to white.
    EXPECT_FALSE(has("sp_key_of_write_bg_color_day"));
    EXPECT_EQ(WriteSpUtil::getBgColor(false), 0xFFFFFFFFu);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kNowMs);

    ASSERT_TRUE(WriteSpUtil::setBgPic("/pics/a.jpg", false).ok());
    EXPECT_EQ(stored("sp_key_of_write_bg_pic_day").toString(), "/pics/a.jpg");
    ASSERT_TRUE(WriteSpUtil::setOnlineBgPic("https://example.invalid/b.jpg", true).ok());
    // The online picture has its own key for each mode, next to the key of the local picture.
    EXPECT_EQ(stored("sp_key_of_write_bg_pic_online_night").toString(), "https://example.invalid/b.jpg");
}

TEST_F(WriteSpUtilTest, TextColourAlsoStoresTheHintColourAtFortyPercent)
{
    ASSERT_TRUE(WriteSpUtil::setTextColor(0xFF336699, false).ok());
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF336699u);
    // The hint keeps the red, green and blue of the text colour and takes 40 percent as its alpha:
    // 0.4 * 255 = 102 = 0x66.
    EXPECT_EQ(WriteSpUtil::getTextHintColor(false), 0x66336699u);
    // Only the hint of the mode being set changes; the night hint still shows its default.
    EXPECT_EQ(WriteSpUtil::getTextHintColor(true), 0xFFBDBDBDu);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kNowMs);
}

TEST_F(WriteSpUtilTest, ALinkedSettingWhoseSecondWriteFailsIsNotReportedAsSaved)
{
    // Each setter first writes its own key, which fits, then the key it switches along with it
    // (or the settings-change time), which makes the file longer than the limit.
    struct Row {
        const char* what;
        // Repeats just the setter's first write, through RvSpUtil, so that the resulting file size
        // can be measured. It must use the same key and value as the setter, or the measured limit
        // would not fall between the two writes.
        std::function<platform::Status()> ownWriteOnly;
        std::function<platform::Status()> set;
    };
    // The three linked settings are written by raw key here, because their WriteSpUtil setters
    // would make the second write as well.
    const QString center = QStringLiteral("sp_key_of_content_gravity_center");
    const QString justify = QStringLiteral("sp_key_of_content_justify");
    const QString indent = QStringLiteral("sp_key_of_is_format_indent");
    const Row rows[] = {
        {"centring turns justification off", [&] { return RvSpUtil::setBool(center, true); },
         [] { return WriteSpUtil::setContentGravityCenter(true); }},
        {"justification turns centring off", [&] { return RvSpUtil::setBool(justify, true); },
         [] { return WriteSpUtil::setContentGravityJustify(true); }},
        {"indent turns justification off", [&] { return RvSpUtil::setBool(indent, true); },
         [] { return WriteSpUtil::setFormatIndent(true); }},
        {"text colour stores the hint colour",
         [] { return RvSpUtil::setInt(QStringLiteral("sp_key_of_write_text_color_day"), qint64(0xFF336699)); },
         [] { return WriteSpUtil::setTextColor(0xFF336699, false); }},
        {"a synced setting stamps the settings-change time",
         [] { return RvSpUtil::setBool(QStringLiteral("sp_write_bold_text"), true); },
         [] { return WriteSpUtil::setBoldText(true); }},
    };
    const QString file = folder.filePath(RvGlobal::storeFileName());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The file size after the setter's own write alone, from a fresh store.
        RvGlobal::reset();
        QFile::remove(file);
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        ASSERT_TRUE(row.ownWriteOnly().ok());
        // This size becomes the limit: the first write reaches it exactly and fits, while one more
        // key makes the file longer and has to fail.
        const qint64 ownWriteSize = QFileInfo(file).size();
        ASSERT_GT(ownWriteSize, 0);

        // The same fresh start again, so the setter under test begins from the state in which the
        // size was measured.
        RvGlobal::reset();
        QFile::remove(file);
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        // Declared outside the block so that the result outlives the limit. It starts as success,
        // so the failure expected below can only come from the setter.
        platform::Status set = platform::Status::success();
        {
            // Scoped to the one call; the resets, deletions and writes of the next row must run
            // without the limit.
            FileSizeLimit limit(ownWriteSize);
            set = row.set();
        }
        // The first write did succeed, so a setter that returned only that status would wrongly
        // report the whole change as saved.
        EXPECT_FALSE(set.ok());
        EXPECT_TRUE(set.error().startsWith(QStringLiteral("无法写入设置文件"))) << set.error().toStdString();
    }
}

TEST_F(WriteSpUtilTest, RemovingPicturesAndColoursStampsExceptTheOnlinePicture)
{
    ASSERT_TRUE(WriteSpUtil::setBgPic("/pics/a.jpg", true).ok());
    ASSERT_TRUE(WriteSpUtil::setBgPic("/pics/b.jpg", false).ok());
    ASSERT_TRUE(WriteSpUtil::setOnlineBgPic("https://example.invalid/c.jpg", true).ok());
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF010203, true).ok());
    // The four setters above include stamping ones, so the stamp is cleared before the removals
    // are judged.
    ASSERT_TRUE(RvGlobal::preferences()->remove("sp_key_of_setting_update_time").ok());

    // A null string removes the key instead of storing an empty value. For the online picture this
    // leaves the settings-change time alone.
    ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(QString(), true).ok());
    EXPECT_FALSE(has("sp_key_of_write_bg_pic_online_night"));
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 0);

    ASSERT_TRUE(WriteSpUtil::setBgPic(QString(), true).ok());
    EXPECT_FALSE(has("sp_key_of_write_bg_pic_night"));
    // Removal works on one mode: the day picture set at the start is still there.
    EXPECT_TRUE(has("sp_key_of_write_bg_pic_day"));
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kNowMs);

    // The picture removal has just stamped, so the key is cleared again to show that removing the
    // colour stamps by itself.
    ASSERT_TRUE(RvGlobal::preferences()->remove("sp_key_of_setting_update_time").ok());
    // An absent optional removes the stored colour, after which the getter falls back to the
    // default black.
    ASSERT_TRUE(WriteSpUtil::setBgColor(std::nullopt, true).ok());
    EXPECT_FALSE(has("sp_key_of_write_bg_color_night"));
    EXPECT_EQ(WriteSpUtil::getBgColor(true), 0xFF000000u);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kNowMs);
}

TEST_F(WriteSpUtilTest, AppLockNoneRemovesTheCodeWithoutStamping)
{
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd("1234").ok());
    EXPECT_EQ(WriteSpUtil::getAppLockPwd(), "1234");
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QString()).ok());
    EXPECT_FALSE(has("sp_key_of_app_lock"));
    // Covers both calls: neither storing the code nor removing it has stamped.
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 0);
}

TEST_F(WriteSpUtilTest, TalkColourIsWrittenAsHashAndEightUpperCaseHexDigitsAndReadAsStored)
{
    ASSERT_TRUE(WriteSpUtil::setHighlightTalkColor(0x80ab0c0d).ok());
    EXPECT_EQ(stored("talk_color").toString(), "#80AB0C0D");
    // Small values are padded with zeros to eight digits, so the alpha part is written even when
    // it is 0.
    ASSERT_TRUE(WriteSpUtil::setHighlightTalkColor(0x00000001).ok());
    EXPECT_EQ(stored("talk_color").toString(), "#00000001");
    // Written past the setter, in a form it would not produce: lower case and six digits. The
    // getter has to hand it back unchanged, so callers must cope with both forms.
    ASSERT_TRUE(RvGlobal::preferences()->setString("talk_color", "#ff0000").ok());
    EXPECT_EQ(WriteSpUtil::getHighlightTalkColor(), "#ff0000");
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 0);
}

struct AlignmentCase {
    // Also used as the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Brings the store into its starting state; the action is then the single call whose effect is
    // judged.
    std::function<platform::Status()> before;
    std::function<platform::Status()> action;
    // The expected state of all three settings after the action, including those it must leave
    // alone.
    bool center, justify, indent;
};

// Takes the store and the fixed clock from WriteSpUtilTest and adds the parameter, so each case
// starts on a fresh store.
class WriteSpUtilAlignmentTest : public WriteSpUtilTest, public ::testing::WithParamInterface<AlignmentCase> {};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const AlignmentCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(WriteSpUtilAlignmentTest, JustifyCentreAndIndentExcludeEachOther)
{
    const auto& c = GetParam();
    ASSERT_TRUE(c.before().ok());
    // The preparation stamps too, so its stamp is removed; the final check then proves that the
    // action itself stamped, also when it switches a setting off.
    ASSERT_TRUE(RvGlobal::preferences()->remove("sp_key_of_setting_update_time").ok());
    ASSERT_TRUE(c.action().ok());
    EXPECT_EQ(WriteSpUtil::getContentGravityCenter(), c.center);
    EXPECT_EQ(WriteSpUtil::getContentGravityJustify(), c.justify);
    EXPECT_EQ(WriteSpUtil::isFormatIndent(), c.indent);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kNowMs);
}

// Justification excludes both centring and indentation, while those two can be on together.
// Switching a setting off does not bring back what it had displaced: after justification goes on
// and off again, indentation stays off although its default is on. In the centre-off case
// indentation is true simply because nothing touched its default.
INSTANTIATE_TEST_SUITE_P(
    Alignment, WriteSpUtilAlignmentTest,
    ::testing::Values(
        AlignmentCase{"JustifyOnTurnsCentreAndIndentOff",
                      []() -> platform::Status {
                          // Centring and indentation are both on before the action, so switching
                          // justification on has two settings to clear.
                          TRY(WriteSpUtil::setContentGravityCenter(true));
                          return WriteSpUtil::setFormatIndent(true);
                      },
                      [] { return WriteSpUtil::setContentGravityJustify(true); }, false, true, false},
        AlignmentCase{"CentreOnTurnsJustifyOffAndKeepsIndent",
                      []() -> platform::Status {
                          TRY(WriteSpUtil::setContentGravityJustify(true));
                          return WriteSpUtil::setFormatIndent(true);
                      },
                      [] { return WriteSpUtil::setContentGravityCenter(true); }, true, false, true},
        AlignmentCase{"IndentOnTurnsJustifyOffAndKeepsCentre",
                      [] { return WriteSpUtil::setContentGravityJustify(true); },
                      [] { return WriteSpUtil::setFormatIndent(true); }, false, false, true},
        AlignmentCase{"JustifyOffChangesNothingElse",
                      [] { return WriteSpUtil::setContentGravityJustify(true); },
                      [] { return WriteSpUtil::setContentGravityJustify(false); }, false, false, false},
        AlignmentCase{"CentreOffChangesNothingElse",
                      [] { return WriteSpUtil::setContentGravityCenter(true); },
                      [] { return WriteSpUtil::setContentGravityCenter(false); }, false, false, true},
        AlignmentCase{"IndentOffChangesNothingElse",
                      [] { return WriteSpUtil::setContentGravityCenter(true); },
                      [] { return WriteSpUtil::setFormatIndent(false); }, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteSpUtilTest, SavePathEndsWithASeparatorAndIsCreatedOnlyWhenChosen)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString defaultPath = WriteSpUtil::getSavePath();
    EXPECT_TRUE(defaultPath.endsWith(QDir::separator()));
    // Both sides are cleaned before the comparison, because the getter adds a trailing separator
    // and may use native separators where Qt reports slashes.
    EXPECT_EQ(QDir::cleanPath(defaultPath), QDir::cleanPath(documents));

    // A folder that does not exist yet, with a non-ASCII name, so the test covers its creation as
    // well as the stored path.
    const QString chosen = folder.path() + "/书库";
    ASSERT_TRUE(WriteSpUtil::setSavePath(chosen).ok());
    const QString path = WriteSpUtil::getSavePath();
    // The path is given without a trailing separator and comes back with one, in native form, so
    // callers can append a file name directly.
    EXPECT_EQ(path, QDir::toNativeSeparators(chosen) + QDir::separator());
    EXPECT_TRUE(QDir(chosen).exists());
    // The save path belongs to the settings that do not stamp.
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 0);
}

} // namespace
