// The theme panel's logic without a window, by day and by night: the three sources of the
// background that exclude each other within one mode and leave the other mode alone, the resets,
// the ratio keys of an online picture, the opacity, the saved swatches with their marks, the
// author's own picture, what is read when the panel is made, the order "store, rebuild, tell the
// editor", and the server's pictures delivered from a loopback server.
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view_state.h"

#include "../../../../network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"
#include "app/pages/my_book/edit_chapter/setting/theme_setting_online_pics.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/scoped_env.h"

#include <QImage>
#include <QObject>
#include <optional>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Kind = ThemeSettingViewState::Kind;

// The two ratios differ, so storing left and right the wrong way round would show up.
const OnlineBgPic kOnline{0.25, 0.15625, u"https://h.test/night-sky.jpg"_s};

// Spells out the stored key for a mode: "sp_key_of_write_bg_pic" becomes
// "sp_key_of_write_bg_pic_night" or "sp_key_of_write_bg_pic_day". The tests therefore check the
// names in the store without asking the code under test for them.
QString dayNight(const char* stem, bool night)
{
    return QString::fromLatin1(stem) + (night ? u"_night"_s : u"_day"_s);
}

// Runs the panel's state against a real store, a test database and the loopback server. Two
// callbacks and a recording editor write into the one `log`, which is how the tests see the order
// of rebuilding and telling the editor.
class ThemeSettingViewStateTest : public ServerFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // The base comes first because the settings written below need the store it prepares. The
        // temporary folder and the save path then follow, so that files made by a test land inside
        // `temp`.
        ServerFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(temp.isValid());
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        ASSERT_TRUE(WriteSpUtil::setSavePath(temp.path() + u"/store"_s).ok());
        app.settingsEditor = &editor;
        app.onlineBgPics = &theme_setting_view::getOnlineBgPic;
    }
    void TearDown() override
    {
        // The panel goes first, while the context it was given and the environment are still in
        // place; the base is taken down last.
        panel.reset();
        tmpDir.reset();
        ServerFixtureOn<DaoTest>::TearDown();
    }

    // The panel as made now, in the mode of `night`.
    ThemeSettingViewState& make()
    {
        // Replaces the panel in place, so a reference from an earlier make() must not be relied on
        // to mean the older panel. The mode is asked through the callback, so it follows the
        // fixture's `night`.
        panel.emplace(app, [this] { log.append(u"rebuild"_s); }, [this] { return night; });
        // Whatever making the panel logged is dropped, so each test's log starts with its own
        // first change.
        log.clear();
        return *panel;
    }

    // Every theme key of one mode, as stored (absent: none).
    struct Mode {
        // An optional keeps "no such key" apart from a stored 0 or an empty text, which is what
        // exclusion between the sources is about. Colours need 64 bits because an opaque one such
        // as 0xFFC5E2F9 exceeds a signed 32-bit integer.
        std::optional<qint64> text, hint, bg;
        std::optional<QString> pic, online;
        bool operator==(const Mode&) const = default;
    };
    static Mode stored(bool mode)
    {
        // The key is looked up first, since getInt would return its default for an absent key and
        // hide the difference.
        auto integer = [](const QString& key) {
            return RvSpUtil::contains(key) ? std::optional<qint64>(RvSpUtil::getInt(key, 0)) : std::nullopt;
        };
        auto text = [](const QString& key) {
            return RvSpUtil::contains(key) ? std::optional<QString>(RvSpUtil::getString(key)) : std::nullopt;
        };
        // Positional, so the order has to follow the declarations in Mode: text, hint, background,
        // picture, online picture.
        return {integer(dayNight("sp_key_of_write_text_color", mode)),
                integer(dayNight("sp_key_of_write_text_hint_color", mode)),
                integer(dayNight("sp_key_of_write_bg_color", mode)), text(dayNight("sp_key_of_write_bg_pic", mode)),
                text(dayNight("sp_key_of_write_bg_pic_online", mode))};
    }

    // Fills the other mode with a value of every kind, to see that a change leaves them.
    void fillOtherMode()
    {
        // Writes through WriteSpUtil and not through the panel, which acts on the current mode.
        // Set `night` before calling this, because the target is `!night`.
        ASSERT_TRUE(WriteSpUtil::setTextColor(0xFF123456, !night).ok());
        ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF654321, !night).ok());
        ASSERT_TRUE(WriteSpUtil::setBgPic(u"05.webp"_s, !night).ok());
        ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(u"https://h.test/other.jpg"_s, !night).ok());
    }

    // Members are destroyed in reverse order, so the folder outlives what is declared after it.
    // `editor` is bound to `log` and `useFeedback` to `feedback`, so each must stay below the
    // object it refers to.
    QTemporaryDir temp;
    std::optional<ScopedEnv> tmpDir;
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
    AppContext app;
    QStringList log;
    RecordingSettingsEditor editor{log};
    bool night = false;
    std::optional<ThemeSettingViewState> panel;
};

