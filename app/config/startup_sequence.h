#pragma once
// The program's start, in a fixed order: keyboard listener, hot-key reset, window control, title-bar
// height, preferences, window size and showing, background pictures and custom font, the store,
// default rows and outline repair, the root application, and the boss key Ctrl+H.
//
// The neighbours each step calls come in as hooks, so tests can watch the order with fakes. A step
// that must succeed (background pictures, the store, its default rows) and fails ends the sequence
// through `fail` with a message for the user; the program then exits instead of showing an empty
// window. A preferences file that could not be used is reported through `notify` and start-up
// goes on with what could be restored.
#include "platform/core/result.h"
#include "platform/desktop/desktop_services.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class AppSettings;

struct StartupHooks {
    std::function<platform::Status()> openPreferences;
    std::function<platform::Status()> unZipBgPic;
    std::function<platform::Status()> openStore;
    std::function<platform::Status()> createDefaultRows;
    std::function<void()> runRootApplication;
    // Reports a failed step to the user and ends the program.
    std::function<void(const QString& message)> fail;
    // Tells the user of a problem that start-up got past (a preferences file that could not be
    // read), once the window is up.
    std::function<void(const QString& message)> notify;
};

class StartupSequence : public QObject {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 34;
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 400;

    // The settings (owned by the caller, alive as long as the keyboard listener) decide whether
    // key presses make sounds.
    StartupSequence(platform::desktop::DesktopServices& desktop, const AppSettings& settings, StartupHooks hooks,
                    QObject* parent = nullptr);

    // Runs the steps up to showing the window now and the rest on later turns of the event loop.
    void start();

    bool isFinished() const { return _finished; }
    bool hasFailed() const { return _failed; }

    // The window's first size from the last one stored: each side raised to the minimum, or none
    // when either stored side is not above 0.
    static std::optional<QSize> initialWindowSize(double width, double height);
    // The keyboard listener's callback: a key-down fires the key's sound event while typing
    // sounds or the particle burst are on.
    static void listener(const AppSettings& settings, const platform::desktop::KeyboardEvent& event);

Q_SIGNALS:
    void finished();

private:
    void runTail();
    void failWith(const QString& message);

    platform::desktop::DesktopServices& _desktop;
    const AppSettings& _settings;
    StartupHooks _hooks;
    QString _preferencesProblem;
    bool _finished = false;
    bool _failed = false;
};
