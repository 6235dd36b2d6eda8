#pragma once
// A number picked in a range on one line: a slider that takes the free width, then the value as a
// whole number with an optional unit. The slider is our own (real values, a 4-high track with
// round ends and a small round thumb), as QSlider is integer and platform-styled; SliderRange holds
// its arithmetic so that positions, key steps and the number can be checked without a window.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

// Position along the track (0 at the start, 1 at the end) against value, and the arrow-key step.
struct SliderRange {
    double min = 0;
    double max = 1;

    // The slider reacts only when the range is not empty.
    bool enabled() const { return max > min; }
    // min + p × (max − min), p clamped to 0..1 so the ends give exactly min and max.
    double valueAt(double position) const;
    // (value − min) / (max − min), or 0 when the range is empty.
    double positionOf(double value) const;
    // One arrow key press: 5% of the range up (direction +1) or down (−1), clamped to the range.
    double stepped(double value, int direction) const;
};

struct SliderColors {
    QColor thumb;
    QColor activeTrack;
    QColor inactiveTrack;
};

class Slider : public QWidget {
    Q_OBJECT
public:
    Slider(SliderRange range, double value, SliderColors colors, QWidget* parent = nullptr);

    double value() const { return _value; }
    void setValue(double value);
    const SliderRange& range() const { return _range; }
    // The track's inset at each end: half the reaction halo.
    static constexpr double kTrackInset = 10;

    QSize sizeHint() const override { return {164, 20}; }
    QSize minimumSizeHint() const override { return {2 * int(kTrackInset), 20}; }

Q_SIGNALS:
    // A value other than the current one, from the pointer or the keyboard.
    void valueChanged(double value);
    // A drag or a tap ended (or was cancelled), with the last value.
    void changeEnded(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double trackWidth() const;
    void report(double value);
    void endDrag();
    void updateHalo();

    SliderRange _range;
    double _value;
    SliderColors _colors;
    std::optional<double> _dragPosition; // unclamped, while a pointer is down
    double _lastPointerX = 0;
    bool _hovered = false;
    double _haloRadius = 0;
    QVariantAnimation* _halo;
};

struct VnSeekBarConfig {
    double value = 0;
    std::optional<double> currentValue;
    double min = 0;
    double max = 1;
    QString unit;
    std::optional<QColor> color;
    std::function<void(int)> onChanged;
    std::function<void(double)> onChangeEnd;
};

class VnSeekBar : public QWidget {
    Q_OBJECT
public:
    explicit VnSeekBar(VnSeekBarConfig config, QWidget* parent = nullptr);
    // The slider's focus-out on destruction must not call back into a half-destroyed bar.
    ~VnSeekBar() override;

    // The number as shown: the value truncated toward zero, then the unit ("87.6" and "%" → "87%").
    static QString numberText(double value, const QString& unit);
    // The owner's rebuild: a present currentValue other than the previous one moves the slider.
    void reconfigure(VnSeekBarConfig config);

    double shownValue() const { return _value; }
    Slider* slider() const { return _slider; }
    QLabel* number() const { return _number; }

private:
    void display(double value);

    VnSeekBarConfig _config;
    double _value;
    Slider* _slider;
    QLabel* _number;
};
