#pragma once
// The settings consulted on every key press or sync trigger, held in memory for the whole run. The
// application owns one object, loads it once the preferences are open and hands it to the screens
// and helpers that read these values. Each setter stores the preference first and then reports the
// new value through its own change signal, so a settings panel changes a value in one call and
// every reader that watches the signal follows; nothing keeps a copy in step by hand.
//
// A setter whose value equals the held one stores nothing and reports nothing. When the
// preferences file cannot be written the new value still holds for the run (as it does in the
// preferences themselves) and the setter returns the error.
#include "platform/core/result.h"

#include <QObject>
#include <QString>

class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ttsEnable READ ttsEnable NOTIFY ttsEnableChanged)
    Q_PROPERTY(bool keyboardVoiceEnable READ keyboardVoiceEnable NOTIFY keyboardVoiceEnableChanged)
    Q_PROPERTY(bool liHuaEnable READ liHuaEnable NOTIFY liHuaEnableChanged)
    Q_PROPERTY(QString keyboardVoiceId READ keyboardVoiceId NOTIFY keyboardVoiceIdChanged)
    Q_PROPERTY(QString keyboardVoiceName READ keyboardVoiceName NOTIFY keyboardVoiceNameChanged)
    Q_PROPERTY(qint64 keyboardVoiceVolume READ keyboardVoiceVolume NOTIFY keyboardVoiceVolumeChanged)
    Q_PROPERTY(qint64 formatLines READ formatLines NOTIFY formatLinesChanged)
    Q_PROPERTY(qint64 tarroLevel READ tarroLevel NOTIFY tarroLevelChanged)
    Q_PROPERTY(bool onlyHandSync READ onlyHandSync NOTIFY onlyHandSyncChanged)
    Q_PROPERTY(bool autoFillDoubleChar READ autoFillDoubleChar NOTIFY autoFillDoubleCharChanged)
    Q_PROPERTY(bool maoAutoQuote READ maoAutoQuote NOTIFY maoAutoQuoteChanged)
    Q_PROPERTY(bool enableAutoChapter READ enableAutoChapter NOTIFY enableAutoChapterChanged)
    Q_PROPERTY(qint64 textCountShowType READ textCountShowType NOTIFY textCountShowTypeChanged)
public:
    // The preference keys of the values kept here (read-aloud, paired punctuation, colon quotes,
    // the count display and the level keep theirs in WriteSpUtil and AccountUtils, whose accessors
    // also stamp them).
    static inline const QString kKeyboardVoiceEnable = QStringLiteral("keyboard_voice_enable");
    static inline const QString kLiHuaEnable = QStringLiteral("li_hua_enable");
    static inline const QString kKeyboardVoiceId = QStringLiteral("keyboard_voice_id");
    static inline const QString kKeyboardVoiceName = QStringLiteral("keyboard_voice_name");
    static inline const QString kKeyboardVoiceVolume = QStringLiteral("keyboard_voice_volume");
    static inline const QString kFormatLines = QStringLiteral("format_lines");
    static inline const QString kOnlyHandSync = QStringLiteral("only_hand_sync");
    static inline const QString kEnableAutoChapter = QStringLiteral("enable_auto_chapter");

    // Starts with every default; load() reads the stored values.
    explicit AppSettings(QObject* parent = nullptr) : QObject(parent) {}

    // Reads every value from the preferences and reports those that differ from the held ones.
    void load();

    // Typed text is read aloud.
    bool ttsEnable() const { return _ttsEnable; }
    platform::Status setTtsEnable(bool on);
    // Typing sounds.
    bool keyboardVoiceEnable() const { return _keyboardVoiceEnable; }
    platform::Status setKeyboardVoiceEnable(bool on);
    // The particle burst on Space and Enter.
    bool liHuaEnable() const { return _liHuaEnable; }
    platform::Status setLiHuaEnable(bool on);
    // The chosen typing sound.
    QString keyboardVoiceId() const { return _keyboardVoiceId; }
    platform::Status setKeyboardVoiceId(const QString& id);
    QString keyboardVoiceName() const { return _keyboardVoiceName; }
    platform::Status setKeyboardVoiceName(const QString& name);
    // Percent.
    qint64 keyboardVoiceVolume() const { return _keyboardVoiceVolume; }
    platform::Status setKeyboardVoiceVolume(qint64 percent);
    // Blank lines between paragraphs.
    qint64 formatLines() const { return _formatLines; }
    platform::Status setFormatLines(qint64 lines);
    qint64 tarroLevel() const { return _tarroLevel; }
    platform::Status setTarroLevel(qint64 level);
    // Automatic sync triggers only refresh the due mark; a run starts by hand or on closing.
    bool onlyHandSync() const { return _onlyHandSync; }
    platform::Status setOnlyHandSync(bool on);
    // Typing an opening bracket or quote adds its closing one.
    bool autoFillDoubleChar() const { return _autoFillDoubleChar; }
    platform::Status setAutoFillDoubleChar(bool on);
    // A colon typed by itself is followed by a pair of quotes.
    bool maoAutoQuote() const { return _maoAutoQuote; }
    platform::Status setMaoAutoQuote(bool on);
    // The chapter editor may start a new chapter by itself.
    bool enableAutoChapter() const { return _enableAutoChapter; }
    platform::Status setEnableAutoChapter(bool on);
    // How counts are shown: 1 characters with punctuation (charCount), anything else text
    // characters (textCount). Long lists read it once and follow the signal, not the
    // preference per row.
    qint64 textCountShowType() const { return _textCountShowType; }
    platform::Status setTextCountShowType(qint64 type);

Q_SIGNALS:
    void ttsEnableChanged(bool ttsEnable);
    void keyboardVoiceEnableChanged(bool keyboardVoiceEnable);
    void liHuaEnableChanged(bool liHuaEnable);
    void keyboardVoiceIdChanged(const QString& keyboardVoiceId);
    void keyboardVoiceNameChanged(const QString& keyboardVoiceName);
    void keyboardVoiceVolumeChanged(qint64 keyboardVoiceVolume);
    void formatLinesChanged(qint64 formatLines);
    void tarroLevelChanged(qint64 tarroLevel);
    void onlyHandSyncChanged(bool onlyHandSync);
    void autoFillDoubleCharChanged(bool autoFillDoubleChar);
    void maoAutoQuoteChanged(bool maoAutoQuote);
    void enableAutoChapterChanged(bool enableAutoChapter);
    void textCountShowTypeChanged(qint64 textCountShowType);

private:
    template <class T, class Store, class Signal>
    platform::Status change(T& held, const T& value, Store store, Signal changed);
    template <class T, class Signal>
    void reload(T& held, T stored, Signal changed);

    bool _ttsEnable = false;
    bool _keyboardVoiceEnable = false;
    bool _liHuaEnable = false;
    QString _keyboardVoiceId;
    QString _keyboardVoiceName;
    qint64 _keyboardVoiceVolume = 100;
    qint64 _formatLines = 0;
    qint64 _tarroLevel = 1;
    bool _onlyHandSync = false;
    bool _autoFillDoubleChar = true;
    bool _maoAutoQuote = false;
    bool _enableAutoChapter = false;
    qint64 _textCountShowType = 1;
};
