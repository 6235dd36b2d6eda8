#pragma once
// Reads aloud, one after another and in the order typed, the short texts the chapter editor hands
// over while read-aloud is on. The queue has no limit and is never cleared.
#include "platform/core/result.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform::media {
class SpeechEngine;
}

class ReadAloudQueue : public QObject {
    Q_OBJECT
public:
    explicit ReadAloudQueue(platform::media::SpeechEngine* engine, QObject* parent = nullptr);

    // Chinese at 0.8 of the normal speed, full volume, normal pitch; the first failing setting
    // is answered (later ones are not tried).
    platform::Status initTts();

    // A text just typed: two or more characters are queued; one character unless it is a
    // punctuation mark; nothing else.
    void onTypedText(const QString& text);
    void addVoice(const QString& text);
    void playNextVoice();

    bool isSpeaking() const { return _speaking; }
    const QStringList& pending() const { return _queue; }

private:
    void onCompleted();

    QPointer<platform::media::SpeechEngine> _engine;
    QStringList _queue;
    bool _speaking = false;
};
