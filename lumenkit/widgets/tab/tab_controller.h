#pragma once
// The selection shared by a tab strip and its pages: the selected index, the one before it, and
// an animation value that runs from the previous index to the selected one while an animated
// change runs (200 ms by default) or follows the pages while they are dragged (`offset`).
// `changed` fires when the selection changes (at the start and at the end of an animated change);
// `animationTicked` fires at every change of the animation value.
#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;

class TabController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 200;

    TabController(int length, int initialIndex = 0, int animationDurationMs = kDefaultDurationMs,
                  QObject* parent = nullptr);
    ~TabController() override;

    int length() const { return _length; }
    int index() const { return _index; }
    int previousIndex() const { return _previousIndex; }
    double animationValue() const { return _value; }
    bool indexIsChanging() const { return _indexIsChanging; }
    int animationDurationMs() const { return _durationMs; }
    // The toolkit's "ease" curve the controller animates with.
    static QEasingCurve easeCurve();

    // Selects without animation.
    void setIndex(int index);
    // Selects with the controller's animation.
    void animateTo(int index);
    // The animation value less the index, within -1..1; setting it moves the value (pages dragged).
    double offset() const { return _value - _index; }
    void setOffset(double offset);

Q_SIGNALS:
    void changed();
    void animationTicked();

private:
    void changeIndex(int index, int durationMs);
    void setValue(double value);

    int _length;
    int _index;
    int _previousIndex;
    double _value;
    bool _indexIsChanging = false;
    int _durationMs;
    QVariantAnimation* _animation;
};
