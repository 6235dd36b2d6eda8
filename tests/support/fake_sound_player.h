#pragma once
// Sound players for tests: each records its volume and file and whether it was stopped, and ends
// or fails when the test says so. The factory keeps every player it made, even once released.
#include "platform/media/sound_player.h"

#include <QList>
#include <QPointer>
#include <algorithm>

class FakeSoundPlayer : public platform::media::SoundPlayer {
public:
    using SoundPlayer::SoundPlayer;

    void setVolume(double value) override { volume = value; }
    void play(const QString& path) override
    {
        file = path;
        Q_EMIT started();
    }
    void stop() override { stopped = true; }

    void finish() { Q_EMIT finished(); }
    void fail(const QString& error) { Q_EMIT failed(error); }

    double volume = -1;
    QString file;
    bool stopped = false;
};

struct FakeSoundPlayers {
    QList<QPointer<FakeSoundPlayer>> made;

    platform::media::SoundPlayerFactory factory()
    {
        return [this](QObject* parent) -> platform::media::SoundPlayer* {
            auto* player = new FakeSoundPlayer(parent);
            made.append(player);
            return player;
        };
    }
    // The files played so far, in order.
    QStringList files() const
    {
        QStringList out;
        for (const auto& player : made)
            out.append(player ? player->file : QString());
        return out;
    }
    // Players not yet deleted (deleteLater runs on the next turn).
    int alive() const
    {
        return int(std::count_if(made.begin(), made.end(), [](const auto& p) { return !p.isNull(); }));
    }
};
