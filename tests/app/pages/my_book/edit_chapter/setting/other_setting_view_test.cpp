// The other panel: the auto-chapter size (49 and an emptied field store 50, the field keeps its
// text), the held settings changed through AppSettings, the count type with the editor's recount,
// the volume row shown only with typing sounds on, the own-phrase-list flag with and without an
// editor, the sound preview, and a picture of the panel at a side bar's width.
#include "app/pages/my_book/edit_chapter/setting/other_setting_view.h"

#include "app/config/app_context.h"
#include "app/my_app.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"
#include "app/utils/audio_player_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/cut_off_texts.h"
#include "support/fake_sound_player.h"
#include "support/scoped_application_face.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Drives a real OtherSettingView against a temporary preference folder and compares what a click
// or a keystroke leaves in three places: the values held in `app`, the stored preferences, and the
// calls written to `log`. SetUp puts the fake sound players and the recording editor into `app`,
// and show() then builds the view from it, so whatever a test wants the panel to start with has to
// be set before show(). Tests that need a panel without an editor clear `app.settingsEditor`, and
// the view must go before RvGlobal is reset.
class OtherSettingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.soundPlayers = sounds.factory();
        app.settingsEditor = &editor;
    }
    void TearDown() override
    {
        view.reset();
        RvGlobal::reset();
    }
    void show()
    {
        view = std::make_unique<OtherSettingView>(app, QColor(0xFF4CAF50), std::nullopt, 7);
        view->resize(320, 1200);
        view->show();
        // A failed ASSERT here leaves show() alone; the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Rows are found by their caption, so rewording a caption in the panel means changing it here
    // too.
    VnCheckBox* box(const char16_t* text) const { return view->checkBox(QString::fromUtf16(text)); }

    QTemporaryDir prefs;
    FakeSoundPlayers sounds;
    AppContext app;
    QStringList log;
    // Binds to `log`, which therefore has to be declared above it.
    RecordingSettingsEditor editor{log};
    // Declared last so that it is destroyed first, ahead of the `app`, editor and sounds it was
    // built with.
    std::unique_ptr<OtherSettingView> view;
};

TEST_F(OtherSettingViewTest, AutoChapterSizeIsAtLeastFiftyAndTheFieldKeepsItsText)
{
    struct Case {
        QString text;
        qint64 stored;
    };
    // 50 is the boundary: 49, 20 and an empty text are raised to it, 50 itself and the larger
    // numbers pass through unchanged.
    for (const Case& c : {Case{u"49"_s, 50}, Case{u""_s, 50}, Case{u"50"_s, 50}, Case{u"20"_s, 50},
                          Case{u"99999"_s, 99999}, Case{u"4000"_s, 4000}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OtherSettingViewState::autoChapterQtyOf(c.text), c.stored);
    }

    show();
    RvTextFiled* field = view->autoChapterField();
    EXPECT_EQ(field->lineEdit()->text(), u"3500"_s);
    // 5 is a marker no real clock would give; finding it again below proves that this setting does
    // not touch the update time.
    ASSERT_TRUE(WriteSpUtil::setSettingUpdateTime(5).ok());
    // Selecting first makes the typed digits replace 3500 instead of being added to it.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), u"49"_s);
    EXPECT_EQ(WriteSpUtil::getAutoChapterQty(), 3500); // not before the pause
    // Outlasts the field's pause. The keys 4 and 9 then lead to one editor call with 50, not one
    // call per key.
    QTest::qWait(700);
    EXPECT_EQ(WriteSpUtil::getAutoChapterQty(), 50);
    EXPECT_EQ(field->lineEdit()->text(), u"49"_s);
    EXPECT_EQ(log, QStringList{u"autoChapter 50"_s});
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 5);

    // An emptied field stays blank on screen while the stored size is 50.
    field->lineEdit()->clear();
    QTest::qWait(700);
    EXPECT_EQ(WriteSpUtil::getAutoChapterQty(), 50);
    EXPECT_EQ(field->lineEdit()->text(), QString());

    // Letters cannot be typed.
    QTest::keyClicks(field->lineEdit(), u"a1b2"_s);
    EXPECT_EQ(field->lineEdit()->text(), u"12"_s);
}

