/*
 * Feeds texts to a speech engine one at a time. An idle queue speaks a new text at once; after
 * that each completion signal pulls the next. Only initTts() connects that signal, so it must
 * succeed first, or later texts stay queued behind a set _speaking.
 */
#include "app/utils/read_aloud_queue.h"

#include "app/utils/write_format_util.h"
#include "platform/media/speech_engine.h"

ReadAloudQueue::ReadAloudQueue(platform::media::SpeechEngine* engine, QObject* parent)
    : QObject(parent), _engine(engine)
{
}

platform::Status ReadAloudQueue::initTts()
{
    if (!_engine)
        return platform::Status::failure(QStringLiteral("朗读引擎不可用"));
    if (auto status = _engine->setLanguage(QStringLiteral("zh-CN")); !status)
        return status;
    if (auto status = _engine->setRate(0.8); !status)
        return status;
    if (auto status = _engine->setVolume(1.0); !status)
        return status;
    if (auto status = _engine->setPitch(1.0); !status)
        return status;
    // Unique, so a repeated initTts() does not make one completion start two texts.
    connect(_engine, &platform::media::SpeechEngine::completed, this, &ReadAloudQueue::onCompleted,
            Qt::UniqueConnection);
    return platform::Status::success();
}

void ReadAloudQueue::onCompleted()
{
    _speaking = false;
    playNextVoice();
}

void ReadAloudQueue::onTypedText(const QString& text)
{
    if (text.isEmpty())
        return;
    if (text.size() == 1 && WriteFormatUtil::isPunctuation(text))
        return;
    addVoice(text);
}

void ReadAloudQueue::addVoice(const QString& text)
{
    _queue.append(text);
    if (!_speaking)
        playNextVoice();
}

void ReadAloudQueue::playNextVoice()
{
    if (_queue.isEmpty() || !_engine) {
        _speaking = false;
        return;
    }
    const QString next = _queue.takeFirst();
    // Set before speak(), so a completion signalled during that call is not overwritten
    // afterwards.
    _speaking = true;
    _engine->speak(next);
}