// What a change that reaches the editor leaves in the log. Storing leaves no entry of its own; the
// tests check it by reading the keys afterwards.
const QStringList kStoredThenEditor{u"rebuild"_s, u"initTheme"_s};

TEST_F(ThemeSettingViewStateTest, TheThreeSourcesExcludeEachOtherInTheirModeOnly)
{
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "night" : "day");
        night = mode;
        fillOtherMode();
        // Taken after the fill and compared at the end of the round, once a picture, an online
        // picture and a colour have each been applied in the current mode.
        const Mode other = stored(!night);
        ThemeSettingViewState& state = make();

        state.setBgPic(u"03.webp"_s);
        EXPECT_EQ(log, kStoredThenEditor);
        EXPECT_EQ(stored(night).pic, u"03.webp"_s);
        // Exclusion removes the other keys instead of storing empty values, so std::nullopt is
        // expected here and not an empty text or 0.
        EXPECT_EQ(stored(night).bg, std::nullopt);
        EXPECT_EQ(stored(night).online, std::nullopt);
        EXPECT_TRUE(state.isPictureSelected(u"03.webp"_s));
        // While a picture is shown the panel reports no colour at all, not the mode's default, and
        // so no swatch can be marked.
        EXPECT_FALSE(state.bgColor());

        log.clear();
        state.setOnlineBgPic(kOnline);
        EXPECT_EQ(log, kStoredThenEditor);
        EXPECT_EQ(stored(night).online, kOnline.url);
        EXPECT_EQ(stored(night).pic, std::nullopt);
        EXPECT_EQ(stored(night).bg, std::nullopt);
        EXPECT_TRUE(state.isOnlinePicSelected(kOnline));
        EXPECT_FALSE(state.isPictureSelected(u"03.webp"_s));
        // The shares of an online picture go under keys of their own for each mode, beside its
        // address, because the address alone does not tell them.
        EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(ThemeSettingViewState::leftRatioKey(night), 0), 0.25);
        EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(ThemeSettingViewState::rightRatioKey(night), 0), 0.15625);

        log.clear();
        state.setBgColor(0xFFC5E2F9);
        EXPECT_EQ(log, kStoredThenEditor);
        EXPECT_EQ(stored(night).bg, qint64(0xFFC5E2F9));
        EXPECT_EQ(stored(night).pic, std::nullopt);
        EXPECT_EQ(stored(night).online, std::nullopt);
        EXPECT_TRUE(state.isPresetSelected(Kind::Background, 0xFFC5E2F9));
        EXPECT_FALSE(state.isOnlinePicSelected(kOnline));

        EXPECT_EQ(stored(!night), other) << "the other mode keeps its values";
    }
}

TEST_F(ThemeSettingViewStateTest, RatioKeysFollowTheMode)
{
    // These keys end in Light and Dark, unlike the _day and _night endings of the theme keys, so
    // dayNight() cannot build them.
    EXPECT_EQ(ThemeSettingViewState::leftRatioKey(false), u"leftOnlinePicRatioLight"_s);
    EXPECT_EQ(ThemeSettingViewState::rightRatioKey(false), u"rightOnlinePicRatioLight"_s);
    EXPECT_EQ(ThemeSettingViewState::leftRatioKey(true), u"leftOnlinePicRatioDark"_s);
    EXPECT_EQ(ThemeSettingViewState::rightRatioKey(true), u"rightOnlinePicRatioDark"_s);

    night = true;
    make().setOnlineBgPic(kOnline);
    // The store starts without either key, so finding one here would mean that a choice made by
    // night had written the day's ratios.
    EXPECT_FALSE(RvSpUtil::contains(u"leftOnlinePicRatioLight"_s));
    EXPECT_FALSE(RvSpUtil::contains(u"rightOnlinePicRatioLight"_s));
}

