/*
 * Drives one top-level widget that it does not own and reports what happens to it as signals.
 * Requests go straight to the widget, while its resize, activation, state and close events come
 * back through eventFilter(). The window is held by a QPointer, so once it is destroyed requests
 * do nothing and queries return false or an invalid size. The close and minimise policies are
 * plain flags that the event filter reads when such an event arrives.
 */
#include "platform/desktop/qt_window_control.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform::desktop {

QtWindowControl::QtWindowControl(QWidget* window, QObject* parent) : WindowControl(parent), _window(window)
{
    Q_ASSERT(window);
    window->installEventFilter(this);
}

Status QtWindowControl::ensureInitialized()
{
    if (!_window)
        return Status::failure(QStringLiteral("窗口不存在"));
    return Status::success();
}

// Applies the options while the window can still be hidden, then runs ready on a later turn of the
// event loop, never from inside this call. Options that are not set leave the window as it is,
// except skipTaskbar and center, which are plain switches.
void QtWindowControl::waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready)
{
    if (!_window)
        return;
    if (options.titleBarHidden)
        setTitleBarHidden(true);
    // isNull, not isEmpty: an empty but non-null title is still applied.
    if (!options.title.isNull())
        setTitle(options.title);
    if (options.minimumSize)
        setMinimumSize(*options.minimumSize);
    if (options.size)
        setSize(*options.size);
    // Alpha 255 is fully opaque and needs no translucent surface.
    if (options.backgroundColor && options.backgroundColor->alpha() < 255)
        _window->setAttribute(Qt::WA_TranslucentBackground, true);
    setSkipTaskbar(options.skipTaskbar);
    if (options.center) {
        const QScreen* screen = _window->screen() ? _window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // This comes after the size is applied, because the position depends on it. An 800x600
            // window on an available area of 1920x1040 at the origin has its centre put at (959,
            // 519), which moves its top left corner to (560, 220).
            QRect frame(QPoint(0, 0), _window->size());
            frame.moveCenter(screen->availableGeometry().center());
            _window->move(frame.topLeft());
        }
    }
    QPointer<QWidget> window = _window;
    // The timer is dropped if this object is destroyed first, and the guarded pointer covers the
    // window going away alone.
    QTimer::singleShot(0, this, [window, ready = std::move(ready)] {
        if (window && ready)
            ready();
    });
}

void QtWindowControl::show()
{
    if (!_window)
        return;
    // show() would leave a minimised window minimised, so that state has to be cleared.
    if (_window->isMinimized())
        _window->showNormal();
    else
        _window->show();
}

void QtWindowControl::hide()
{
    if (_window)
        _window->hide();
}

void QtWindowControl::focus()
{
    if (!_window)
        return;
    _window->raise();
    _window->activateWindow();
}

bool QtWindowControl::isVisible() const
{
    return _window && _window->isVisible();
}

bool QtWindowControl::isFocused() const
{
    return _window && _window->isActiveWindow();
}

void QtWindowControl::minimize()
{
    // This stops only requests made through this class; a minimise that comes from the window
    // system is undone in eventFilter().
    if (_window && _minimizable)
        _window->showMinimized();
}

void QtWindowControl::maximize()
{
    if (_window)
        _window->showMaximized();
}

void QtWindowControl::unmaximize()
{
    if (_window)
        _window->showNormal();
}

bool QtWindowControl::isMaximized() const
{
    return _window && _window->isMaximized();
}

void QtWindowControl::setFullScreen(bool on)
{
    if (!_window)
        return;
    // showNormal() also ends the maximised state, so turning full screen off is ignored unless the
    // window is in it.
    if (on)
        _window->showFullScreen();
    else if (_window->isFullScreen())
        _window->showNormal();
}

bool QtWindowControl::isFullScreen() const
{
    return _window && _window->isFullScreen();
}

void QtWindowControl::setAlwaysOnTop(bool on)
{
    setFlag(Qt::WindowStaysOnTopHint, on);
}

