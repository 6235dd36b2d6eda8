#pragma once
// Settings read once at start into process-wide values, because they are consulted on every key
// press or sync trigger. The panels that change one of them update the value here together with
// the preference.
#include <QString>

class AppCache {
public:
    static inline bool ttsEnable = false;
    static inline bool keyboardVoiceEnable = false;   // typing sounds
    static inline bool liHuaEnable = false;           // particle burst on Space and Enter
    static inline QString keyboardVoiceId;
    static inline QString keyboardVoiceName;
    static inline qint64 keyboardVoiceVolume = 100;   // percent
    static inline qint64 formatLines = 0;             // blank lines between paragraphs
    static inline qint64 tarroLevel = 1;
    static inline bool onlyHandSync = false;
    static inline bool autoFillDoubleChar = true;
    static inline bool maoAutoQuote = false;
    static inline bool enableAutoChapter = false;

    // Reads every value from the preferences.
    static void load();
};
