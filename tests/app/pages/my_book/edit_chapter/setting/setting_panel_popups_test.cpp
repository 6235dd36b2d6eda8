// The settings panels' pop-ups on a window with an overlay host: the blank-lines and typing-sound
// drop-downs, the dialogue colour picker, and the fee and target dialogs with what a person may
// type into them (letters the field refuses, an emptied field, a fee with decimals).
#include "app/pages/my_book/edit_chapter/setting/format_setting_view.h"
#include "app/pages/my_book/edit_chapter/setting/other_setting_view.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"
#include "app/utils/audio_player_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/color_input.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/fake_sound_player.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

namespace {

using namespace Qt::StringLiterals;

// Opens the pop-ups of the format and other panels inside an overlay host and follows each choice
// from the click to the stored preference, the held setting, the label and the editor's log. A
// test calls show() to build a panel on the host's page, opens a list or dialog from it, and then
// uses choose() or typeIntoDialog() and confirmDialog() to finish. The helpers wait for the
// overlay to be empty before they return, so the next pop-up starts from a closed state. The
// repeated-click guard is shared by all clicks, which is why the helpers reset it before each tap.
class SettingPanelPopupsTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.soundPlayers = sounds.factory();
        app.settingsEditor = &editor;
    }
    void TearDown() override
    {
        // The panel is a child of the host's page, so it is deleted before the base class takes
        // the host down. Deleting the null pointer of a test that never called show() does
        // nothing.
        delete panel;
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }

    // A panel over the host's page, tall enough to show all of it.
    template <class Panel, class... Args>
    Panel* show(Args&&... args)
    {
        // Extra arguments go between the fixed ones and the parent: OtherSettingView gets its
        // number there, FormatSettingView gets none.
        auto* made = new Panel(app, QColor(0xFF4CAF50), std::nullopt, std::forward<Args>(args)..., page);
        made->setGeometry(0, 0, 320, 800);
        made->show();
        // Delivers the pending layout requests at once, so child positions are final before a test
        // maps a click to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        panel = made;
        // Drops whatever the panel's construction logged; from here `log` holds what the test
        // itself caused.
        log.clear();
        return made;
    }

    // Scrolls the panel to the widget and clicks its middle as a person would, far enough from the
    // last click for the repeated-click guard.
    void clickOnScreen(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        if (auto* area = panel->findChild<QScrollArea*>())
            area->ensureWidgetVisible(w, 0, 40);
        // The scroll has to take effect first, because the click point is mapped to the host from
        // the widget's position after scrolling.
        QCoreApplication::processEvents();
        RvMultiClickUtil::reset();
        clickAt(w->mapTo(host.get(), w->rect().center()));
    }

    // The texts of the open drop-down list, once it has opened.
    QStringList openList()
    {
        // Returns an empty list when no menu is open, so callers that do not compare the texts
        // assert that it is not empty.
        auto* card = top<RvPopupMenuCard>();
        if (!card)
            return {};
        // Waits for the opening animation to finish. EXPECT is used because ASSERT cannot stand in
        // a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return card->isVisible() && card->progress() >= 1.0; }));
        QStringList texts;
        for (RvPopupMenuItem* item : card->entries())
            texts << item->value().value<RvDropMenuData>().text;
        return texts;
    }
    void choose(const QString& text)
    {
        auto* card = top<RvPopupMenuCard>();
        ASSERT_NE(card, nullptr);
        for (RvPopupMenuItem* item : card->entries())
            if (item->value().value<RvDropMenuData>().text == text) {
                RvMultiClickUtil::reset();
                tap(item);
                // An empty overlay means the list is gone, not that the choice has been applied,
                // so callers wait for the setting separately.
                ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
                return;
            }
        // Reached when no entry matched, since a match returns from inside the loop.
        FAIL() << "no entry " << text.toStdString();
    }

    // Types into the open input dialog's field as a person would, after emptying it.
    RvInputDialog* typeIntoDialog(const QString& typed)
    {
        auto* dialog = top<RvInputDialog>();
        // Records the failure and then returns null by hand; confirmDialog() in turn stops on a
        // null dialog.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        QLineEdit* edit = dialog->field()->lineEdit();
        edit->selectAll();
        // The Backspace is what empties the field when `typed` is empty: without it the selected
        // old text would stay.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        return dialog;
    }
    void confirmDialog(RvInputDialog* dialog)
    {
        ASSERT_NE(dialog, nullptr);
        RvMultiClickUtil::reset();
        tap(dialog->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }

    QTemporaryDir prefs;
    FakeSoundPlayers sounds;
    AppContext app;
    QStringList log;
    RecordingSettingsEditor editor{log};
    QWidget* panel = nullptr;
};

