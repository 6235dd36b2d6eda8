/*
 * Carries out the panel's changes in a fixed order: store first, then redraw, then whatever else
 * the setting needs, because the later steps read the stored values back. The outcome of a store
 * goes to panel_store::stored() and is not tested here, so the follow-up steps run in either case.
 * Only the phrase-list flag is held in this object. The editor pointer is fetched and checked at
 * each use, as the panel also works with no editor open.
 */
#include "app/pages/my_book/edit_chapter/setting/other_setting_view_state.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/setting/panel_store.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"


OtherSettingViewState::OtherSettingViewState(AppContext& app, std::function<void(const QString&)> preview,
                                             std::function<void()> rebuild)
    : _app(app), _preview(std::move(preview)), _rebuild(std::move(rebuild))
{
    // Reads the flag without a rebuild, which matters because the panel creates this object before
    // its widgets.
    readWordBookEnable();
}

void OtherSettingViewState::readWordBookEnable()
{
    // With no editor the flag is left as it was, not reset to false.
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        _wordBookEnable = editor->isWordBookEnable();
}

void OtherSettingViewState::setWordBookEnable(bool enabled)
{
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->setWordBookEnable(enabled);
    // Set before the rebuild, since the panel reads this flag back; in the other order its check
    // box would be given the old value.
    _wordBookEnable = enabled;
    rebuild();
}

// No rebuild follows, as the panel's refresh() shows nothing that depends on this setting.
void OtherSettingViewState::setTtsEnable(bool on) { panel_store::stored(_app.settings.setTtsEnable(on)); }

void OtherSettingViewState::setAutoJuHao(bool on)
{
    panel_store::stored(WriteSpUtil::setAutoJuHaoEnable(on));
    rebuild();
}

void OtherSettingViewState::setAutoFillDoubleChar(bool on)
{
    panel_store::stored(_app.settings.setAutoFillDoubleChar(on));
    rebuild();
}

void OtherSettingViewState::setMaoAutoQuote(bool on)
{
    panel_store::stored(_app.settings.setMaoAutoQuote(on));
    rebuild();
}

void OtherSettingViewState::setLiHua(bool on)
{
    panel_store::stored(_app.settings.setLiHuaEnable(on));
    rebuild();
}

void OtherSettingViewState::setKeyboardVoice(bool on)
{
    panel_store::stored(_app.settings.setKeyboardVoiceEnable(on));
    // The redraw shows or hides the volume row to match the new setting.
    rebuild();
}

void OtherSettingViewState::chooseSound(const QString& id, const QString& name)
{
    // Id and name belong together: the id gives the sample's path and the selected menu entry, the
    // name is the text shown. Both are stored before the two calls below, which read them back.
    panel_store::stored(_app.settings.setKeyboardVoiceId(id));
    panel_store::stored(_app.settings.setKeyboardVoiceName(name));
    rebuild();
    preview();
}

void OtherSettingViewState::setVolume(int percent)
{
    // The value is passed on without a range check; the limits of 0 and 100 come from the slider.
    panel_store::stored(_app.settings.setKeyboardVoiceVolume(percent));
    rebuild();
}

void OtherSettingViewState::volumeReleased() { preview(); }

void OtherSettingViewState::setNeedFixClipboard(bool on)
{
    panel_store::stored(RvSpUtil::setBool(kNeedFixClipboard, on));
    RvToast::showNormal(kRestartToast);
}

void OtherSettingViewState::setEnableAutoChapter(bool on)
{
    panel_store::stored(_app.settings.setEnableAutoChapter(on));
    rebuild();
}

qint64 OtherSettingViewState::autoChapterQtyOf(const QString& text)
{
    bool ok = false;
    const qint64 typed = text.toLongLong(&ok);
    // Text that is empty, not a number or too large for 64 bits counts as 0 and so ends at the
    // minimum, as does any smaller number.
    return qMax(ok ? typed : 0, WriteSpUtil::kMinAutoChapterQty);
}

void OtherSettingViewState::setAutoChapterText(const QString& text)
{
    const qint64 qty = autoChapterQtyOf(text);
    panel_store::stored(WriteSpUtil::setAutoChapterQty(qty));
    // The editor gets the corrected number, the same one that was stored, not the text as typed.
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->setAutoChapterQty(qty);
}

void OtherSettingViewState::setSafeMode(bool on) { panel_store::stored(WriteSpUtil::setSafeModeEnable(on)); }

// Any stored type other than 1 shows as unchecked.
bool OtherSettingViewState::countsPunctuation() const { return _app.settings.textCountShowType() == 1; }

void OtherSettingViewState::setCountsPunctuation(bool on)
{
    // Through the held settings: the lists that show counts follow their signal.
    panel_store::stored(_app.settings.setTextCountShowType(on ? 1 : 0));
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->initOther();
}

void OtherSettingViewState::setCopyCount(bool on)
{
    panel_store::stored(WriteSpUtil::setCopyCountEnable(on));
    // The running value is updated beside the stored one, so the two must be changed together.
    _app.typing.copyCountEnable = on;
}

void OtherSettingViewState::setDeleteCount(bool on) { panel_store::stored(WriteSpUtil::setDeleteCountEnable(on)); }

bool OtherSettingViewState::exportWaterEnable() const { return WriteSpUtil::getExportWaterEnable(); }

void OtherSettingViewState::setExportWater(bool on)
{
    panel_store::stored(WriteSpUtil::setExportWaterEnable(on));
    rebuild();
}

QString OtherSettingViewState::waterText() const { return WriteSpUtil::getExportWaterText(); }

void OtherSettingViewState::setWaterText(const QString& text)
{
    // An emptied text is stored as empty; a null one would remove the key and bring the default back.
    panel_store::stored(WriteSpUtil::setExportWaterText(text.isNull() ? QStringLiteral("") : text));
    rebuild();
}

void OtherSettingViewState::setHideSaveIndicator(bool hide)
{
    panel_store::stored(WriteSpUtil::setHideSaveIndicator(hide));
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->updateIndicatorVisible();
}

void OtherSettingViewState::preview()
{
    // The path is built from the stored id: "abc" gives "abc/1.wav". The callback may be empty,
    // and calling an empty std::function throws, hence the check.
    if (_preview)
        _preview(_app.settings.keyboardVoiceId() + QStringLiteral("/1.wav"));
}

void OtherSettingViewState::rebuild()
{
    if (_rebuild)
        _rebuild();
}
