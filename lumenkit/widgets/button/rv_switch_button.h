#pragma once
// The library's on/off switch: a 37 × 18 track (transparent when off, the active colour when on,
// with a 1.5 border) and a white round thumb with two soft shadows, 45 × 26 in all. It is a checkable
// button (keyboard focus, Space toggles, toggled, accessibility), but it never changes its own value:
// a click, a key or a drag reports the requested value through the change callback and the parent
// sets the new value. A new value eases the thumb over in 200 ms; after a drag the thumb settles
// linearly from where it was let go. Pressing stretches the thumb towards the middle. Without a
// callback, or when disabled, it only shows its value and its mouse events reach the parent.
#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <functional>
#include <optional>

class QVariantAnimation;

// The switch's drawing geometry, apart from the widget so it can be checked on its own.
namespace rv_switch_geometry {
constexpr double kTrackWidth = 37;
constexpr double kTrackHeight = 18;
constexpr double kTrackRadius = 9;
constexpr double kTrackInnerStart = 9;
constexpr double kTrackInnerEnd = 28;
constexpr double kTrackInnerLength = 19;
constexpr double kThumbRadius = 7.5;
constexpr double kMaxStretch = 7;

// The track centred in a control of this size.
QRectF trackRect(QSizeF control);
// The thumb for position v (0 off … 1 on), press reaction r (0 … 1) and direction.
QRectF thumbRect(QSizeF control, double v, double r, bool rightToLeft);
// A finished drag asks for "on" from the middle on.
inline bool dragMeansOn(double position) { return position >= 0.5; }
} // namespace rv_switch_geometry

class RvSwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 45;
    static constexpr int kHeight = 26;

    RvSwitchButton(bool value, std::function<void(bool)> onChanged = {}, bool disabled = false,
                   std::optional<QColor> activeColor = std::nullopt, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    // The parent's answer: the thumb moves to the new side.
    void setValue(bool value) { setChecked(value); }
    void setOnChanged(std::function<void(bool)> onChanged);
    // Disabled: the switch only shows its value (its owner handles the clicks).
    void setDisplayOnly(bool disabled);
    bool isInteractive() const { return _onChanged && !_disabled; }
    // 0 off … 1 on, as drawn now.
    double position() const { return _position; }
    // 0 … 1: how far the thumb is stretched by a press.
    double reaction() const { return _reaction; }
    QColor activeColor() const;
    void setActiveColor(std::optional<QColor> color);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The request goes to the parent instead of flipping the checked state.
    void nextCheckState() override;
    void checkStateSet() override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void applyInteractivity();
    void resumePositionAnimation(bool linear);
    void runReaction(bool forward);

    std::function<void(bool)> _onChanged;
    bool _disabled;
    std::optional<QColor> _activeColor;
    double _position;
    double _reaction = 0;
    bool _needsPositionAnimation = false;
    bool _dragging = false;
    bool _keyboardFocus = false;
    double _pressX = 0;
    double _lastX = 0;
    QVariantAnimation* _positionAnimation;
    QVariantAnimation* _reactionAnimation;
};
