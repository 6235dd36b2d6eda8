/*
 * Moves the pet through the pond in response to times handed in by the caller. advanceTo takes the
 * earliest stored deadline, steps the pose to that moment, fires it, and repeats until none is
 * due, then steps to the requested time. Firing may start a swim, show or clear a speech, or
 * remove a pellet and choose the next one. The public calls that move or feed the pet advance
 * first, so they work from a current pose. Until start has run and a first step has set the head,
 * swims and bites cannot begin.
 */
#include "app/pages/com_service/tarro/tarro_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

double sinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

const QStringList& TarroAnimation::hungerLines()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Order and count decide which line a given seed yields.
    static const QStringList lines{
        u"饿饿了，有鱼粮吗？"_s,        u"来点好吃的嘛～"_s,
        u"我闻到鱼粮的味道了！"_s,      u"嘴巴空空，肚子扁扁～"_s,
        u"喂我一口，我就开心！"_s,      u"等等我饿哭给你看！"_s,
        u"鱼粮！我要鱼粮！"_s,          u"不喂我，我就翻肚皮了哦～"_s,
        u"嗷呜～Tarro在线等投喂！"_s,   u"咕噜噜～我的肚子在唱歌！"_s,
        u"主人，再不给吃的我要罢游了！"_s, u"小鱼在线卖萌换鱼粮～"_s,
        u"别光看我游泳，也给点干粮嘛！"_s, u"救命啊～我要饿成小干鱼了！"_s,
        u"嘿嘿，喂饱我，我就跳舞给你看！"_s, u"好想来一顿豪华鱼粮大餐～"_s,
        u"鱼生苦短，全靠投喂！"_s,      u"喂饱我，我就陪你游一整天！"_s,
        u"哼哼，不喂我，我就去找别的主人啦～"_s,
    };
    return lines;
}

const QStringList& TarroAnimation::happyLines()
{
    static const QStringList lines{
        u"好吃！谢谢主人～"_s,         u"幸福来得太突然了！"_s,
        u"吃饱啦～继续当你的好运Tarro！"_s, u"被投喂的感觉真不错～"_s,
        u"哇，是爱心鱼粮耶！"_s,       u"今日份的快乐已获得！"_s,
        u"嗷呜～能再来一口吗？"_s,     u"小鱼表示非常满足～"_s,
        u"快乐冒泡泡～咕噜咕噜～"_s,   u"谢谢款待，下次也请多关照！"_s,
        u"原来被爱就是这种感觉呀～"_s, u"小肚皮已经鼓鼓的啦！"_s,
        u"投喂使我快乐，快乐加倍！"_s, u"嘿嘿～今天也是幸运的一天！"_s,
    };
    return lines;
}

const QList<QColor>& TarroAnimation::foodColors()
{
    static const QList<QColor> colors{QColor::fromRgba(0xFFAF4A46), QColor::fromRgba(0xFF565C33),
                                      QColor::fromRgba(0xFFBB8452)};
    return colors;
}

TarroAnimation::TarroAnimation(quint32 seed) : _random(seed) {}

void TarroAnimation::start(qint64 now)
{
    if (_started)
        return;
    _started = true;
    _now = now;
    _wriggleStart = now;
    const double least = sizes().leastMiddle();
    _middlePoint = {least, least};
    // Drawn now but copied into the target only when the deadline fires, so a target set in
    // between is replaced.
    _firstTarget = {double(_random.bounded(200, 700)), double(_random.bounded(200, 400))};
    _firstSwimAt = now + kFirstSwimDelayMs;
}

void TarroAnimation::advanceTo(qint64 now)
{
    if (!_started)
        return;
    now = std::max(now, _now);
    // Each pass fires one deadline at its own time; a bite adds the next one 1500 ms later, so the
    // passes end after at most one per pellet and speech.
    while (const std::optional<qint64> due = nextDeadline()) {
        if (*due > now)
            break;
        // A speech set for a time before the pond started comes at the start.
        const qint64 at = std::max(*due, _now);
        // The pose must reach the deadline's moment first, because a swim started by the firing
        // sets off from the current position.
        step(at);
        // Both times are needed: due identifies which stored deadline this is, while at is when
        // its effects begin.
        fireDeadline(*due, at);
    }
    // Runs even when no deadline was passed, since this call also gives the head its first
    // position.
    step(now);
}

std::optional<qint64> TarroAnimation::nextDeadline() const
{
    std::optional<qint64> next;
    const auto consider = [&next](std::optional<qint64> at) {
        if (at && (!next || *at < *next))
            next = at;
    };
    consider(_firstSwimAt);
    consider(_biteAt);
    consider(_pendingSpeechAt);
    // Ends are appended in time order, each the same span after its speech, so the first is the
    // earliest.
    if (!_speechEnds.isEmpty())
        consider(_speechEnds.first());
    return next;
}

// Handles one deadline per call and clears it before acting. If two share a time, the other stays
// stored and the next pass of advanceTo fires it.
void TarroAnimation::fireDeadline(qint64 due, qint64 t)
{
    if (_firstSwimAt == due) {
        _firstSwimAt.reset();
        _target = _firstTarget;
        trail(t);
        return;
    }
    if (_pendingSpeechAt == due) {
        _pendingSpeechAt.reset();
        say(_pendingSpeech, t);
        return;
    }
    if (!_speechEnds.isEmpty() && _speechEnds.first() == due) {
        _speechEnds.removeFirst();
        _speechText.clear();
        return;
    }
    if (_biteAt == due) {
        _biteAt.reset();
        // The pellet goes when its time is up, wherever the head is by then; a makeTrial in
        // between changes the target but does not cancel the bite.
        if (_bitePellet >= 0 && _bitePellet < _foods.size())
            _foods.removeAt(_bitePellet);
        _bitePellet = -1;
        if (_foods.isEmpty())
            say(pickLine(happyLines()), t);
        // Arms the next bite, or with the pond empty just ends the eating.
        eatFood(t);
    }
}

