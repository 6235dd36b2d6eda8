#pragma once
// Text-to-speech: language, rate, volume and pitch, speaking one text at a time, and a completion
// notification when a text has been read (or could not be).
#include "platform/core/result.h"

#include <QObject>
#include <QString>

namespace platform::media {

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A BCP 47 tag such as "zh-CN".
    virtual Status setLanguage(const QString& tag) = 0;
    // 1 is the normal speed; 0.8 a little slower.
    virtual Status setRate(double rate) = 0;
    // 0 to 1.
    virtual Status setVolume(double volume) = 0;
    // 1 is the normal pitch.
    virtual Status setPitch(double pitch) = 0;
    virtual void speak(const QString& text) = 0;

Q_SIGNALS:
    void completed();
};

} // namespace platform::media
