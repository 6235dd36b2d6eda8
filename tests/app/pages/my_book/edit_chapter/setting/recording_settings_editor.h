#pragma once
// A stand-in for the open chapter editor as the settings panels reach it: it records each call in
// one log that the panel's rebuilds write to as well, so a test sees the order of both.
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"

#include <QString>
#include <QStringList>

class RecordingSettingsEditor : public SettingsPanelEditor {
public:
    explicit RecordingSettingsEditor(QStringList& log) : _log(log) {}

    void initFormat(bool needCal) override { _log.append(needCal ? QStringLiteral("initFormat") : QStringLiteral("initFormat(false)")); }
    void initTheme(bool isFirst) override { _log.append(isFirst ? QStringLiteral("initTheme(true)") : QStringLiteral("initTheme")); }
    void updateInfoFontSize(bool rebuild) override { _log.append(rebuild ? QStringLiteral("infoFontSize") : QStringLiteral("infoFontSize(false)")); }
    void updateRuntimeDataVisible(bool needUpdate) override { _log.append(needUpdate ? QStringLiteral("runtime") : QStringLiteral("runtime(false)")); }
    void updateBiaoJi(bool needUpdate) override { _log.append(needUpdate ? QStringLiteral("biaoJi") : QStringLiteral("biaoJi(false)")); }
    void initOther() override { _log.append(QStringLiteral("initOther")); }
    void updateIndicatorVisible() override { _log.append(QStringLiteral("indicator")); }
    bool isWordBookEnable() const override { return wordBookEnable; }
    void setWordBookEnable(bool enabled) override
    {
        wordBookEnable = enabled;
        _log.append(QStringLiteral("wordBook ") + (enabled ? QStringLiteral("on") : QStringLiteral("off")));
    }
    void setAutoChapterQty(qint64 qty) override { _log.append(QStringLiteral("autoChapter ") + QString::number(qty)); }

    bool wordBookEnable = false;

private:
    QStringList& _log;
};
