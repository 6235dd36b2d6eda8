#pragma once
// The strip at the top of the frameless window: it moves the window when dragged (a double click
// toggles maximise and restore) and carries the minimise, maximise/restore and close buttons at its
// right. Optionally a widget at its left (12 in, vertically centred) and a colour layer over the
// strip below that widget. Failures of the window service are dropped.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class RvInkWell;

struct RvWindowCaptionOptions {
    // The strip's colour; none: the theme's primary colour, read at every paint so that a theme
    // change shows at once.
    std::optional<QColor> background;
    std::optional<QColor> buttonTint;      // tint of the three button pictures
    bool hideButtons = false;
    QWidget* stripWidget = nullptr;        // shown 12 from the left edge
    std::optional<QColor> overlayColor;    // a layer over the strip, under the strip widget
};

class RvWindowCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kHover = 0x33FFFFFF;       // white at 20 %
    static constexpr QRgb kCloseHover = 0xFFF44336;

    // `height` is the theme's extra title-bar height; 0 gives no strip.
    RvWindowCaption(int height, const RvWindowCaptionOptions& options, QWidget* parent = nullptr);

    RvInkWell* minimizeButton() const { return _min; }
    RvInkWell* maximizeButton() const { return _max; }
    RvInkWell* closeButton() const { return _close; }

    // What the three buttons do.
    static void minimizeWindow();
    static void toggleMaximizeWindow();
    static void closeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RvInkWell* makeButton(const QString& image, const QString& tooltip, QRgb hover, void (*action)());
    void placeChildren();

    RvWindowCaptionOptions _options;
    int _height;
    RvInkWell* _min = nullptr;
    RvInkWell* _max = nullptr;
    RvInkWell* _close = nullptr;
    QWidget* _overlay = nullptr;
};
