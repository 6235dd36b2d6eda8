#pragma once
// Control of the program's one window: showing it when ready with its start options, the frameless
// title bar, sizes, always-on-top, full screen, taskbar entry, prevent-close, and its events.
#include "platform/core/result.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace platform::desktop {

struct WindowOptions {
    std::optional<QSize> size;             // none: the host's default size
    bool center = false;
    std::optional<QSize> minimumSize;
    std::optional<QColor> backgroundColor;
    bool skipTaskbar = false;
    QString title;
    bool titleBarHidden = false;           // the program draws its own title bar
};

class WindowControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual Status ensureInitialized() = 0;
    // Applies the options and calls ready once the window can be shown (on a later turn).
    virtual void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isFocused() const = 0;

    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual bool isMaximized() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual bool isAlwaysOnTop() const = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual bool isSkipTaskbar() const = 0;
    // Not resizable keeps the window at its size (the screen's while full screen); resizable again
    // gives back the limits it had before.
    virtual void setResizable(bool on) = 0;
    // Not minimisable: minimize() does nothing and a minimise by the system is undone.
    virtual void setMinimizable(bool on) = 0;
    virtual bool isMinimizable() const = 0;

    virtual void setTitle(const QString& title) = 0;
    virtual void setTitleBarHidden(bool hidden) = 0;
    virtual void setMinimumSize(const QSize& size) = 0;
    virtual void setSize(const QSize& size) = 0;
    virtual QSize size() const = 0;

    // With prevent-close on, a close request (close() or the system's) emits closeRequested and
    // the window stays; destroy() always closes.
    virtual void setPreventClose(bool on) = 0;
    virtual bool isPreventClose() const = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
    // Starts moving the window with the pressed mouse (the title bar's drag area).
    virtual void startDragging() = 0;

Q_SIGNALS:
    void resized(const QSize& size);
    void focused();
    void blurred();
    void closeRequested();
};

} // namespace platform::desktop
