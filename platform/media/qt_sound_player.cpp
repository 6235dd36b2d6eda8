#include "platform/media/qt_sound_player.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace platform::media {

namespace {

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

std::optional<int> QtSoundPlayer::wavLengthMs(const QString& file)
{
    QFile wav(file);
    if (!wav.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = wav.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    quint32 byteRate = 0;
    while (!wav.atEnd()) {
        const QByteArray chunk = wav.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const quint32 size = le32(chunk, 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = wav.read(size + (size & 1));
            if (format.size() < 12)
                return std::nullopt;
            byteRate = le32(format, 8);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return std::nullopt;
            return int(qint64(size) * 1000 / byteRate);
        } else if (!wav.seek(wav.pos() + size + (size & 1))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QtSoundPlayer::QtSoundPlayer(QObject* parent) : SoundPlayer(parent), _effect(new QSoundEffect(this))
{
    connect(_effect, &QSoundEffect::statusChanged, this, &QtSoundPlayer::onStatus);
    connect(_effect, &QSoundEffect::playingChanged, this, [this] {
        if (_effect->isPlaying()) {
            if (!_begun) {
                _begun = true;
                Q_EMIT started();
                // Without an audio output the effect reports playing and never stops: the sound
                // is over once its length has passed, whatever the effect says.
                QTimer::singleShot(_lengthMs + kEndGraceMs, this, [this] {
                    if (!_done) {
                        _done = true;
                        _effect->stop();
                        Q_EMIT finished();
                    }
                });
            }
        } else if (_begun && !_done) {
            _done = true;
            Q_EMIT finished();
        }
    });
}

SoundPlayerFactory QtSoundPlayer::factory()
{
    return [](QObject* parent) -> SoundPlayer* { return new QtSoundPlayer(parent); };
}

void QtSoundPlayer::setVolume(double volume)
{
    _effect->setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

void QtSoundPlayer::play(const QString& file)
{
    // QSoundEffect reports a missing file only as a bare error status; saying which file is
    // missing is worth the look-up.
    if (!QFileInfo::exists(file)) {
        fail(QStringLiteral("no such file: %1").arg(file));
        return;
    }
    _lengthMs = wavLengthMs(file).value_or(kUnknownLengthMs);
    const QUrl source = file.startsWith(u':') ? QUrl(QStringLiteral("qrc") + file) : QUrl::fromLocalFile(file);
    _effect->setSource(source);
    onStatus();
    // Without an audio output an effect can stay loading or silent for good; a player that has
    // not begun by then is given up, so it is released rather than kept for the whole run.
    QTimer::singleShot(kStartTimeoutMs, this, [this] {
        if (!_begun)
            fail(QStringLiteral("no audio output played %1").arg(_effect->source().toString()));
    });
}

void QtSoundPlayer::stop()
{
    _done = true;
    _effect->stop();
}

void QtSoundPlayer::onStatus()
{
    if (_done || _begun)
        return;
    switch (_effect->status()) {
    case QSoundEffect::Ready:
        if (!_effect->isPlaying())
            _effect->play();
        break;
    case QSoundEffect::Error:
        fail(QStringLiteral("cannot play %1").arg(_effect->source().toString()));
        break;
    default:
        break;
    }
}

void QtSoundPlayer::fail(const QString& error)
{
    if (_done)
        return;
    _done = true;
    _effect->stop();
    Q_EMIT failed(error);
}

} // namespace platform::media