void TarroAnimation::step(qint64 t)
{
    _now = t;
    const TarroSizes s = sizes();
    if (_swimming) {
        const double progress = std::clamp(double(t - _swimStart) / kSwimMs, 0.0, 1.0);
        _swimX = _swimFrom.x() + (_swimTo.x() - _swimFrom.x()) * progress;
        _swimY = _swimFrom.y() + (_swimTo.y() - _swimFrom.y()) * progress;
        _rippleValue = progress;
        const double least = s.leastMiddle();
        // Only the drawn middle is held back from the edges; the raw swim position is kept as it
        // is. At level 1 the least is 43.995, so a swim to x = 20 ends with the body at 43.995.
        _middlePoint = {std::max(_swimX, least), std::max(_swimY, least)};
        if (progress >= 1.0)
            _swimming = false;
    }
    // Runs from 0 up to 720 and starts over every 1500 ms; 375 ms into a cycle gives 180.
    _currentValue = double((t - _wriggleStart) % kWriggleMs) / kWriggleMs * kWriggleSpan;
    // The swing is 10 degrees to either side. A cycle holds two full swings at rest and four while
    // swimming, so the heading does not jump when the value wraps to 0.
    _heading = _baseAngle + 10 * sinDegrees(_currentValue * swingFrequency());
    _headPoint = calculatePoint(_middlePoint, s.bodyLength / 2, _heading);
    _leftEyePoint = calculatePoint(_middlePoint, s.bodyLength * 0.7, _heading - 15);
    _rightEyePoint = calculatePoint(_middlePoint, s.bodyLength * 0.7, _heading + 15);
    _mouthPoint = calculatePoint(_middlePoint, s.bodyLength * 0.8, _heading);
}

void TarroAnimation::makeTrial(double x, double y, qint64 now)
{
    advanceTo(now);
    _target = {x, y};
    trail(_now);
}

// Turns the pet towards the target and restarts the swim clock. Without a head it returns, leaving
// the target set but no swim begun.
void TarroAnimation::trail(qint64 t)
{
    if (!_headPoint)
        return;
    const QPointF m = _middlePoint;
    // The y difference is negated because screen y grows downwards: from (100, 100) to (100, 50)
    // gives 90 degrees, straight up.
    _baseAngle = std::atan2(-(_target.y() - m.y()), _target.x() - m.x()) * 180.0 / std::numbers::pi;
    // A swim interrupted halfway starts the next one where it got to.
    _swimFrom = {_swimX, _swimY};
    _swimTo = _target;
    _swimStart = t;
    _swimming = true;
    _rippleValue = 0;
}

void TarroAnimation::sayWord(const QString& text, qint64 now)
{
    advanceTo(now);
    say(text, _now);
}

void TarroAnimation::say(const QString& text, qint64 t)
{
    _speechText = text;
    // Each speech adds its own end and none is withdrawn: after texts at 0 and 1500 ms, the end at
    // 2000 clears the second one.
    _speechEnds.append(t + kSpeechMs);
}

void TarroAnimation::sayWordAt(const QString& text, qint64 at)
{
    _pendingSpeech = text;
    _pendingSpeechAt = at;
}

void TarroAnimation::addFood(qint64 count, qint64 now)
{
    advanceTo(now);
    const qint64 room = kMostFoods - _foods.size();
    // A negative count drops nothing; with 290 pellets present, a count of 20 drops 10.
    const qint64 dropped = std::clamp<qint64>(count, 0, room);
    for (qint64 i = 0; i < dropped; ++i) {
        // x falls in 100 to 899 and y in 100 to 499.
        const double x = _random.bounded(800) + 100;
        const double y = _random.bounded(400) + 100;
        const QColor color = foodColors().at(_random.bounded(int(foodColors().size())));
        _foods.append({x, y, color});
    }
    // Chooses again among all pellets and restarts the bite's wait, so food dropped 1000 ms into a
    // bite puts it off to 2500 ms.
    eatFood(_now);
}

void TarroAnimation::eatFood(qint64 t)
{
    _biteAt.reset();
    _bitePellet = -1;
    if (_foods.isEmpty() || !_headPoint) {
        _eating = false;
        return;
    }
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < _foods.size(); ++i) {
        const double d = distance(*_headPoint, {_foods[i].x, _foods[i].y});
        // With equal distances the earlier pellet wins.
        if (d < best) {
            best = d;
            _bitePellet = i;
        }
    }
    _eating = true;
    _target = {_foods[_bitePellet].x, _foods[_bitePellet].y};
    trail(t);
    // Pellets are only appended while a bite waits, so its index still names its pellet then.
    _biteAt = t + kBiteMs;
}

QString TarroAnimation::pickLine(const QStringList& lines)
{
    // The list must not be empty, as at() needs a valid index.
    return lines.at(_random.bounded(int(lines.size())));
}

TarroFrame TarroAnimation::frame(bool hasHeadImage) const
{
    TarroFrame f;
    f.head = _headPoint;
    f.target = _target;
    f.leftEye = _leftEyePoint;
    f.rightEye = _rightEyePoint;
    f.mouth = _mouthPoint;
    f.heading = _heading;
    f.sizes = sizes();
    f.stage = _stageLevel;
    f.wriggle = _currentValue;
    f.ripple = _rippleValue;
    f.speech = _speechText;
    f.foods = _foods;
    f.hasHeadImage = hasHeadImage;
    return f;
}
