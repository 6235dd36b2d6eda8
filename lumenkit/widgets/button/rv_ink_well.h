#pragma once
// The library's basic tappable surface around one child: a rounded, optionally bordered background
// with the press highlight and hover colour, a tooltip and five pointer callbacks.
#include <QColor>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

class RvInkWell : public QWidget {
    Q_OBJECT
public:
    // The toolkit's standard feedback colours.
    static constexpr QRgb kSplashHighlight = 0x66BCBCBC;
    static constexpr QRgb kHover = 0x0A000000;
    static constexpr int kLongPressMs = 500;

    explicit RvInkWell(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }

    void setOnTap(std::function<void()> onTap);
    void setOnTapUp(std::function<void(QPointF)> onTapUp) { _onTapUp = std::move(onTapUp); }
    void setOnLongPress(std::function<void()> onLongPress) { _onLongPress = std::move(onLongPress); }
    void setOnSecondaryTapUp(std::function<void(QPointF)> onSecondaryTapUp) { _onSecondaryTapUp = std::move(onSecondaryTapUp); }
    void setOnHover(std::function<void(bool)> onHover) { _onHover = std::move(onHover); }

    void setRadius(double radius);
    void setPadding(double horizontal, double vertical);
    void setBgColor(const QColor& color);
    void setBorderColor(const QColor& color);
    void setBorderWidth(double width);
    // true: the standard highlight and hover colours; false: none, or the given hover colour.
    void setSplash(bool splash);
    void setHoverColor(const std::optional<QColor>& color);
    void setTooltipText(const QString& text) { setToolTip(text); }

    double radius() const { return _radius; }
    // A fully transparent border colour takes the background colour.
    QColor effectiveBorderColor() const;
    // The padding less the border width, never below 0.
    QMargins innerPadding() const;
    // The colour laid over the background now (pressed or hovered), transparent when none.
    QColor feedbackColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyPadding();
    bool takesPrimary() const { return _onTap || _onTapUp || _onLongPress; }

    QWidget* _child = nullptr;
    std::function<void()> _onTap;
    std::function<void(QPointF)> _onTapUp;
    std::function<void()> _onLongPress;
    std::function<void(QPointF)> _onSecondaryTapUp;
    std::function<void(bool)> _onHover;
    double _radius = 0;
    double _paddingH = 0;
    double _paddingV = 0;
    QColor _bgColor = Qt::transparent;
    QColor _borderColor = Qt::transparent;
    double _borderWidth = 0;
    bool _splash = true;
    std::optional<QColor> _hoverColor;
    bool _pressed = false;
    bool _hovered = false;
    bool _longPressed = false;
    QTimer* _longPressTimer;
};
