/*
 * Draws the strip at the top of a frameless window and passes its mouse actions to the platform's
 * window control. A left press starts a window drag, a double click toggles maximising, and up to
 * three square buttons at the right minimise, toggle and close. The children are placed by hand in
 * placeChildren, which runs at the end of construction and on each resize. The window control is
 * looked up anew for each action, and without one the action does nothing.
 */
#include "lumenkit/widgets/appbar/rv_window_caption.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "platform/desktop/desktop_services.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace rv_window_caption_detail {

// The pointer may be null and stays owned by the services, so callers test it and do not keep it.
platform::desktop::WindowControl* windowService()
{
    return platform::desktop::DesktopServices::current().window.get();
}

// Paints nothing and lets every pointer event through to the strip below.
class PassThroughLayer : public QWidget {
public:
    PassThroughLayer(const QColor& color, QWidget* parent) : QWidget(parent), _color(color)
    {
        // The layer lies over the whole strip, buttons included. Without this attribute it would
        // swallow their clicks and the presses that drag the window.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Fills the whole layer with its colour; a translucent one tints the strip and the buttons
    // below.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

} // namespace rv_window_caption_detail

using rv_window_caption_detail::windowService;

RvWindowCaption::RvWindowCaption(int height, const RvWindowCaptionOptions& options, QWidget* parent)
    : QWidget(parent), _options(options), _height(std::max(0, height))
{
    setFixedHeight(_height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The buttons are as wide as the strip is high, so a strip of height 0 gets none.
    if (!_options.hideButtons && _height > 0) {
        _min = makeButton(QStringLiteral("assets/images/common/ic_min.png"), QStringLiteral("最小化"), kHover,
                          &RvWindowCaption::minimizeWindow);
        _max = makeButton(QStringLiteral("assets/images/common/ic_max.png"), QStringLiteral("最大化"), kHover,
                          &RvWindowCaption::toggleMaximizeWindow);
        _close = makeButton(QStringLiteral("assets/images/common/ic_close.png"), QStringLiteral("关闭窗口"), kCloseHover,
                            &RvWindowCaption::closeWindow);
    }
    if (_options.overlayColor)
        _overlay = new rv_window_caption_detail::PassThroughLayer(*_options.overlayColor, this);
    if (_options.stripWidget) {
        // The caption becomes the parent and so deletes the widget with itself.
        _options.stripWidget->setParent(this);
        _options.stripWidget->raise();
    }
    placeChildren();
}

RvInkWell* RvWindowCaption::makeButton(const QString& image, const QString& tooltip, QRgb hover, void (*action)())
{
    auto* picture = new QLabel;
    const double ratio = devicePixelRatioF();
    // The pixmap is made for the pixel ratio at creation time. Without a tint an invalid colour is
    // passed.
    picture->setPixmap(RvLibraryAssets::pixmap(image, QSize(22, 22), ratio,
                                               _options.buttonTint.value_or(QColor())));
    picture->setFixedSize(22, 22);
    picture->setAlignment(Qt::AlignCenter);
    auto* centre = new QWidget;
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture, 0, Qt::AlignCenter);
    auto* button = new RvInkWell(centre, this);
    // The object name is the last part of the path, for example "ic_min.png", and lets the button
    // be found by name.
    button->setObjectName(image.section(QLatin1Char('/'), -1));
    button->setSplash(false);
    button->setHoverColor(QColor::fromRgba(hover));
    button->setTooltipText(tooltip);
    // The actions are static functions that need no caption object, so a plain function pointer is
    // enough.
    button->setOnTap(action);
    button->setFixedSize(_height, _height);
    return button;
}

void RvWindowCaption::placeChildren()
{
    int x = width();
    // Placed from the right edge inwards. In a strip 800 wide and 32 high, close stands at 768,
    // maximise at 736 and minimise at 704. A missing button takes no place, and x ends as the left
    // edge of the last one placed.
    for (RvInkWell* button : {_close, _max, _min}) {
        if (!button)
            continue;
        x -= _height;
        button->move(x, 0);
    }
    if (_overlay) {
        _overlay->setGeometry(rect());
        // The stacking order depends on the order of these steps: the overlay goes above the
        // buttons, then the strip widget above the overlay, so it is not tinted.
        _overlay->raise();
    }
    if (QWidget* strip = _options.stripWidget) {
        const QSize hint = strip->sizeHint();
        const int h = std::min(hint.height(), _height);
        // The widget starts 12 from the left, is centred vertically and ends before the buttons.
        // With x at 704 it gets at most 692, and a hint 20 high in a strip of 32 puts it at y 6.
        // The lower bound of 0 prevents a negative width in a very narrow window.
        strip->setGeometry(12, (_height - h) / 2, std::max(0, std::min(hint.width(), x - 12)), h);
        strip->raise();
    }
}

void RvWindowCaption::resizeEvent(QResizeEvent*) { placeChildren(); }

void RvWindowCaption::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _options.background.value_or(RvThemeManager::primaryColor()));
}

void RvWindowCaption::mousePressEvent(QMouseEvent* event)
{
    // The first press of a double click arrives here too; Qt delivers the second one to
    // mouseDoubleClickEvent instead.
    if (event->button() == Qt::LeftButton)
        if (auto* window = windowService())
            window->startDragging();
    QWidget::mousePressEvent(event);
}

void RvWindowCaption::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        toggleMaximizeWindow();
}

void RvWindowCaption::minimizeWindow()
{
    if (auto* window = windowService())
        window->minimize();
}

void RvWindowCaption::toggleMaximizeWindow()
{
    auto* window = windowService();
    if (!window)
        return;
    // The state is asked from the window each time, not remembered here, so the toggle stays right
    // when the window was maximised by some other means.
    if (window->isMaximized())
        window->unmaximize();
    else
        window->maximize();
}

void RvWindowCaption::closeWindow()
{
    if (auto* window = windowService())
        window->close();
}
