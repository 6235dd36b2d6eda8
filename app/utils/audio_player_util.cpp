/*
 * Turns key labels into typing sounds. For each key press the switch and the pack id are read
 * afresh from the settings, the pack is looked up by id, chooseFile settles the sample name, and
 * playAudio starts it on a player of its own, so quick presses overlap instead of cutting each
 * other off. The live players sit in _players; release and dispose both take a player off that
 * list before scheduling its deletion. The settings are held by reference and must outlive the
 * object.
 */
#include "app/utils/audio_player_util.h"

#include "app/config/app_settings.h"
#include "lumenkit/utils/num_util.h"

#include <QDebug>
#include <QSet>

using platform::media::SoundPlayer;

AudioPlayerUtil::AudioPlayerUtil(const AppSettings& settings, platform::media::SoundPlayerFactory players,
                                 QObject* parent)
    : QObject(parent), _settings(settings), _factory(std::move(players)), _randomInt(&NumberUtil::randomInt)
{
}

AudioPlayerUtil::~AudioPlayerUtil() { dispose(); }

const QList<AudioData>& AudioPlayerUtil::soundNames()
{
    // The three flags stand for Backspace, Enter and Space in that order. The id is both the key
    // matched against the saved setting and the folder name under kAssetFolder, so changing one
    // means changing the others.
    static const QList<AudioData> packs{
        {QStringLiteral("泉水"), QStringLiteral("quanshui"), 8, false, true, false},
        {QStringLiteral("水滴"), QStringLiteral("shuidi"), 1, false, false, false},
        {QStringLiteral("木鱼"), QStringLiteral("muyu"), 1, true, true, false},
        {QStringLiteral("打鼓"), QStringLiteral("baoliegushou"), 4, true, true, true},
        {QStringLiteral("打字机"), QStringLiteral("daziji"), 5, true, true, true},
        {QStringLiteral("机械键盘1"), QStringLiteral("jixie1"), 5, false, false, false},
        {QStringLiteral("机械键盘2"), QStringLiteral("jixie2"), 3, true, true, true},
        {QStringLiteral("机械键盘3"), QStringLiteral("jixie3"), 4, true, true, true},
        {QStringLiteral("Cherry_G80_3000"), QStringLiteral("Cherry_G80_3000"), 5, false, false, false},
        {QStringLiteral("Cherry_G80_3494"), QStringLiteral("Cherry_G80_3494"), 3, true, true, true},
    };
    return packs;
}

const QHash<QString, AudioData>& AudioPlayerUtil::soundNamesMap()
{
    static const QHash<QString, AudioData> map = [] {
        QHash<QString, AudioData> byId;
        for (const AudioData& pack : soundNames())
            byId.insert(pack.id, pack);
        return byId;
    }();
    return map;
}

bool AudioPlayerUtil::isPrintableOrControlKey(const QString& keyLabel)
{
    // The keyboard listener names both Control keys "Control", so that label is silent as well.
    static const QSet<QString> silent{
        QStringLiteral("Control"),    QStringLiteral("Control Left"), QStringLiteral("Control Right"),
        QStringLiteral("Shift"),      QStringLiteral("Shift Left"),   QStringLiteral("Shift Right"),
        QStringLiteral("Alt"),        QStringLiteral("Alt Left"),     QStringLiteral("Alt Right"),
        QStringLiteral("Meta"),       QStringLiteral("Meta Left"),    QStringLiteral("Meta Right"),
        QStringLiteral("Caps Lock"),
    };
    return !silent.contains(keyLabel);
}

std::optional<QString> AudioPlayerUtil::chooseFile(const AudioData& pack, const QString& keyLabel,
                                                   const RandomInt& randomInt)
{
    // A pack's own samples are tried before the silent check and the draw. Without the flag the
    // key falls through to a numbered sample: Space gives "Space.wav" in "daziji" but "1.wav" in
    // "muyu".
    if (pack.ownBackspace && keyLabel == u"Backspace")
        return QStringLiteral("Backspace.wav");
    if (pack.ownEnter && keyLabel == u"Enter")
        return QStringLiteral("Enter.wav");
    if (pack.ownSpace && keyLabel == u"Space")
        return QStringLiteral("Space.wav");
    if (!isPrintableOrControlKey(keyLabel))
        return std::nullopt;
    // The upper bound is exclusive: count 8 draws 1 to 7, count 3 draws 1 or 2. A count of 1 would
    // make the range empty, so it skips the draw.
    const qint64 number = pack.count > 1 ? randomInt(1, pack.count) : 1;
    return QString::number(number) + QStringLiteral(".wav");
}

void AudioPlayerUtil::playAudioByKey(const QString& keyLabel)
{
    if (!_settings.keyboardVoiceEnable())
        return;
    const auto pack = soundNamesMap().constFind(_settings.keyboardVoiceId());
    if (pack == soundNamesMap().constEnd())
        return;
    if (const std::optional<QString> file = chooseFile(*pack, keyLabel, _randomInt))
        playAudio(pack->id + u'/' + *file);
}

void AudioPlayerUtil::playAudio(const QString& path)
{
    if (!_factory)
        return;
    SoundPlayer* player = _factory(this);
    if (!player)
        return;
    _players.append(player);
    // Connected before play, so that an end or failure reported from within that call is still
    // handled.
    connect(player, &SoundPlayer::finished, this, [this, player] { release(player); });
    connect(player, &SoundPlayer::failed, this, [this, player](const QString& error) {
        qDebug().noquote() << QStringLiteral("音频播放失败: ") + error;
        release(player);
    });
    player->setVolume(double(_settings.keyboardVoiceVolume()) / 100.0);
    player->play(kAssetFolder + path);
}

void AudioPlayerUtil::release(SoundPlayer* player)
{
    // Membership in the list is the guard: a player that reports twice, or after dispose, is no
    // longer found and is not released again.
    if (!_players.removeOne(player))
        return;
    player->disconnect(this);
    // The player may be reporting from inside its own slot.
    player->deleteLater();
}

void AudioPlayerUtil::dispose()
{
    // The list is emptied and each player disconnected before stop, so a signal raised by stopping
    // cannot reach release. A second dispose finds nothing to do.
    const QList<SoundPlayer*> players = std::exchange(_players, {});
    for (SoundPlayer* player : players) {
        player->disconnect(this);
        player->stop();
        player->deleteLater();
    }
}
