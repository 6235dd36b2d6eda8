// The format panel's logic without a window: for every control the key and value stored, whether
// the settings-change time moves, and the rebuilds and editor calls in their order; first-run and
// reset values, the exclusions of justify, centre and indent, the fee and target texts, the
// blank-lines choice, and that every control still stores with no editor open.
#include "app/pages/my_book/edit_chapter/setting/format_setting_view_state.h"

#include "app/config/app_context.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"

#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using SliderId = FormatSettingViewState::SliderId;
using FlagId = FormatSettingViewState::FlagId;

// The stamp put in place before each change, far enough from kNowMs that the two cannot be
// confused.
constexpr qint64 kBefore = 1000;
// Milliseconds, the unit of the stored stamp. The clock override multiplies by 1000 because
// ToolsClock works in microseconds.
constexpr qint64 kNowMs = 1'700'000'000'000;

// Runs the panel's state on real preferences in a temporary folder. The rebuild callback and the
// recording editor write to the same log, so one list shows the order of steps across both.
// GoogleTest builds a new fixture for each test, so each starts with an empty store and sees the
// first-run values.
class FormatSettingViewStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.settingsEditor = &editor;
        panel.emplace(app, [this] { log.append(u"rebuild"_s); });
    }
    // TearDown runs before the members are destroyed, so the preferences are reset before
    // QTemporaryDir deletes their folder.
    void TearDown() override { RvGlobal::reset(); }

    // Runs `change` at kNowMs with the stamp at kBefore; true when the change stamped it.
    bool stamps(const std::function<void()>& change)
    {
        EXPECT_TRUE(WriteSpUtil::setSettingUpdateTime(kBefore).ok());
        // The override lasts until the end of this function, so it covers both the change and the
        // reading of the stamp.
        ToolsClock::Override clock([] { return kNowMs * 1000; });
        // Cleared here so that afterwards the log holds only the steps of this change. The tests
        // compare the whole log right after calling stamps().
        log.clear();
        change();
        const qint64 stamp = WriteSpUtil::getSettingUpdateTime();
        // A third value would mean that the stamp was taken from some clock other than ToolsClock.
        EXPECT_TRUE(stamp == kBefore || stamp == kNowMs) << stamp;
        return stamp == kNowMs;
    }

    QTemporaryDir prefs;
    AppContext app;
    // Must stay declared before editor, which is constructed with it.
    QStringList log;
    RecordingSettingsEditor editor{log};
    // Made once the preferences are open, as the panel is.
    std::optional<FormatSettingViewState> panel;
};

TEST_F(FormatSettingViewStateTest, EachSliderStoresItsWholeValueOnItsKeyThenRebuildsThenTellsTheEditor)
{
    struct Case {
        SliderId id;
        double shown;
        const char* key;
        // In the units of the store. The percentage sliders are kept as fractions, so 73 shown is
        // stored as 0.73 and 50 as 0.5; the others are stored as shown.
        double stored;
        // False for the editor width, the auto-scroll position and the info font size, which must
        // leave the settings-change time alone.
        bool stamps;
        QStringList order;
    };
    const QStringList format{u"rebuild"_s, u"initFormat"_s};
    const Case cases[] = {
        {SliderId::FontSize, 17, "sp_key_of_write_font_size_edit_ios", 17, true, format},
        {SliderId::LineSpacing, 9, "sp_key_of_write_line_spacing_ios", 9, true, format},
        {SliderId::CharSpacing, 5, "sp_key_of_write_char_spacing_ios", 5, true, format},
        {SliderId::LeftPadding, 44, "sp_key_of_write_padding_horizontal_left_edit_ios", 44, true, format},
        {SliderId::RightPadding, 61, "sp_key_of_write_padding_horizontal_right_edit_ios", 61, true, format},
        {SliderId::EditorWidth, 73, "sp_key_of_write_editor_width_percent_pc", 0.73, false, format},
        {SliderId::AutoScroll, 40, "sp_key_of_write_auto_scroll_percent_pc", 0.40, false, format},
        {SliderId::InfoFontSize, 21, "sp_key_of_write_font_size_info", 21, false, {u"rebuild"_s, u"infoFontSize"_s}},
        {SliderId::GapLineOpacity, 50, "sp_key_of_gap_line_opacity", 0.5, true, format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(stamps([&] { panel->setSlider(c.id, c.shown); }), c.stamps);
        // A key that was never written reads as -1, which no row expects, so a wrong key fails
        // here.
        EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(QString::fromLatin1(c.key), -1), c.stored);
        // Reads back through the panel, which must undo the scaling: 0.73 in the store is 73 on
        // the slider again.
        EXPECT_DOUBLE_EQ(panel->sliderValue(c.id), c.shown);
        EXPECT_EQ(log, c.order);
    }
}

