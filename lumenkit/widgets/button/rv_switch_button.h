#pragma once
// The library's on/off switch: a 37 × 18 track (transparent when off, the active colour when on,
// with a 1.5 border) and a white round thumb, 45 × 26 in all. It never changes its own value: a
// click reports the requested value through the change callback and the parent sets the new value,
// to which the thumb then slides in 200 ms. Without a callback, or when disabled, it only shows
// its value.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

class RvSwitchButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 45;
    static constexpr int kHeight = 26;

    RvSwitchButton(bool value, std::function<void(bool)> onChanged = {}, bool disabled = false,
                   std::optional<QColor> activeColor = std::nullopt, QWidget* parent = nullptr);

    bool value() const { return _value; }
    // The parent's answer: the thumb slides to the new side.
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged) { _onChanged = std::move(onChanged); }
    bool isInteractive() const { return _onChanged && !_disabled; }
    // 0 off … 1 on, as drawn now.
    double position() const { return _position; }
    QColor activeColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _value;
    std::function<void(bool)> _onChanged;
    bool _disabled;
    std::optional<QColor> _activeColor;
    double _position;
    QVariantAnimation* _animation;
};