TEST_F(ThemeSettingViewStateTest, ThePictureResetRemovesOnlyThePicture)
{
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "night" : "day");
        night = mode;
        ThemeSettingViewState& state = make();

        // An online picture in use stays in use.
        state.setOnlineBgPic(kOnline);
        log.clear();
        state.resetBgPic();
        // There was no local picture to remove, yet the rebuild and the call to the editor still
        // happen.
        EXPECT_EQ(log, kStoredThenEditor);
        EXPECT_EQ(stored(night).online, kOnline.url);
        EXPECT_EQ(stored(night).pic, std::nullopt);
        EXPECT_TRUE(state.isOnlinePicSelected(kOnline));

        // After a picture replaced the colour no colour is left: the editor shows the mode's
        // default and no swatch is marked.
        state.setBgColor(0xFFFBDBDB);
        state.setBgPic(u"11.webp"_s);
        // The colour was dropped when the picture was set, and the reset does not bring it back.
        state.resetBgPic();
        EXPECT_EQ(stored(night).bg, std::nullopt);
        EXPECT_EQ(stored(night).pic, std::nullopt);
        EXPECT_FALSE(state.bgColor());
        for (QRgb preset : ThemeSettingViewState::presets(Kind::Background))
            EXPECT_FALSE(state.isPresetSelected(Kind::Background, preset));
        // With no key stored, the getter itself supplies the default of the mode: black by night,
        // white by day.
        EXPECT_EQ(WriteSpUtil::getBgColor(night), night ? 0xFF000000u : 0xFFFFFFFFu);
    }
}

TEST_F(ThemeSettingViewStateTest, ColourResetsStoreBlackTextAndAWhiteBackgroundInBothModes)
{
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "night" : "day");
        night = mode;
        ThemeSettingViewState& state = make();
        // Applied before the resets so that there is something to undo: resetting the colour
        // counts as choosing one and therefore removes the picture.
        state.setBgPic(u"02.webp"_s);
        state.setTextColor(0xFF2196F3);
        log.clear();

        state.resetBgColor();
        state.resetTextColor();
        // Each reset runs its own full round; two in a row are not merged into one rebuild.
        EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"initTheme"_s, u"rebuild"_s, u"initTheme"_s}));
        EXPECT_EQ(stored(night).bg, qint64(0xFFFFFFFF)) << "white, although the night default is black";
        EXPECT_EQ(stored(night).pic, std::nullopt);
        EXPECT_EQ(stored(night).text, qint64(0xFF000000));
        // 0x66 is 102, and 102/255 is 0.4; the colour part stays that of the text, here black.
        EXPECT_EQ(stored(night).hint, qint64(0x66000000)) << "the text colour at 40 % opacity";
        EXPECT_TRUE(state.isPresetSelected(Kind::Background, 0xFFFFFFFF));
        EXPECT_TRUE(state.isPresetSelected(Kind::Text, 0xFF000000));
    }
}