TEST_F(SettingPanelPopupsTest, TheBlankLinesListOffersEveryChoiceAndStoresThePickedOne)
{
    auto* view = show<FormatSettingView>();
    QWidget* box = view->blankLinesLabel();
    clickOnScreen(box);
    // Compares the whole list, so a missing, added or reordered entry fails.
    EXPECT_EQ(openList(), (QStringList{u"段落间不处理空行"_s, u"段落间无空行"_s, u"段落间空 1 行"_s, u"段落间空 2 行"_s,
                                      u"段落间空 3 行"_s, u"段落间空 4 行"_s}));
    saveScreenshot(host.get(), u"format_blank_lines_menu"_s);
    choose(u"段落间不处理空行"_s);
    // The choice arrives once the list has closed.
    ASSERT_TRUE(waitUntil([&] { return app.settings.formatLines() == -1; }));
    // The default 0 differs from the expected -1, so an unwritten key is noticed. -1 leaves blank
    // lines alone, whereas a count such as 2 asks for that many.
    EXPECT_EQ(RvSpUtil::getInt(u"format_lines"_s, 0), -1);
    EXPECT_EQ(app.settings.formatLines(), -1) << "the held copy that the Enter key reads";
    EXPECT_EQ(view->blankLinesLabel()->text(), u"段落间不处理空行"_s);

    clickOnScreen(box);
    ASSERT_FALSE(openList().isEmpty());
    choose(u"段落间空 2 行"_s);
    ASSERT_TRUE(waitUntil([&] { return app.settings.formatLines() == 2; }));
    EXPECT_EQ(view->blankLinesLabel()->text(), u"段落间空 2 行"_s);
    // Covers both choices above, as the log was last cleared in show().
    EXPECT_TRUE(log.isEmpty()) << "the editor is not called: " << log.join(u',').toStdString();

    // Closing the list without a choice changes nothing.
    clickOnScreen(box);
    ASSERT_FALSE(openList().isEmpty());
    overlay->popTop();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // A choice arrives after the list has closed, so a wrong one would need this moment to show
    // up.
    QTest::qWait(100);
    EXPECT_EQ(app.settings.formatLines(), 2);
}

TEST_F(SettingPanelPopupsTest, TheTypingSoundListNamesEveryPackAndPreviewsThePickedOne)
{
    auto* view = show<OtherSettingView>(qint64(7));
    QStringList names;
    for (const AudioData& pack : AudioPlayerUtil::soundNames())
        names << pack.name;
    // The test picks the entry at index 1, so it needs two packs.
    ASSERT_GE(names.size(), 2);
    clickOnScreen(view->soundLabel());
    EXPECT_EQ(openList(), names);
    const AudioData second = AudioPlayerUtil::soundNames().at(1);
    choose(second.name);
    ASSERT_TRUE(waitUntil([&] { return app.settings.keyboardVoiceId() == second.id; }));
    EXPECT_EQ(RvSpUtil::getString(AppSettings::kKeyboardVoiceName), second.name);
    // Removes the ellipsis and checks that the rest begins the full name: a label of 打字… would
    // match 打字机.
    EXPECT_TRUE(second.name.startsWith(view->soundLabel()->text().remove(u'…'))) << "shown, shortened to fit";
    EXPECT_EQ(sounds.files(), QStringList{AudioPlayerUtil::kAssetFolder + second.id + u"/1.wav"_s})
        << "the picked pack is heard once";
}

