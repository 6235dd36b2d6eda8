#pragma once
// A sound player on QSoundEffect (uncompressed WAV, played with low latency), one effect per sound.
#include "platform/media/sound_player.h"

#include <optional>

class QSoundEffect;

namespace platform::media {

class QtSoundPlayer : public SoundPlayer {
    Q_OBJECT
public:
    static constexpr int kStartTimeoutMs = 3000;
    // A sound counts as ended this long after its length (or after kUnknownLengthMs when the file
    // does not tell its length), even where the effect never reports the end.
    static constexpr int kEndGraceMs = 250;
    static constexpr int kUnknownLengthMs = 5000;

    explicit QtSoundPlayer(QObject* parent = nullptr);

    void setVolume(double volume) override;
    void play(const QString& file) override;
    void stop() override;

    // The factory of the program's players.
    static SoundPlayerFactory factory();
    // The playing time of a PCM WAV file; none when the file is not one or cannot be read.
    static std::optional<int> wavLengthMs(const QString& file);

private:
    void onStatus();
    void fail(const QString& error);

    QSoundEffect* _effect;
    int _lengthMs = kUnknownLengthMs;
    bool _begun = false;
    bool _done = false;
};

} // namespace platform::media
