#pragma once
// What the editor's format, theme and other settings panels ask of the open chapter editor after they
// stored a setting. The editor's controller implements it and installs itself in the AppContext
// (settingsEditor) from its start to its close; while none is installed the panels only store.
#include <QtGlobal>

class SettingsPanelEditor {
public:
    virtual ~SettingsPanelEditor() = default;

    // Re-reads every format preference; needCal: lay the text out again.
    virtual void initFormat(bool needCal) = 0;
    // Re-reads the text and background colours, the picture or online picture and its opacity of
    // the current mode and redraws (with an online picture also the side panes' shares).
    virtual void initTheme(bool isFirst) = 0;
    // Re-reads the status-bar font size.
    virtual void updateInfoFontSize(bool rebuild) = 0;
    // Re-reads which live figures the status bar shows, recounts and rebuilds.
    virtual void updateRuntimeDataVisible(bool needUpdate) = 0;
    // Rebuilds the highlight patterns (dialogue switch and colour).
    virtual void updateBiaoJi(bool needUpdate) = 0;
    // Re-reads the count type and recounts the open chapter.
    virtual void initOther() = 0;
    // Shows or hides the save indicator as stored.
    virtual void updateIndicatorVisible() = 0;
    // The open book's switch between its own phrase list and the global one.
    virtual bool isWordBookEnable() const = 0;
    virtual void setWordBookEnable(bool enabled) = 0;
    // The size past which Enter at a chapter's end starts the next chapter, from now on.
    virtual void setAutoChapterQty(qint64 qty) = 0;
};
