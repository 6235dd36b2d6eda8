#pragma once
// The other panel's logic, without a window: typing aids, the typing sound and its volume,
// privacy, counting, the long-picture watermark and the save indicator. Each change stores its
// setting at once (the held ones through AppSettings, whose readers follow its signals), rebuilds
// the panel and, for a few, tells the open editor.
#include <QString>
#include <functional>

struct AppContext;
class AudioPlayerUtil;

class OtherSettingViewState {
public:
    static inline const QString kNeedFixClipboard = QStringLiteral("need_fix_clipboard");
    static inline const QString kRestartToast = QStringLiteral("已修改，重启软件后生效");
    static constexpr qint64 kDefaultAutoChapterQty = 3500;

    // `preview` plays a typing-sound sample (the panel's own player); `rebuild` redraws the panel.
    OtherSettingViewState(AppContext& app, std::function<void(const QString& path)> preview = {},
                          std::function<void()> rebuild = {});

    // The open book's own phrase list: the editor's flag when one is open, else false.
    bool wordBookEnable() const { return _wordBookEnable; }
    // Reads the flag again (the host passed another book).
    void readWordBookEnable();
    // Stored in the book through the editor; with none open only the box changes.
    void setWordBookEnable(bool enabled);

    void setTtsEnable(bool on);
    void setAutoJuHao(bool on);
    void setAutoFillDoubleChar(bool on);
    void setMaoAutoQuote(bool on);
    void setLiHua(bool on);
    void setKeyboardVoice(bool on);
    // A pack of the typing-sound list: held, stored, then its first sample played.
    void chooseSound(const QString& id, const QString& name);
    void setVolume(int percent);
    // The slider let go: the chosen pack's first sample at the new volume.
    void volumeReleased();
    // Takes effect at the next start; told every time.
    void setNeedFixClipboard(bool on);
    void setEnableAutoChapter(bool on);
    // The size field's text: a whole number, at least 50 (not a number: 50); the field keeps its text.
    void setAutoChapterText(const QString& text);
    static qint64 autoChapterQtyOf(const QString& text);

    void setSafeMode(bool on);
    // Checked: 1, counting punctuation; unchecked: 0. The open editor recounts.
    bool countsPunctuation() const;
    void setCountsPunctuation(bool on);
    void setCopyCount(bool on);
    void setDeleteCount(bool on);
    bool exportWaterEnable() const;
    void setExportWater(bool on);
    QString waterText() const;
    void setWaterText(const QString& text);
    void setHideSaveIndicator(bool hide);

    AppContext& app() const { return _app; }

private:
    void preview();
    void rebuild();

    AppContext& _app;
    std::function<void(const QString&)> _preview;
    std::function<void()> _rebuild;
    bool _wordBookEnable = false;
};