TEST_F(ThemeSettingViewStateTest, WhatStampsTheSettingsTime)
{
    constexpr qint64 kBefore = 1000;
    constexpr qint64 kNowMs = 1'700'000'000'000;
    ThemeSettingViewState& state = make();
    // The cases share one panel and run in order, so the picture reset finds the picture set just
    // before it.
    const struct {
        const char* name;
        std::function<void()> change;
        bool stamps;
    } cases[] = {
        {"text colour", [&] { state.setTextColor(0xFF5E35B1); }, true},
        {"background colour", [&] { state.setBgColor(0xFFD4CAE9); }, true},
        {"picture", [&] { state.setBgPic(u"04.webp"_s); }, true},
        {"picture reset", [&] { state.resetBgPic(); }, true},
        {"opacity", [&] { state.setBgPicAlpha(90); }, true},
        {"online picture over a stored colour and picture", [&] { state.setOnlineBgPic(kOnline); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back to an old value each round, so a stamp left by the previous case cannot pass
        // for a new one.
        ASSERT_TRUE(WriteSpUtil::setSettingUpdateTime(kBefore).ok());
        // The clock counts in microseconds and the setting in milliseconds, hence the factor of
        // 1000. The override lasts until the end of the round.
        ToolsClock::Override clock([] { return kNowMs * 1000; });
        c.change();
        EXPECT_EQ(WriteSpUtil::getSettingUpdateTime() == kNowMs, c.stamps);
    }
}

TEST_F(ThemeSettingViewStateTest, TheOpacityTellsTheEditorOnlyWhileAPictureIsShown)
{
    ThemeSettingViewState& state = make();
    state.setBgColor(0xFFBDE7FA);
    log.clear();
    state.setBgPicAlpha(120);
    // The value is stored and the panel redrawn, but with only a colour in use the editor has
    // nothing to change.
    EXPECT_EQ(log, QStringList{u"rebuild"_s});
    EXPECT_EQ(WriteSpUtil::getBgPicAlpha(), 120);

    // Both kinds of picture count as shown, the packaged one and the online one.
    for (const auto& show : {std::function<void()>([&] { state.setBgPic(u"01.webp"_s); }),
                             std::function<void()>([&] { state.setOnlineBgPic(kOnline); })}) {
        show();
        log.clear();
        state.setBgPicAlpha(30);
        EXPECT_EQ(log, kStoredThenEditor);
    }

    state.resetBgPicAlpha();
    EXPECT_EQ(state.picAlpha(), 255);
    EXPECT_EQ(WriteSpUtil::getBgPicAlpha(), 255);
    // A freshly made panel takes the value from the store, so this shows that the reset was saved
    // and not just held in memory.
    EXPECT_EQ(make().picAlpha(), 255);
}

TEST_F(ThemeSettingViewStateTest, WithNoEditorOpenEveryChangeIsStillStored)
{
    app.settingsEditor = nullptr;
    ThemeSettingViewState& state = make();
    state.setTextColor(0xFF009688);
    state.setBgPic(u"06.webp"_s);
    state.setBgPicAlpha(77);
    // Without an editor the initTheme step drops out, while the storing and the rebuild stay as
    // they are.
    EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"rebuild"_s, u"rebuild"_s}));
    EXPECT_EQ(stored(false).text, qint64(0xFF009688));
    EXPECT_EQ(stored(false).pic, u"06.webp"_s);
    EXPECT_EQ(WriteSpUtil::getBgPicAlpha(), 77);
}

TEST_F(ThemeSettingViewStateTest, WhatThePanelReadsWhenItIsMade)
{
    // An empty `pic` or `online` stands for none. `shownPic` is what the panel must report, and a
    // stored name with folders or dots in it must come out as no picture, with the default colour
    // shown instead.
    const struct {
        const char* name;
        QString pic;
        QString online;
        std::optional<QString> shownPic;
        bool colourShown;
    } cases[] = {
        {"nothing stored: the mode's default colour", {}, {}, std::nullopt, true},
        {"a packaged picture", u"08.webp"_s, {}, u"08.webp"_s, false},
        {"an online picture", {}, u"https://h.test/a.jpg"_s, std::nullopt, false},
        {"robustness: a path from another device", u"C:\\Users\\x\\bg.jpg"_s, {}, std::nullopt, true},
        {"robustness: a name leaving the folder", u"../../secret.jpg"_s, {}, std::nullopt, true},
        {"robustness: dots only", u".."_s, {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteSpUtil::setBgPic(c.pic, night).ok());
        ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(c.online, night).ok());
        // The colour key is removed each round, so any colour the panel shows is the default;
        // `night` is false here, which makes it white.
        ASSERT_TRUE(RvSpUtil::remove(dayNight("sp_key_of_write_bg_color", night)).ok());
        const ThemeSettingViewState& state = make();
        EXPECT_EQ(state.bgPic(), c.shownPic);
        EXPECT_EQ(state.bgColor().has_value(), c.colourShown);
        if (c.colourShown)
            EXPECT_TRUE(state.isPresetSelected(Kind::Background, 0xFFFFFFFF));
        EXPECT_EQ(state.textColor(), QColor::fromRgba(0xFF000000));
    }
}