TEST_F(FormatSettingViewStateTest, SlidersShowTheFirstRunValuesAndResetToTheirOwn)
{
    struct Case {
        SliderId id;
        // What an empty store shows. It differs from the reset value for three sliders: font size
        // 16 and 18, line spacing 14 and 4, auto-scroll 15 and 50. The two must not be merged into
        // one default.
        double firstRun;
        double reset;
        double min;
        double max;
    };
    const Case cases[] = {
        {SliderId::FontSize, 16, 18, 12, 60},        {SliderId::LineSpacing, 14, 4, 0, 25},
        {SliderId::CharSpacing, 2, 2, 0, 10},        {SliderId::LeftPadding, 20, 20, 0, 100},
        {SliderId::RightPadding, 20, 20, 0, 100},    {SliderId::EditorWidth, 100, 100, 30, 100},
        {SliderId::AutoScroll, 15, 50, 0, 95},       {SliderId::InfoFontSize, 12, 12, 10, 30},
        {SliderId::GapLineOpacity, 35, 35, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatSettingViewState::setting(c.id).label.toStdString());
        EXPECT_DOUBLE_EQ(panel->sliderValue(c.id), c.firstRun);
        EXPECT_DOUBLE_EQ(FormatSettingViewState::setting(c.id).min, c.min);
        EXPECT_DOUBLE_EQ(FormatSettingViewState::setting(c.id).max, c.max);
        // Moves the slider away first. Where the first-run and reset values are equal, a reset
        // that did nothing would otherwise pass; no row has a minimum equal to its reset value.
        panel->setSlider(c.id, c.min);
        panel->resetSlider(c.id);
        EXPECT_DOUBLE_EQ(panel->sliderValue(c.id), c.reset);
    }
    // The same resets seen through the getters, in stored units: auto-scroll shows 50 and reads
    // 0.5.
    EXPECT_DOUBLE_EQ(WriteSpUtil::getFontSizeEdit(), 18);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getEditorAutoScrollPercent(), 0.5);
}

