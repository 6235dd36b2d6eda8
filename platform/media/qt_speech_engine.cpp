/*
 * Speaks texts through a QTextToSpeech object that is created only when the system offers an
 * engine. The setters and speak() ask usable() first, so a missing engine or one in the error
 * state never reaches a Qt call. speak() raises _speaking, and the engine's return to Ready or
 * Error lowers it and reports completion.
 */
#include "platform/media/qt_speech_engine.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>
#include <algorithm>

namespace platform::media {

QtSpeechEngine::QtSpeechEngine(QObject* parent) : SpeechEngine(parent)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        return;
    _tts = new QTextToSpeech(this);
    connect(_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        // State changes outside a spoken text are ignored. The flag falls before the signal, so a
        // slot that calls speak() at once can raise it again.
        if (_speaking && (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)) {
            _speaking = false;
            Q_EMIT completed();
        }
    });
}

QtSpeechEngine::~QtSpeechEngine() = default;

bool QtSpeechEngine::usable() const
{
    return _tts && _tts->state() != QTextToSpeech::Error;
}

Status QtSpeechEngine::setLanguage(const QString& tag)
{
    if (!usable())
        return Status::failure(QStringLiteral("朗读引擎不可用"));
    // QLocale's own form has an underscore: "zh-CN" is looked up as "zh_CN".
    const QLocale locale(QString(tag).replace(u'-', u'_'));
    if (!_tts->availableLocales().contains(locale))
        return Status::failure(QStringLiteral("朗读引擎不支持%1").arg(tag));
    _tts->setLocale(locale);
    return Status::success();
}

// Shifts the scale by one: 0.8 becomes -0.2, and 2 or more becomes 1.
Status QtSpeechEngine::setRate(double rate)
{
    if (!usable())
        return Status::failure(QStringLiteral("朗读引擎不可用"));
    // Qt's scale runs from -1 (slowest) through 0 (normal) to 1 (fastest).
    _tts->setRate(std::clamp(rate - 1.0, -1.0, 1.0));
    return Status::success();
}

Status QtSpeechEngine::setVolume(double volume)
{
    if (!usable())
        return Status::failure(QStringLiteral("朗读引擎不可用"));
    _tts->setVolume(std::clamp(volume, 0.0, 1.0));
    return Status::success();
}

Status QtSpeechEngine::setPitch(double pitch)
{
    if (!usable())
        return Status::failure(QStringLiteral("朗读引擎不可用"));
    _tts->setPitch(std::clamp(pitch - 1.0, -1.0, 1.0));
    return Status::success();
}

void QtSpeechEngine::speak(const QString& text)
{
    if (!usable()) {
        // Completion comes from the event loop, after speak() has returned to its caller.
        QTimer::singleShot(0, this, &SpeechEngine::completed);
        return;
    }
    _speaking = true;
    _tts->say(text);
}

} // namespace platform::media
