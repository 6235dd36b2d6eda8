#pragma once
// One short sound played once: a player is made for one sound, loads it, plays it as soon as it
// is ready and reports the end or a failure; its owner then releases it. Several players play at
// once, so quick sounds overlap instead of cutting each other off.
#include <QObject>
#include <QString>
#include <functional>

namespace platform::media {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // 0 is silent, 1 full volume; values outside are clamped.
    virtual void setVolume(double volume) = 0;
    // Loads the file (a path, or ":/…" for a packaged resource) and starts it once it is ready.
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    // Playback has begun.
    void started();
    // The sound played to its end (or was stopped after it began).
    void finished();
    // The file could not be read or played; the player plays nothing more.
    void failed(const QString& error);
};

// Makes a new player owned by `parent`.
using SoundPlayerFactory = std::function<SoundPlayer*(QObject* parent)>;

} // namespace platform::media