TEST_F(FormatSettingViewStateTest, EachBoxStoresItsKeyAndRunsItsStepsInOrder)
{
    struct Case {
        FlagId id;
        const char* key;
        bool firstRun;
        bool stamps;
        QStringList order;
    };
    const QStringList runtime{u"rebuild"_s, u"runtime"_s};
    const QStringList format{u"initFormat"_s};
    // The order is part of the check. Content centre and justify call the editor before the
    // rebuild, while bold rebuilds first.
    const QStringList formatThenRebuild{u"initFormat"_s, u"rebuild"_s};
    const Case cases[] = {
        {FlagId::Indent, "sp_key_of_is_format_indent", true, true, {u"rebuild"_s}},
        {FlagId::RemoveSpace, "sp_key_of_is_format_remove_space", false, true, {}},
        {FlagId::ChEnSpace, "sp_key_of_is_format_ch_en_space", true, true, {}},
        {FlagId::ShowBookQty, "sp_key_of_show_book_qty", false, true, runtime},
        {FlagId::ShowCurChapterQty, "sp_key_of_show_cur_chapter_qty", true, true, runtime},
        {FlagId::ShowCurTimeQty, "sp_key_of_show_cur_time_qty", true, true, runtime},
        {FlagId::ShowTodayQty, "sp_key_of_show_today_qty", true, true, runtime},
        {FlagId::ShowStopDuration, "sp_key_of_show_stop_duration", false, true, runtime},
        {FlagId::ShowActiveDuration, "sp_key_of_show_active_duration", false, true, runtime},
        {FlagId::ShowIdleDuration, "sp_key_of_show_idle_duration", false, true, runtime},
        {FlagId::ShowSysTime, "sp_key_of_show_sys_time", true, true, runtime},
        {FlagId::ShowSpeed, "sp_key_of_show_speed", false, true, runtime},
        {FlagId::SpeedHour, "sp_key_of_speed_hour", false, true, runtime},
        {FlagId::ShowFee, "sp_key_of_show_fee", false, true, runtime},
        {FlagId::ShowProgress, "sp_key_of_show_progress", false, true, runtime},
        {FlagId::HideTitle, "sp_key_of_hide_title", false, true, format},
        {FlagId::TitleCenter, "sp_key_of_title_gravity_center", false, true, format},
        {FlagId::ContentCenter, "sp_key_of_content_gravity_center", false, true, formatThenRebuild},
        {FlagId::Bold, "sp_write_bold_text", false, true, {u"rebuild"_s, u"initFormat"_s}},
        {FlagId::Justify, "sp_key_of_content_justify", false, true, formatThenRebuild},
        {FlagId::HighlightTalk, "sp_key_of_highlight_ju_hao", false, false, {u"rebuild"_s, u"biaoJi"_s}},
        {FlagId::GridLine, "sp_key_of_grid_line_enable", true, true, format},
    };
    // A flag added to the panel without a row here fails at this count.
    ASSERT_EQ(std::size(cases), size_t(FormatSettingViewState::flags().size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The rows share one panel and one store, so earlier changes remain. Indent has to come
        // before justify: turning justify on clears indent, which would then no longer show its
        // first-run value of true.
        EXPECT_EQ(panel->flag(c.id), c.firstRun);
        EXPECT_EQ(stamps([&] { panel->setFlag(c.id, !c.firstRun); }), c.stamps);
        // The fallback is the first-run value, the opposite of what is expected, so a missing key
        // cannot pass.
        EXPECT_EQ(RvSpUtil::getBool(QString::fromLatin1(c.key), c.firstRun), !c.firstRun);
        EXPECT_EQ(panel->flag(c.id), !c.firstRun);
        EXPECT_EQ(log, c.order);
    }
}

TEST_F(FormatSettingViewStateTest, JustifyExcludesCentreAndIndentAndTheyExcludeIt)
{
    panel->setFlag(FlagId::ContentCenter, true);
    panel->setFlag(FlagId::Indent, true);
    log.clear();
    panel->setFlag(FlagId::Justify, true);
    EXPECT_TRUE(panel->flag(FlagId::Justify));
    EXPECT_FALSE(panel->flag(FlagId::ContentCenter));
    EXPECT_FALSE(panel->flag(FlagId::Indent));
    // Three flags changed, but the editor is called once and the panel rebuilt once.
    EXPECT_EQ(log, (QStringList{u"initFormat"_s, u"rebuild"_s}));

    // Indent on clears justify and does not call the editor.
    log.clear();
    panel->setFlag(FlagId::Indent, true);
    EXPECT_FALSE(panel->flag(FlagId::Justify));
    EXPECT_EQ(log, QStringList{u"rebuild"_s});

    // Clears the indent set above. The next line then clears justify in turn, which leaves centre
    // as the only one of the three that is on.
    panel->setFlag(FlagId::Justify, true);
    panel->setFlag(FlagId::ContentCenter, true);
    EXPECT_FALSE(panel->flag(FlagId::Justify));
    EXPECT_TRUE(panel->flag(FlagId::ContentCenter));

    // Turning any of them off changes nothing else.
    panel->setFlag(FlagId::Indent, true);
    // Centre and indent are both on here, as they do not exclude each other, so indent must
    // survive this.
    panel->setFlag(FlagId::ContentCenter, false);
    EXPECT_TRUE(panel->flag(FlagId::Indent));
    panel->setFlag(FlagId::Indent, false);
    EXPECT_FALSE(panel->flag(FlagId::ContentCenter));
    EXPECT_FALSE(panel->flag(FlagId::Justify));
    // Turning justify on and off again must not bring back flags; centre and indent were off
    // before and stay off.
    panel->setFlag(FlagId::Justify, true);
    panel->setFlag(FlagId::Justify, false);
    EXPECT_FALSE(panel->flag(FlagId::Indent));
    EXPECT_FALSE(panel->flag(FlagId::ContentCenter));
}

TEST_F(FormatSettingViewStateTest, OptionPairsAndTheDialogueColour)
{
    EXPECT_EQ(panel->gapLineType(), 1);
    EXPECT_TRUE(stamps([&] { panel->setGapLineType(0); }));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(RvSpUtil::getInt(u"sp_key_of_gap_line_type"_s, -1), 0);
    EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"initFormat"_s}));
    panel->setGapLineType(0); // tapping the selected option keeps it
    EXPECT_EQ(panel->gapLineType(), 0);

    EXPECT_FALSE(panel->attentionLine());
    EXPECT_TRUE(stamps([&] { panel->toggleAttentionLine(); }));
    EXPECT_TRUE(RvSpUtil::getBool(u"sp_key_of_attention_line"_s, false));
    EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"initFormat"_s}));
    panel->toggleAttentionLine();
    EXPECT_FALSE(panel->attentionLine());

    EXPECT_EQ(panel->talkColor(), QColor::fromRgba(ThemeUtils::getLightColor()));
    EXPECT_FALSE(stamps([&] { panel->setTalkColor(QColor(0x12, 0x34, 0x56, 0x78)); }));
    // QColor takes red, green, blue and then alpha, but the text puts alpha first: 0x12, 0x34,
    // 0x56 with alpha 0x78 becomes #78123456.
    EXPECT_EQ(RvSpUtil::getString(u"talk_color"_s), u"#78123456"_s);
    EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"biaoJi"_s}));
}

