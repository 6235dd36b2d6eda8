#pragma once
// Window control on a Qt top-level widget. Events come from an event filter on the window.
#include "platform/desktop/window_control.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

namespace platform::desktop {

class QtWindowControl : public WindowControl {
    Q_OBJECT
public:
    explicit QtWindowControl(QWidget* window, QObject* parent = nullptr);

    Status ensureInitialized() override;
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) override;

    void show() override;
    void hide() override;
    void focus() override;
    bool isVisible() const override;
    bool isFocused() const override;

    void minimize() override;
    void maximize() override;
    void unmaximize() override;
    bool isMaximized() const override;
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void setAlwaysOnTop(bool on) override;
    bool isAlwaysOnTop() const override;
    void setSkipTaskbar(bool skip) override;
    bool isSkipTaskbar() const override { return _skipTaskbar; }
    void setResizable(bool on) override;
    void setMinimizable(bool on) override { _minimizable = on; }
    bool isMinimizable() const override { return _minimizable; }

    void setTitle(const QString& title) override;
    void setTitleBarHidden(bool hidden) override;
    void setMinimumSize(const QSize& size) override;
    void setSize(const QSize& size) override;
    QSize size() const override;

    void setPreventClose(bool on) override { _preventClose = on; }
    bool isPreventClose() const override { return _preventClose; }
    void close() override;
    void destroy() override;
    void startDragging() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Changing window flags re-creates the native window, which hides it; restore visibility.
    void setFlag(Qt::WindowType flag, bool on);

    QPointer<QWidget> _window;
    bool _preventClose = false;
    bool _destroying = false;
    bool _skipTaskbar = false;
    bool _minimizable = true;
    // The size limits from before the window was made not resizable; none while it is resizable.
    std::optional<std::pair<QSize, QSize>> _limitsBeforeFixed;
};

} // namespace platform::desktop