bool QtWindowControl::isAlwaysOnTop() const
{
    return _window && _window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void QtWindowControl::setSkipTaskbar(bool skip)
{
    // Qt has no portable taskbar switch: a hidden window has no entry and a shown one has one.
    // The flag is kept so callers can ask; hiding and showing do the visible part.
    _skipTaskbar = skip;
}

// Fixing the size overwrites both size limits of the widget, so they are saved first and put back
// when resizing is allowed again.
void QtWindowControl::setResizable(bool on)
{
    if (!_window)
        return;
    if (on) {
        if (_limitsBeforeFixed) {
            _window->setMinimumSize(_limitsBeforeFixed->first);
            _window->setMaximumSize(_limitsBeforeFixed->second);
            _limitsBeforeFixed.reset();
        }
        return;
    }
    // Saved only on the first of repeated calls. With a minimum of 400x300 and the window fixed at
    // 800x600, a second save would record 800x600 as both limits, and the window could never be
    // resized again.
    if (!_limitsBeforeFixed)
        _limitsBeforeFixed = std::pair(_window->minimumSize(), _window->maximumSize());
    // A full-screen request is applied later by the window system: fixing the window at its size
    // of now would hold it at the size from before and keep it from filling the screen.
    const QScreen* screen = _window->screen();
    _window->setFixedSize(_window->isFullScreen() && screen ? screen->geometry().size() : _window->size());
}

void QtWindowControl::setTitle(const QString& title)
{
    if (_window)
        _window->setWindowTitle(title);
}

void QtWindowControl::setTitleBarHidden(bool hidden)
{
    setFlag(Qt::FramelessWindowHint, hidden);
}

void QtWindowControl::setMinimumSize(const QSize& size)
{
    if (_window)
        _window->setMinimumSize(size);
}

void QtWindowControl::setSize(const QSize& size)
{
    if (_window)
        _window->resize(size);
}

QSize QtWindowControl::size() const
{
    return _window ? _window->size() : QSize();
}

void QtWindowControl::close()
{
    if (_window)
        _window->close();
}

// Closes the window even while closing is prevented. The flag stays set afterwards, so later close
// events are not held back either.
void QtWindowControl::destroy()
{
    if (!_window)
        return;
    _destroying = true;
    _window->close();
}

void QtWindowControl::startDragging()
{
    // windowHandle() is null until the native window has been created.
    if (_window && _window->windowHandle())
        _window->windowHandle()->startSystemMove();
}

void QtWindowControl::setFlag(Qt::WindowType flag, bool on)
{
    // An unchanged flag returns early, which spares the window being hidden and shown again for
    // nothing.
    if (!_window || _window->windowFlags().testFlag(flag) == on)
        return;
    const bool visible = _window->isVisible();
    _window->setWindowFlag(flag, on);
    if (visible)
        _window->show();
}

// Runs before the window sees its own events. Returning false passes an event on to the window;
// only a prevented close is kept from it.
bool QtWindowControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        Q_EMIT resized(static_cast<QResizeEvent*>(event)->size());
        break;
    case QEvent::WindowActivate:
        Q_EMIT focused();
        break;
    case QEvent::WindowDeactivate:
        Q_EMIT blurred();
        break;
    case QEvent::WindowStateChange:
        if (!_minimizable && _window->isMinimized()) {
            // Undone on the next turn: the window system is still finishing the minimise now.
            QTimer::singleShot(0, this, [this] {
                // The state is tested again because the window may have been restored in between.
                // Only the minimised bit is cleared, so a maximised window comes back maximised.
                if (_window && _window->isMinimized())
                    _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
            });
        }
        break;
    case QEvent::Close:
        if (_preventClose && !_destroying) {
            // A close event starts out accepted, so swallowing it is not enough: it must be
            // ignored for the window to stay open.
            event->ignore();
            Q_EMIT closeRequested();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::desktop