TEST_F(FormatSettingViewStateTest, AnUnreadableStoredDialogueColourShowsTheAccent)
{
    ASSERT_TRUE(RvSpUtil::setString(u"talk_color"_s, u"#zz"_s).ok());
    // A new panel is built after the text is stored, so the result does not depend on anything the
    // fixture's panel read earlier. It also shows that the rebuild callback may be left out.
    FormatSettingViewState fresh(app);
    EXPECT_EQ(fresh.talkColor(), QColor::fromRgba(ThemeUtils::getLightColor()));
    ASSERT_TRUE(RvSpUtil::setString(u"talk_color"_s, u"#FF00FF00"_s).ok());
    EXPECT_EQ(FormatSettingViewState(app).talkColor(), QColor(0, 255, 0));
}

TEST_F(FormatSettingViewStateTest, FeeAndTargetTextsParseOrFallBackToTheFirstRunValues)
{
    EXPECT_EQ(panel->feeText(), u"20.00"_s);
    EXPECT_EQ(panel->targetQty(), 3500);
    struct Fee {
        QString text;
        double stored;
    };
    // The order matters at both ends. 35.5 comes first, so the empty text after it must overwrite
    // it with 20 and not just keep the old price. 0 comes last because the label check after the
    // loop expects 0.00; it is a valid price and does not fall back.
    for (const Fee& c : {Fee{u"35.5"_s, 35.5}, Fee{u""_s, 20}, Fee{u"abc"_s, 20}, Fee{u"."_s, 20}, Fee{u"0"_s, 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        // Text that cannot be parsed still counts as a change: it stamps the time and runs the
        // same steps as a valid price.
        EXPECT_TRUE(stamps([&] { panel->setFeeText(c.text); }));
        EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(u"sp_key_of_fee_price"_s, -1), c.stored);
        EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"runtime"_s}));
    }
    EXPECT_EQ(panel->feeText(), u"0.00"_s);
    struct Target {
        QString text;
        qint64 stored;
    };
    // Only whole numbers are accepted: 12.5 gives 3500, not 12. With 6000 stored first, the empty
    // text has to write the fallback over it.
    for (const Target& c : {Target{u"6000"_s, 6000}, Target{u""_s, 3500}, Target{u"12.5"_s, 3500},
                            Target{u"x"_s, 3500}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_TRUE(stamps([&] { panel->setTargetText(c.text); }));
        EXPECT_EQ(RvSpUtil::getInt(u"sp_key_of_chapter_target_qty"_s, -1), c.stored);
        EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"runtime"_s}));
    }
}