TEST_F(OtherSettingViewTest, HeldSettingsChangeThroughAppSettingsAndTheCopyCountCopy)
{
    show();
    struct Case {
        const char16_t* label;
        // Reads the live value from `app` at each call, so the same function serves before and
        // after the click.
        std::function<bool()> held;
    };
    // Each function must give false at first and true after one click. Pair completion starts
    // switched on, hence its negation; the copy count is an optional, and unset reads as off.
    const Case cases[] = {
        {u"朗读刚输入的内容", [&] { return app.settings.ttsEnable(); }},
        {u"输入成对标点自动补全", [&] { return !app.settings.autoFillDoubleChar(); }},
        {u"输入中文冒号自动带出双引号", [&] { return app.settings.maoAutoQuote(); }},
        {u"码字礼花特效(空格或回车)", [&] { return app.settings.liHuaEnable(); }},
        {u"码字音效", [&] { return app.settings.keyboardVoiceEnable(); }},
        {u"启用自动分章", [&] { return app.settings.enableAutoChapter(); }},
        {u"剪切或粘贴内容是否计入字数日统计", [&] { return app.typing.copyCountEnable.value_or(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.label).toStdString());
        VnCheckBox* b = box(c.label);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(c.held());
        click(b);
        EXPECT_TRUE(c.held());
    }
    // The stored side of the same clicks. Each default passed is the opposite of the expected
    // value, so a key that was never written fails the check.
    EXPECT_TRUE(RvSpUtil::getBool(u"li_hua_enable"_s, false));
    EXPECT_TRUE(RvSpUtil::getBool(u"keyboard_voice_enable"_s, false));
    EXPECT_TRUE(RvSpUtil::getBool(u"enable_auto_chapter"_s, false));
    EXPECT_FALSE(RvSpUtil::getBool(u"sp_key_of_auto_fill_double_char"_s, true));
    EXPECT_TRUE(WriteSpUtil::getCopyCountEnable());
}

TEST_F(OtherSettingViewTest, CountTypeStoresOneOrZeroAndTheEditorRecounts)
{
    show();
    VnCheckBox* punct = box(u"标点符号是否计入字数统计");
    EXPECT_TRUE(punct->isChecked());
    ASSERT_TRUE(WriteSpUtil::setSettingUpdateTime(5).ok());
    // Fixes the clock at 9,000,000 ms, which the update time stores in seconds as 9000, replacing
    // the marker 5.
    ToolsClock::Override clock([] { return qint64(9'000'000); });
    click(punct);
    EXPECT_EQ(WriteSpUtil::getTextCountShowType(), 0);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 9000);
    EXPECT_EQ(log, QStringList{u"initOther"_s});
    click(punct);
    EXPECT_EQ(WriteSpUtil::getTextCountShowType(), 1);

    log.clear();
    click(box(u"隐藏保存状态指示器"));
    EXPECT_TRUE(WriteSpUtil::isHideSaveIndicator());
    EXPECT_EQ(log, QStringList{u"indicator"_s});

    // The box stands at 1 after two clicks, so this third one must store 0 even with no editor to
    // tell.
    app.settingsEditor = nullptr;
    click(punct);
    EXPECT_EQ(WriteSpUtil::getTextCountShowType(), 0);
}

