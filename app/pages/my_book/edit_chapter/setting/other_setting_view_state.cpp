#include "app/pages/my_book/edit_chapter/setting/other_setting_view_state.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

namespace other_setting_view_state {

void stored(const platform::Status& status)
{
    platform::ignoreResult(status, "the value holds for the run; the panel reports nothing by design");
}

} // namespace other_setting_view_state

using namespace other_setting_view_state;

OtherSettingViewState::OtherSettingViewState(AppContext& app, std::function<void(const QString&)> preview,
                                             std::function<void()> rebuild)
    : _app(app), _preview(std::move(preview)), _rebuild(std::move(rebuild))
{
    readWordBookEnable();
}

void OtherSettingViewState::readWordBookEnable()
{
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        _wordBookEnable = editor->isWordBookEnable();
}

void OtherSettingViewState::setWordBookEnable(bool enabled)
{
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->setWordBookEnable(enabled);
    _wordBookEnable = enabled;
    rebuild();
}

void OtherSettingViewState::setTtsEnable(bool on) { stored(_app.settings.setTtsEnable(on)); }

void OtherSettingViewState::setAutoJuHao(bool on)
{
    stored(WriteSpUtil::setAutoJuHaoEnable(on));
    rebuild();
}

void OtherSettingViewState::setAutoFillDoubleChar(bool on)
{
    stored(_app.settings.setAutoFillDoubleChar(on));
    rebuild();
}

void OtherSettingViewState::setMaoAutoQuote(bool on)
{
    stored(_app.settings.setMaoAutoQuote(on));
    rebuild();
}

void OtherSettingViewState::setLiHua(bool on)
{
    stored(_app.settings.setLiHuaEnable(on));
    rebuild();
}

void OtherSettingViewState::setKeyboardVoice(bool on)
{
    stored(_app.settings.setKeyboardVoiceEnable(on));
    rebuild();
}

void OtherSettingViewState::chooseSound(const QString& id, const QString& name)
{
    stored(_app.settings.setKeyboardVoiceId(id));
    stored(_app.settings.setKeyboardVoiceName(name));
    rebuild();
    preview();
}

void OtherSettingViewState::setVolume(int percent)
{
    stored(_app.settings.setKeyboardVoiceVolume(percent));
    rebuild();
}

void OtherSettingViewState::volumeReleased() { preview(); }

void OtherSettingViewState::setNeedFixClipboard(bool on)
{
    stored(RvSpUtil::setBool(kNeedFixClipboard, on));
    RvToast::showNormal(kRestartToast);
}

void OtherSettingViewState::setEnableAutoChapter(bool on)
{
    stored(_app.settings.setEnableAutoChapter(on));
    rebuild();
}

qint64 OtherSettingViewState::autoChapterQtyOf(const QString& text)
{
    bool ok = false;
    const qint64 typed = text.toLongLong(&ok);
    return qMax(ok ? typed : 0, WriteSpUtil::kMinAutoChapterQty);
}

void OtherSettingViewState::setAutoChapterText(const QString& text)
{
    const qint64 qty = autoChapterQtyOf(text);
    stored(WriteSpUtil::setAutoChapterQty(qty));
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->setAutoChapterQty(qty);
}

void OtherSettingViewState::setSafeMode(bool on) { stored(WriteSpUtil::setSafeModeEnable(on)); }

bool OtherSettingViewState::countsPunctuation() const { return WriteSpUtil::getTextCountShowType() == 1; }

void OtherSettingViewState::setCountsPunctuation(bool on)
{
    stored(WriteSpUtil::setTextCountShowType(on ? 1 : 0));
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->initOther();
}

void OtherSettingViewState::setCopyCount(bool on)
{
    stored(WriteSpUtil::setCopyCountEnable(on));
    _app.typing.copyCountEnable = on;
}

void OtherSettingViewState::setDeleteCount(bool on) { stored(WriteSpUtil::setDeleteCountEnable(on)); }

bool OtherSettingViewState::exportWaterEnable() const { return WriteSpUtil::getExportWaterEnable(); }

void OtherSettingViewState::setExportWater(bool on)
{
    stored(WriteSpUtil::setExportWaterEnable(on));
    rebuild();
}

QString OtherSettingViewState::waterText() const { return WriteSpUtil::getExportWaterText(); }

void OtherSettingViewState::setWaterText(const QString& text)
{
    // An emptied text is stored as empty; a null one would remove the key and bring the default back.
    stored(WriteSpUtil::setExportWaterText(text.isNull() ? QStringLiteral("") : text));
    rebuild();
}

void OtherSettingViewState::setHideSaveIndicator(bool hide)
{
    stored(WriteSpUtil::setHideSaveIndicator(hide));
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->updateIndicatorVisible();
}

void OtherSettingViewState::preview()
{
    if (_preview)
        _preview(_app.settings.keyboardVoiceId() + QStringLiteral("/1.wav"));
}

void OtherSettingViewState::rebuild()
{
    if (_rebuild)
        _rebuild();
}
