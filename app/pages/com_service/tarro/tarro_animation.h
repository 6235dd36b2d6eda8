#pragma once
// The pet's life in the pond, as a plain object moved on by whoever owns the clock: the constant
// wriggle of body and tail, the 1500 ms swim to a target, the bites at food pellets (one every
// 1500 ms, each a swim to the pellet nearest the head) and the speech texts that clear 2 s after
// they were said. Nothing here runs by itself: every change happens in advanceTo() or in a call
// that names the time, and the delayed events (the first swim, a bite, a speech due or ending)
// are deadlines checked there in time order. So a pond whose view is hidden simply stands still
// until it is advanced again, and nothing can fire once its owner has gone.
//
// Times are milliseconds of one monotonic clock. Headings are degrees (see tarro_geometry.h).
#include "app/pages/com_service/tarro/tarro_food.h"
#include "app/pages/com_service/tarro/tarro_frame.h"
#include "app/pages/com_service/tarro/tarro_geometry.h"

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <optional>

class TarroAnimation {
public:
    static constexpr qint64 kWriggleMs = 1500;
    static constexpr double kWriggleSpan = 720;
    static constexpr qint64 kSwimMs = 1500;
    static constexpr qint64 kBiteMs = 1500;
    static constexpr qint64 kSpeechMs = 2000;
    static constexpr qint64 kFirstSwimDelayMs = 100;
    // More pellets than these at once would only crowd the pond and slow each frame; a larger
    // feeding drops as many as fit (the server has counted the whole amount already).
    static constexpr int kMostFoods = 300;

    static const QStringList& hungerLines();
    static const QStringList& happyLines();
    static const QList<QColor>& foodColors();

    // `seed` drives every random choice: targets, pellets and lines.
    explicit TarroAnimation(quint32 seed);

    // The size follows the drawing level, the body parts the stage level (see TarroView).
    void setDrawingLevel(qint64 level) { _drawingLevel = level; }
    qint64 drawingLevel() const { return _drawingLevel; }
    TarroSizes sizes() const { return TarroSizes::forLevel(_drawingLevel); }
    void setStageLevel(qint64 level) { _stageLevel = level; }
    qint64 stageLevel() const { return _stageLevel; }

    // The pond is built: the wriggle starts, the body's middle sits at (4.19 R, 4.19 R), and 100 ms
    // later the pet swims off to a random target (x in [200, 700), y in [200, 400)), even when
    // another target was set meanwhile. Once only.
    void start(qint64 now);
    bool isStarted() const { return _started; }
    // Runs the animation up to `now`, firing each deadline passed on the way at its own time.
    // A time before the last one counts as the last one.
    void advanceTo(qint64 now);

    // The target becomes (x, y) and, once the head is there, the pet turns to it and swims.
    void makeTrial(double x, double y, qint64 now);
    // Shows the text, which clears 2 s later whatever text shows then.
    void sayWord(const QString& text, qint64 now);
    // Says the text at `at` unless cancelled first (one such text at a time).
    void sayWordAt(const QString& text, qint64 at);
    void cancelPendingSpeech() { _pendingSpeechAt.reset(); }
    // Drops `count` pellets at random (as many as fit under kMostFoods) and starts eating.
    void addFood(qint64 count, qint64 now);
    // One line of the list, chosen uniformly.
    QString pickLine(const QStringList& lines);

    std::optional<QPointF> headPoint() const { return _headPoint; }
    QPointF middlePoint() const { return _middlePoint; }
    QPointF leftEyePoint() const { return _leftEyePoint; }
    QPointF rightEyePoint() const { return _rightEyePoint; }
    QPointF mouthPoint() const { return _mouthPoint; }
    QPointF target() const { return _target; }
    double baseAngle() const { return _baseAngle; }
    double heading() const { return _heading; }
    double currentValue() const { return _currentValue; }
    double swingFrequency() const { return _swimming ? 2.0 : 1.0; }
    double rippleValue() const { return _rippleValue; }
    bool isSwimming() const { return _swimming; }
    bool isEating() const { return _eating; }
    const QList<TarroFood>& foods() const { return _foods; }
    QString speechText() const { return _speechText; }
    std::optional<qint64> pendingSpeechAt() const { return _pendingSpeechAt; }

    // The values of the last step, for drawing.
    TarroFrame frame(bool hasHeadImage) const;

private:
    void step(qint64 t);
    std::optional<qint64> nextDeadline() const;
    // Fires the deadline `due` (the earliest) at time t.
    void fireDeadline(qint64 due, qint64 t);
    void trail(qint64 t);
    void eatFood(qint64 t);
    void say(const QString& text, qint64 t);

    QRandomGenerator _random;
    qint64 _drawingLevel = 1;
    qint64 _stageLevel = 1;
    bool _started = false;
    qint64 _now = 0;
    qint64 _wriggleStart = 0;

    QPointF _middlePoint;
    std::optional<QPointF> _headPoint;
    QPointF _leftEyePoint;
    QPointF _rightEyePoint;
    QPointF _mouthPoint;
    QPointF _target;
    double _baseAngle = 90;
    double _heading = 90;
    double _currentValue = 0;

    bool _swimming = false;
    qint64 _swimStart = 0;
    QPointF _swimFrom;
    QPointF _swimTo;
    double _swimX = 0;
    double _swimY = 0;
    double _rippleValue = 0;

    std::optional<qint64> _firstSwimAt;
    QPointF _firstTarget;
    std::optional<qint64> _biteAt;
    qsizetype _bitePellet = -1;
    bool _eating = false;
    QList<TarroFood> _foods;

    QString _speechText;
    QList<qint64> _speechEnds; // one per text said, in order
    std::optional<qint64> _pendingSpeechAt;
    QString _pendingSpeech;
};