TEST_F(OtherSettingViewTest, VolumeRowFollowsTypingSoundsAndTheSliderPreviewsOnRelease)
{
    // Set before show(), so the bar has to start from the held 40.
    ASSERT_TRUE(app.settings.setKeyboardVoiceVolume(40).ok());
    show();
    EXPECT_FALSE(view->volumeRow()->isVisible());
    click(box(u"码字音效"));
    EXPECT_TRUE(view->volumeRow()->isVisible());
    EXPECT_EQ(view->volumeBar()->number()->text(), u"40"_s);

    // Goes straight to the state, past the drop-down list; this is the first preview in `sounds`.
    view->state().chooseSound(u"daziji"_s, u"打字机"_s);
    EXPECT_EQ(RvSpUtil::getString(u"keyboard_voice_id"_s), u"daziji"_s);
    EXPECT_EQ(RvSpUtil::getString(u"keyboard_voice_name"_s), u"打字机"_s);
    EXPECT_EQ(sounds.files().value(0), AudioPlayerUtil::kAssetFolder + u"daziji/1.wav"_s);
    // Compares two characters of the three, since the label may shorten the name to fit.
    EXPECT_TRUE(view->soundLabel()->text().startsWith(u"打字"_s));

    Slider* track = view->volumeBar()->slider();
    const int y = track->height() / 2;
    // Drags from the middle to the last pixel, which is 100. During the move the held volume
    // follows but the preview count stays at 1; the release stores 100 and plays the second
    // preview.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() / 2, y));
    QTest::mouseMove(track, QPoint(track->width() - 1, y));
    EXPECT_EQ(app.settings.keyboardVoiceVolume(), 100);
    EXPECT_EQ(sounds.files().size(), 1);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() - 1, y));
    EXPECT_EQ(RvSpUtil::getInt(u"keyboard_voice_volume"_s), 100);
    EXPECT_EQ(sounds.files().size(), 2);

    click(box(u"码字音效"));
    EXPECT_FALSE(view->volumeRow()->isVisible());
}

TEST_F(OtherSettingViewTest, OwnPhraseListGoesThroughTheEditorOrOnlyTicksTheBox)
{
    // Set before show(), because the box takes its first tick from the editor.
    editor.wordBookEnable = true;
    show();
    VnCheckBox* own = box(u"启用独立快捷短语(当前作品)");
    EXPECT_TRUE(own->isChecked());
    click(own);
    EXPECT_FALSE(own->isChecked());
    EXPECT_EQ(log, QStringList{u"wordBook off"_s});

    // The old view goes before the editor pointer is cleared, and a new one is built without an
    // editor.
    view.reset();
    app.settingsEditor = nullptr;
    show();
    own = box(u"启用独立快捷短语(当前作品)");
    EXPECT_FALSE(own->isChecked());
    click(own);
    EXPECT_TRUE(own->isChecked());
    // Still the one entry from the first half: the second click changed the box and called
    // nothing.
    EXPECT_EQ(log, QStringList{u"wordBook off"_s});
}

TEST_F(OtherSettingViewTest, WatermarkAndClipboard)
{
    show();
    EXPECT_EQ(view->waterTextLabel()->text(), u"来自Pennova的分享"_s);
    // An empty watermark is a valid choice and must not fall back to the default text.
    view->state().setWaterText(QString());
    EXPECT_EQ(view->waterTextLabel()->text(), QString());
    EXPECT_EQ(WriteSpUtil::getExportWaterText(), QString());
    click(box(u"导出长图是否添加水印"));
    EXPECT_TRUE(WriteSpUtil::getExportWaterEnable());
    VnCheckBox* clipboard = box(u"适配【Win+R】剪贴板");
    EXPECT_EQ(clipboard->toolTip(), u"可能与部分划词工具冲突，导致选中文字自动粘贴"_s);
    click(clipboard);
    EXPECT_TRUE(RvSpUtil::getBool(u"need_fix_clipboard"_s, false));
}

// In the program's face at the right side bar's default width and wider, the auto-chapter line shows
// whole: its last words wrap in the row instead of running out of sight in a row scrolled sideways.
TEST_F(OtherSettingViewTest, TheAutoChapterLineShowsWholeAtTheSideBarsWidths)
{
    ScopedApplicationFace face(MyApp::kDefaultFontFamily);
    show();
    for (const int width : {270, 320, 400}) {
        SCOPED_TRACE(width);
        view->resize(width, 1400);
        // Lets the layout settle at the new width before the texts are measured.
        QCoreApplication::processEvents();
        QStringList cut;
        // Keeps just the entries with words from the auto-chapter line, so other shortened texts
        // do not fail this test.
        for (const QString& entry : cutOffTexts(view.get()))
            if (entry.contains(u"超过"_s) || entry.contains(u"回车自动分章"_s))
                cut << entry;
        EXPECT_EQ(cut, QStringList());
    }
}

} // namespace