TEST_F(ThemeSettingViewStateTest, SavedSwatchesAreAddedEditedAndDeletedWithTheirMarks)
{
    for (const Kind kind : {Kind::Text, Kind::Background}) {
        SCOPED_TRACE(kind == Kind::Text ? "text" : "background");
        ThemeSettingViewState& state = make();
        const int stampsBefore = ctx.editStamps;

        // The same colour twice gives two swatches, oldest first; adding applies nothing.
        ASSERT_TRUE(state.addCustomColor(kind, 0x80123ABC).ok());
        // Moves the fixture's clock on by 1000 microseconds, so that swatches added one after
        // another do not share a time and "oldest first" is well defined.
        ctx.micros += 1000;
        ASSERT_TRUE(state.addCustomColor(kind, 0x80123ABC).ok());
        ctx.micros += 1000;
        ASSERT_TRUE(state.addCustomColor(kind, 0xFF00FF00).ok());
        EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"rebuild"_s, u"rebuild"_s}));
        // Three additions give three edit stamps, the repeated colour included: it is not folded
        // into the existing swatch.
        EXPECT_EQ(ctx.editStamps, stampsBefore + 3);
        QList<ThemeSettingViewState::CustomColor> colors = state.customColors(kind);
        ASSERT_EQ(colors.size(), 3);
        EXPECT_EQ(colors[0].colorString, u"#80123ABC"_s);
        // The alpha byte comes first in both forms, so 0x80123ABC is half transparent and is kept
        // as a positive 64-bit number.
        EXPECT_EQ(colors[0].colorValue, qint64(0x80123ABC));
        EXPECT_EQ(colors[1].colorString, u"#80123ABC"_s);
        EXPECT_FALSE(state.isCustomSelected(kind, colors[0]));

        // Applied, both swatches of that colour are marked.
        state.apply(kind, colors[0].color().rgba());
        // A mark follows from the colour in use and not from which swatch was clicked, so two
        // swatches of the same colour light up together.
        EXPECT_TRUE(state.isCustomSelected(kind, colors[0]));
        EXPECT_TRUE(state.isCustomSelected(kind, colors[1]));
        EXPECT_FALSE(state.isCustomSelected(kind, colors[2]));

        // Editing the swatch in use applies its new colour; editing another leaves the colour.
        log.clear();
        // The swatch is passed as it was before the edit; the panel compares its old colour with
        // the one in use to decide whether the new colour is applied as well.
        ASSERT_TRUE(state.editCustomColor(kind, colors[0], 0xFF112233).ok());
        EXPECT_EQ(log, kStoredThenEditor);
        const QRgb current = kind == Kind::Text ? state.textColor().rgba() : state.bgColor()->rgba();
        EXPECT_EQ(current, 0xFF112233u);
        // The copies from before the edit are out of date, so the list is read again before it is
        // checked or passed on.
        colors = state.customColors(kind);
        EXPECT_EQ(colors[0].colorString, u"#FF112233"_s);
        EXPECT_EQ(colors[0].colorValue, qint64(0xFF112233));
        EXPECT_TRUE(state.isCustomSelected(kind, colors[0]));

        log.clear();
        ASSERT_TRUE(state.editCustomColor(kind, colors[2], 0xFF445566).ok());
        EXPECT_EQ(log, QStringList{u"rebuild"_s});
        EXPECT_EQ(kind == Kind::Text ? state.textColor().rgba() : state.bgColor()->rgba(), 0xFF112233u);

        // Deleting the swatch in use keeps the colour.
        const int stamps = ctx.editStamps;
        // A deletion touches the saved list and not the theme: the colour stays applied although
        // no saved swatch stands for it any longer.
        ASSERT_TRUE(state.deleteCustomColor(kind, state.customColors(kind)[0]).ok());
        EXPECT_EQ(ctx.editStamps, stamps + 1);
        EXPECT_EQ(state.customColors(kind).size(), 2);
        EXPECT_EQ(kind == Kind::Text ? state.textColor().rgba() : state.bgColor()->rgba(), 0xFF112233u);
        EXPECT_EQ(make().customColors(kind).size(), 2) << "read again from the store";
    }
}

TEST_F(ThemeSettingViewStateTest, ASavedColourWrittenAsASignedIntegerStillMarks)
{
    // The cast through qint32 turns 0xFFC6DAEA into -3745046. Its low 32 bits are unchanged, so
    // the mark has to compare those and not the 64-bit values.
    ASSERT_TRUE(BgColorDao::add(u"#FFC6DAEA"_s, qint64(qint32(0xFFC6DAEA))).ok());
    ThemeSettingViewState& state = make();
    state.setBgColor(0xFFC6DAEA);
    ASSERT_EQ(state.customColors(Kind::Background).size(), 1);
    EXPECT_TRUE(state.isCustomSelected(Kind::Background, state.customColors(Kind::Background)[0]));
}

