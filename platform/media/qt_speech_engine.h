#pragma once
// Text-to-speech on Qt TextToSpeech with the system's default engine. Without a usable engine the
// settings fail and a spoken text completes at once, so a caller's queue never stalls.
#include "platform/media/speech_engine.h"

#include <memory>

class QTextToSpeech;

namespace platform::media {

class QtSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    explicit QtSpeechEngine(QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    Status setLanguage(const QString& tag) override;
    Status setRate(double rate) override;
    Status setVolume(double volume) override;
    Status setPitch(double pitch) override;
    void speak(const QString& text) override;

private:
    bool usable() const;
    QTextToSpeech* _tts = nullptr;
    bool _speaking = false;
};

} // namespace platform::media
