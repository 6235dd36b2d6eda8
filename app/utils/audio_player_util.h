#pragma once
// Typing sounds: the ten sound packs packaged under ":/assets/sounds/<id>/", the sample a key
// plays in a pack, and the players of the sounds now playing, one per key press, each released
// when its sound ends or fails. The switch, the pack and the volume are the held settings; the
// editor and the settings panel each own one instance and dispose of it when they close.
#include "platform/media/sound_player.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class AppSettings;

struct AudioData {
    QString name;
    QString id;
    // Numbered samples 1 to count − 1 are drawn (1 alone when count is 1).
    int count = 1;
    bool ownBackspace = false;
    bool ownEnter = false;
    bool ownSpace = false;
};

class AudioPlayerUtil : public QObject {
    Q_OBJECT
public:
    static inline const QString kAssetFolder = QStringLiteral(":/assets/sounds/");
    // (min, max) → a uniformly drawn integer with min <= n < max.
    using RandomInt = std::function<qint64(qint64 min, qint64 max)>;

    AudioPlayerUtil(const AppSettings& settings, platform::media::SoundPlayerFactory players,
                    QObject* parent = nullptr);
    ~AudioPlayerUtil() override;

    static const QList<AudioData>& soundNames();
    static const QHash<QString, AudioData>& soundNamesMap();
    // False for the modifier and lock keys pressed alone, which play nothing.
    static bool isPrintableOrControlKey(const QString& keyLabel);
    // The file of the pack a key plays ("Enter.wav", "3.wav"), none for a silent key.
    static std::optional<QString> chooseFile(const AudioData& pack, const QString& keyLabel, const RandomInt& randomInt);

    // Plays the chosen pack's sound for a key, when typing sounds are on and a known pack is chosen.
    void playAudioByKey(const QString& keyLabel);
    // Plays kAssetFolder + path on a new player at the chosen volume.
    void playAudio(const QString& path);
    // Stops every sound and releases every player.
    void dispose();

    int livePlayers() const { return int(_players.size()); }
    // Tests draw the numbered samples themselves.
    void setRandomInt(RandomInt randomInt) { _randomInt = std::move(randomInt); }

private:
    void release(platform::media::SoundPlayer* player);

    const AppSettings& _settings;
    platform::media::SoundPlayerFactory _factory;
    RandomInt _randomInt;
    QList<platform::media::SoundPlayer*> _players;
};