TEST_F(SettingPanelPopupsTest, TheDialogueColourIsPickedAndStoredAsEightHexDigits)
{
    auto* view = show<FormatSettingView>();
    QWidget* chip = view->findChild<QWidget*>(u"talkChip"_s);
    ASSERT_NE(chip, nullptr);

    // Closed without confirming: nothing stored.
    clickOnScreen(chip);
    ASSERT_NE(top<ColorPickerPanel>(), nullptr);
    overlay->popTop();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // Asks for the key itself, because a default colour read back would look the same as a stored
    // one.
    EXPECT_FALSE(RvGlobal::preferences()->contains(u"talk_color"_s));

    clickOnScreen(chip);
    auto* picker = top<ColorPickerPanel>();
    ASSERT_NE(picker, nullptr);
    QLineEdit* code = picker->codeField()->field()->lineEdit();
    code->selectAll();
    // The digits are alpha first: 80 is the alpha, then 33, 66 and 99 for red, green and blue. The
    // check below uses fromRgba, which keeps the alpha that QColor's plain QRgb constructor would
    // drop.
    QTest::keyClicks(code, u"#80336699"_s);
    saveScreenshot(host.get(), u"format_talk_colour"_s);
    RvMultiClickUtil::reset();
    tap(picker->confirmButton()->inkWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(RvSpUtil::getString(u"talk_color"_s), u"#80336699"_s);
    EXPECT_EQ(view->state().talkColor(), QColor::fromRgba(0x80336699));
    // A single entry for both openings: closing the picker without confirming did not call the
    // editor.
    EXPECT_EQ(log, QStringList{u"biaoJi"_s});
}

TEST_F(SettingPanelPopupsTest, TheFeeDialogTakesDecimalsRefusesLettersAndAnEmptyFieldStoresTwenty)
{
    auto* view = show<FormatSettingView>();
    // The cases run in order on one panel, so each dialog opens with the fee the case before it
    // stored, such as 35.50 before the letters are typed.
    const struct {
        const char* name;
        QString typed;
        QString shown;   // what the field holds after typing
        double stored;
        QString line;
    } cases[] = {
        {"decimals", u"35.5"_s, u"35.5"_s, 35.5, u"千字稿费：¥35.50"_s},
        {"letters are refused", u"a1b2"_s, u"12"_s, 12, u"千字稿费：¥12.00"_s},
        {"an emptied field", u""_s, u""_s, 20, u"千字稿费：¥20.00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        view->editFee();
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        // The fee is shown with two decimals, so a stored 12 opens as 12.00.
        EXPECT_EQ(dialog->field()->controller()->text(), QString::number(WriteSpUtil::getFeePrice(), 'f', 2))
            << "pre-filled with the fee";
        typeIntoDialog(c.typed);
        EXPECT_EQ(dialog->field()->lineEdit()->text(), c.shown);
        confirmDialog(dialog);
        EXPECT_DOUBLE_EQ(WriteSpUtil::getFeePrice(), c.stored);
        EXPECT_EQ(view->feeLabel()->text(), c.line);
        // Cleared at the top of each case, so this means exactly one call for each confirmed fee.
        EXPECT_EQ(log, QStringList{u"runtime"_s});
    }

    // Cancel keeps the fee.
    view->editFee();
    typeIntoDialog(u"99"_s);
    RvMultiClickUtil::reset();
    tap(top<RvInputDialog>()->cancelWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // 20 is what the emptied field stored in the last case; the typed 99 is gone.
    EXPECT_DOUBLE_EQ(WriteSpUtil::getFeePrice(), 20);
}

TEST_F(SettingPanelPopupsTest, TheTargetDialogTakesWholeNumbersAndAnEmptyFieldStoresTheFirstRunTarget)
{
    auto* view = show<FormatSettingView>();
    // Both rows caption their button 修改, so they are told apart by position: the fee comes first
    // and the target is at index 1. A new button with that caption changes the count and fails the
    // assertion below.
    QList<RvOutlineButton*> edits;
    for (auto* button : view->findChildren<RvOutlineButton*>())
        if (button->label() && button->label()->text() == u"修改"_s)
            edits << button;
    ASSERT_EQ(edits.size(), 2) << "the fee and the target rows";

    const struct {
        const char* name;
        QString typed;
        QString shown;
        qint64 stored;
    } cases[] = {
        {"a whole number", u"4000"_s, u"4000"_s, 4000},
        {"letters and a point are refused", u"5x0.0"_s, u"500"_s, 500},
        {"an emptied field", u""_s, u""_s, 3500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickOnScreen(edits[1]->inkWell());
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->controller()->text(), QString::number(WriteSpUtil::getChapterTargetQty()));
        typeIntoDialog(c.typed);
        EXPECT_EQ(dialog->field()->lineEdit()->text(), c.shown);
        confirmDialog(dialog);
        EXPECT_EQ(WriteSpUtil::getChapterTargetQty(), c.stored);
        EXPECT_EQ(view->targetLabel()->text(), u"章节目标字数："_s + QString::number(c.stored));
    }
    saveScreenshot(host.get(), u"format_target_row"_s);
}

} // namespace
