#pragma once
// The handle through which the pet page and the pond reach the pet: the page makes one with its
// own controller, hands it to its TarroView, and through it sets the levels, drops food after a
// feeding, sets the head picture and has the pet speak; the view starts the animation when it is
// built and moves it on with its frames.
//
// Two levels, set by the page: the drawing level gives the pet's size and the stage level its body
// parts. The page sets the stage from the cached level whenever that changes, and the drawing
// level from the cached level at the start of each level refresh, so a level-up shows its new
// body part at once and its new size at the next refresh.
//
// Nothing here keeps a timer: the delayed first speech and the bites are deadlines of the
// animation, which moves only while the view's frames run, so none can fire into a closed page.
#include "app/pages/com_service/tarro/tarro_animation.h"
#include "app/pages/com_service/tarro/tarro_head_picture.h"
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <functional>

class TarroController : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // The preference holding the path of the head picture.
    static inline const QString kTarroHead = QStringLiteral("tarro_head");
    static constexpr qint64 kFirstSayDelayMs = 1500;

    // The program's monotonic clock and a random seed.
    explicit TarroController(QObject* parent = nullptr);
    // Tests move a clock of their own and fix the random choices.
    TarroController(Clock clock, quint32 seed, QObject* parent = nullptr);

    void setDrawingLevel(qint64 level);
    qint64 drawingLevel() const { return _animation.drawingLevel(); }
    void setStageLevel(qint64 level);
    qint64 stageLevel() const { return _animation.stageLevel(); }

    // The target becomes (x, y) and the pet swims there (once the pond has drawn its first frame).
    void makeTrial(double x, double y);
    void sayWord(const QString& text);
    // Stores the path under "tarro_head" (a null path removes the key) and wears the picture when
    // the file is there and decodes; otherwise the drawn head shows and the stored path stays.
    // Returns the preference write's status.
    platform::Status setTarroHead(const QString& path);
    bool hasCustomTarroHead() const { return !_headPicture.isNull(); }
    // Drops `count` pellets (at most TarroAnimation::kMostFoods in the pond at once).
    void addFood(qint64 count);
    // One of the hunger lines, 1500 ms from now.
    void firstSay();
    // Cancels the first speech if it is still to come.
    void dispose();

    double targetX() const { return _animation.target().x(); }
    double targetY() const { return _animation.target().y(); }
    bool isEating() const { return _animation.isEating(); }

    // For the view: starts the animation (once) and moves it to the clock's time.
    void attach();
    void tick();
    qint64 now() const { return _clock(); }
    const TarroAnimation& animation() const { return _animation; }
    TarroHeadPicture& headPicture() { return _headPicture; }
    TarroFrame frame() const { return _animation.frame(hasCustomTarroHead()); }

Q_SIGNALS:
    // Something the pond shows changed outside the frames (a picture, food, speech, a level).
    void changed();

private:
    Clock _clock;
    TarroAnimation _animation;
    TarroHeadPicture _headPicture;
};