TEST_F(ThemeSettingViewStateTest, AnOwnPictureIsCopiedAndApplied)
{
    const QString picked = temp.filePath(u"窗外.png"_s);
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picked));
    ThemeSettingViewState& state = make();
    // Puts an online picture in use first, so that the choice below also has to displace it.
    state.setOnlineBgPic(kOnline);
    log.clear();

    ASSERT_TRUE(state.chooseBgPic(picked).ok());
    EXPECT_EQ(log, kStoredThenEditor);
    // The file name alone is stored, not the path it was picked from; the copy in the cover folder
    // is what the name refers to.
    EXPECT_EQ(stored(false).pic, u"窗外.png"_s);
    EXPECT_EQ(stored(false).online, std::nullopt);
    EXPECT_TRUE(QFileInfo(Global::getCoverImagePath() + u"窗外.png"_s).isFile());

    // A file Qt cannot read stores nothing.
    const QString broken = temp.filePath(u"broken.jpg"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name ends in .jpg but the content is plain text, so a check of the extension would not
    // be enough.
    file.write("not a picture");
    file.close();
    log.clear();
    // A refusal is returned to the caller and leaves no trace: no rebuild, the earlier picture
    // still stored and no copy in the folder.
    const platform::Status refused = state.chooseBgPic(broken);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), u"无法读取该图片"_s);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(stored(false).pic, u"窗外.png"_s);
    EXPECT_FALSE(QFileInfo::exists(Global::getCoverImagePath() + u"broken.jpg"_s));
}

// Answers the dictionary request with one picture per address, in order.
QByteArray rows(const QStringList& urls)
{
    QByteArray body = R"({"code":"1","msg":"ok","data":[)";
    // The comma goes in front of each element but the first, so an empty list of addresses still
    // gives valid JSON. The elements differ in address alone; their shares are the same.
    for (int i = 0; i < urls.size(); ++i)
        body += (i ? "," : "") + QByteArray(R"({"dicNote":")") + urls[i].toUtf8()
                + R"(","dicNote2":"800:1920","dicNote3":"300:1920"})";
    return body + "]}";
}

TEST_F(ThemeSettingViewStateTest, OnlinePicturesArriveCachedThenFreshOnTheNextTurn)
{
    const QList<OnlineBgPic> cached{{0.1, 0.2, u"https://h.test/cached.jpg"_s}};
    ASSERT_TRUE(RvSpUtil::setString(theme_setting_view::kCacheOnlinePicData,
                                    QString::fromUtf8(OnlineBgPic::toJsonList(cached)))
                    .ok());
    // The delay keeps the server's answer back for 200 ms, so the cached list can be seen on its
    // own before the fresh one replaces it.
    fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s, FakeAnswer(200, rows({u"https://h.test/1.jpg"_s, u"https://h.test/2.jpg"_s})).withDelay(200));
    ThemeSettingViewState& state = make();
    QObject context;
    state.loadOnlinePics(&context);
    EXPECT_TRUE(state.onlinePics().isEmpty()) << "set after the next frame, not inside the panel's build";

    ASSERT_TRUE(waitFor([&] { return state.onlinePics() == cached; }));
    ASSERT_TRUE(waitFor([&] { return state.onlinePics().size() == 2; }));
    EXPECT_EQ(state.onlinePics()[1].url, u"https://h.test/2.jpg"_s);
    // One rebuild for each list that arrived. The editor is not told, since a list on offer does
    // not change the theme in use.
    EXPECT_EQ(log, (QStringList{u"rebuild"_s, u"rebuild"_s}));

    state.setOnlineBgPic(state.onlinePics()[1]);
    // Both pictures have the same shares, so the mark can tell them apart by nothing but the
    // address.
    EXPECT_TRUE(state.isOnlinePicSelected(state.onlinePics()[1]));
    EXPECT_FALSE(state.isOnlinePicSelected(state.onlinePics()[0]));
    EXPECT_NEAR(RvSpUtil::getDouble(u"leftOnlinePicRatioLight"_s, 0), 800.0 / 1920, 1e-9);
    EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(u"rightOnlinePicRatioLight"_s, 0), 0.15625);
}

TEST_F(ThemeSettingViewStateTest, NothingArrivesOnceThePanelIsGone)
{
    fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s, FakeAnswer(200, rows({u"https://h.test/1.jpg"_s})).withDelay(100));
    ThemeSettingViewState& state = make();
    // An object separate from the panel, so the receiver can be destroyed while the state stays
    // alive to be inspected afterwards.
    auto context = std::make_unique<QObject>();
    state.loadOnlinePics(context.get());
    // Dropped before the event loop has run, which covers a cached delivery as well as the
    // server's, held back by 100 ms.
    context.reset();
    // Waits until the request has reached the server; otherwise an idle client might just mean
    // that it had not been sent yet.
    ASSERT_TRUE(fake.waitForRequests(1));
    ASSERT_TRUE(waitFor([] { return network::Http::client().inFlight() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(state.onlinePics().isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