TEST_F(FormatSettingViewStateTest, BlankLinesChoiceIsHeldAndStoredWithoutStampOrEditor)
{
    const std::pair<qint64, QString> texts[] = {
        {-1, u"段落间不处理空行"_s}, {0, u"段落间无空行"_s},    {1, u"段落间空 1 行"_s},
        {2, u"段落间空 2 行"_s},     {3, u"段落间空 3 行"_s}, {4, u"段落间空 4 行"_s},
    };
    // The order is checked too, with -1, which leaves blank lines as they are, ahead of 0, which
    // means none.
    EXPECT_EQ(FormatSettingViewState::blankLineChoices(), (QList<qint64>{-1, 0, 1, 2, 3, 4}));
    for (const auto& [lines, text] : texts)
        EXPECT_EQ(FormatSettingViewState::blankLinesText(lines), text);
    EXPECT_EQ(panel->formatLines(), 0);
    EXPECT_FALSE(stamps([&] { panel->setFormatLines(-1); }));
    // The choice lives in two places, app.settings and the store, and both must change together.
    EXPECT_EQ(app.settings.formatLines(), -1);
    // The fallback is 9 because -1 is a real choice here and could not reveal a missing key.
    EXPECT_EQ(RvSpUtil::getInt(u"format_lines"_s, 9), -1);
    EXPECT_EQ(log, QStringList{u"rebuild"_s});
}

TEST_F(FormatSettingViewStateTest, WithNoEditorEveryControlStillStores)
{
    // Cleared after the panel was built with an editor in place, so the panel must look at
    // app.settingsEditor on each call and not keep the pointer it saw at first.
    app.settingsEditor = nullptr;
    // Each slider goes to its minimum, which gives the numbers checked below: 12 and 10 for the
    // font sizes, and 30 and 10 percent stored as 0.3 and 0.1.
    for (const FormatSettingViewState::SliderSetting& s : FormatSettingViewState::sliders())
        panel->setSlider(s.id, s.min);
    // Each flag is inverted from its current value. Justify, centre and indent can change one
    // another during this loop, so the checks below use two flags outside that group, one that
    // starts off and one that starts on.
    for (const FormatSettingViewState::FlagSetting& f : FormatSettingViewState::flags())
        panel->setFlag(f.id, !f.get());
    panel->setGapLineType(0);
    panel->toggleAttentionLine();
    panel->setTalkColor(QColor(Qt::red));
    panel->setFeeText(u"1.5"_s);
    panel->setTargetText(u"77"_s);
    panel->setFormatLines(3);

    EXPECT_DOUBLE_EQ(WriteSpUtil::getFontSizeEdit(), 12);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getEditorWidthPercent(), 0.3);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getGapLineOpacity(), 0.1);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getFontSizeInfo(), 10);
    EXPECT_TRUE(WriteSpUtil::isShowBookQty());
    EXPECT_FALSE(WriteSpUtil::getGridLineEnable());
    EXPECT_EQ(WriteSpUtil::getGapLineType(), 0);
    EXPECT_TRUE(WriteSpUtil::getAttentionLine());
    // Qt::red is opaque, so its alpha is written as FF in front of FF0000.
    EXPECT_EQ(WriteSpUtil::getHighlightTalkColor(), u"#FFFF0000"_s);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getFeePrice(), 1.5);
    EXPECT_EQ(WriteSpUtil::getChapterTargetQty(), 77);
    EXPECT_EQ(RvSpUtil::getInt(u"format_lines"_s), 3);
    // The log was never cleared in this test, so it covers every control above. Rebuild entries
    // are expected in it; these two editor calls are not.
    EXPECT_FALSE(log.contains(u"initFormat"_s));
    EXPECT_FALSE(log.contains(u"runtime"_s));
}

} // namespace
