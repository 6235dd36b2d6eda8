/*
 * Connects the pet's animation to a clock, the stored head picture and the view. Calls that alter
 * what is shown pass the current time where needed and then emit changed. tick emits nothing, and
 * attach has to come first, because the animation does not advance until it has been started.
 */
#include "app/pages/com_service/tarro/tarro_controller.h"

#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/core/monotonic_clock.h"

#include <QGuiApplication>
#include <QRandomGenerator>

TarroController::TarroController(QObject* parent)
    : TarroController(platform::monotonicMs, QRandomGenerator::global()->generate(), parent)
{
}

TarroController::TarroController(Clock clock, quint32 seed, QObject* parent)
    : QObject(parent), _clock(std::move(clock)), _animation(seed)
{
}

void TarroController::setDrawingLevel(qint64 level)
{
    _animation.setDrawingLevel(level);
    Q_EMIT changed();
}

void TarroController::setStageLevel(qint64 level)
{
    _animation.setStageLevel(level);
    Q_EMIT changed();
}

void TarroController::makeTrial(double x, double y)
{
    _animation.makeTrial(x, y, now());
    Q_EMIT changed();
}

void TarroController::sayWord(const QString& text)
{
    _animation.sayWord(text, now());
    Q_EMIT changed();
}

platform::Status TarroController::setTarroHead(const QString& path)
{
    const platform::Status stored = RvSpUtil::setString(kTarroHead, path);
    // Without an application object the picture is decoded at ratio 1.
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (!path.isEmpty() && FileUtil::existFile(path))
        _headPicture.set(TarroHeadPicture::decode(path, ratio));
    else
        _headPicture.clear();
    Q_EMIT changed();
    // Reports only the preference write; a missing picture file does not alter it.
    return stored;
}

void TarroController::addFood(qint64 count)
{
    _animation.addFood(count, now());
    Q_EMIT changed();
}

void TarroController::firstSay()
{
    // The line is drawn now, not when it is spoken, and changed is not emitted because nothing
    // visible has changed yet.
    const QString line = _animation.pickLine(TarroAnimation::hungerLines());
    _animation.sayWordAt(line, now() + kFirstSayDelayMs);
}

void TarroController::dispose()
{
    _animation.cancelPendingSpeech();
}

void TarroController::attach()
{
    _animation.start(now());
}

void TarroController::tick()
{
    _animation.advanceTo(now());
}
