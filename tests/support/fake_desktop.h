/*
 * Lets tests exercise code that uses the desktop services without a real window, tray, hot key or
 * dialog. Calls from the code under test change public fields and lists that the test reads, and
 * events happen when the test calls becomeReady(), press(), emitKey() or answer(). FakeDesktop
 * builds the set, gives ownership to a DesktopServices object and keeps plain pointers for the
 * test. Window, tray, hot key and keyboard fakes write to one log, so order can be checked across
 * them; the foreground and file dialog fakes keep their own lists. The set takes effect only after
 * install().
 */
#pragma once
// Fakes of the desktop services. Each records its calls as short lines in a shared log (for order
// checks) and lets the test drive its events.
#include "platform/desktop/desktop_services.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace fakes {

using CallLog = std::shared_ptr<QStringList>;

// Holds window state as plain flags. Title, title bar, size and dragging calls leave no line in
// the log, so they do not disturb a comparison of the logged order.
class FakeWindowControl : public platform::desktop::WindowControl {
public:
    // The log must not be null, as the logging calls use it without a check.
    explicit FakeWindowControl(CallLog log) : _log(std::move(log)) {}

    platform::Status ensureInitialized() override
    {
        _log->append(QStringLiteral("window.ensureInitialized"));
        // The call is logged before the result is chosen, so a failed attempt shows in the log
        // too.
        return initFails ? platform::Status::failure(QStringLiteral("no window")) : platform::Status::success();
    }
    void waitUntilReadyToShow(const platform::desktop::WindowOptions& options, std::function<void()> ready) override
    {
        _log->append(QStringLiteral("window.waitUntilReadyToShow"));
        lastOptions = options;
        // The size applies at once, before the window is ready. Without one in the options, the
        // earlier size stays, 800 by 600 at first.
        if (options.size)
            _size = *options.size;
        // The callback is only stored; nothing runs until the test calls becomeReady(). A second
        // call before that replaces the first callback.
        readyCallback = std::move(ready);
    }
    // Runs the pending ready callback, as the window does once it can be shown.
    void becomeReady()
    {
        // Runs from a local variable, so the callback may itself call waitUntilReadyToShow() and
        // store a new one. With nothing waiting, the call does nothing.
        if (auto ready = std::move(readyCallback))
            ready();
    }

    // Visibility and focus are tracked apart: show() gives no focus and hide() takes none away. A
    // test that needs the window to lose focus sets focusedNow itself.
    void show() override { _log->append(QStringLiteral("window.show")); visible = true; }
    void hide() override { _log->append(QStringLiteral("window.hide")); visible = false; }
    void focus() override { _log->append(QStringLiteral("window.focus")); focusedNow = true; }
    bool isVisible() const override { return visible; }
    bool isFocused() const override { return focusedNow; }
    // Leaves only a log line; the visible and maximized flags stay as they were.
    void minimize() override { _log->append(QStringLiteral("window.minimize")); }
    void maximize() override { _log->append(QStringLiteral("window.maximize")); maximized = true; }
    void unmaximize() override { _log->append(QStringLiteral("window.unmaximize")); maximized = false; }
    bool isMaximized() const override { return maximized; }
    void setFullScreen(bool on) override
    {
        _log->append(QStringLiteral("window.setFullScreen(%1)").arg(on ? "true" : "false"));
        fullScreen = on;
    }
    bool isFullScreen() const override { return fullScreen; }
    void setAlwaysOnTop(bool on) override
    {
        _log->append(QStringLiteral("window.setAlwaysOnTop(%1)").arg(on ? "true" : "false"));
        alwaysOnTop = on;
    }
    bool isAlwaysOnTop() const override { return alwaysOnTop; }
    void setSkipTaskbar(bool skip) override
    {
        _log->append(QStringLiteral("window.setSkipTaskbar(%1)").arg(skip ? "true" : "false"));
        skipTaskbar = skip;
    }
    bool isSkipTaskbar() const override { return skipTaskbar; }
    void setResizable(bool on) override
    {
        _log->append(QStringLiteral("window.setResizable(%1)").arg(on ? "true" : "false"));
        resizable = on;
    }
    void setMinimizable(bool on) override
    {
        _log->append(QStringLiteral("window.setMinimizable(%1)").arg(on ? "true" : "false"));
        minimizable = on;
    }
    bool isMinimizable() const override { return minimizable; }
    void setTitle(const QString& t) override { title = t; }
    void setTitleBarHidden(bool hidden) override { titleBarHidden = hidden; }
    void setMinimumSize(const QSize& size) override { minimumSize = size; }
    void setSize(const QSize& size) override { _size = size; }
    QSize size() const override { return _size; }
    void setPreventClose(bool on) override
    {
        _log->append(QStringLiteral("window.setPreventClose(%1)").arg(on ? "true" : "false"));
        preventClose = on;
    }
    bool isPreventClose() const override { return preventClose; }
    void close() override
    {
        _log->append(QStringLiteral("window.close"));
        // With preventClose set, closing only emits closeRequested and leaves the decision to the
        // listener. Without it just the log line is written: neither visible nor destroyed
        // changes.
        if (preventClose)
            Q_EMIT closeRequested();
    }
    // Sets a flag only; the fake can still be used and inspected afterwards.
    void destroy() override { _log->append(QStringLiteral("window.destroy")); destroyed = true; }
    void startDragging() override {}

    // Set before the code under test starts to make ensureInitialized() fail.
    bool initFails = false;
    platform::desktop::WindowOptions lastOptions;
    std::function<void()> readyCallback;
    bool visible = false, focusedNow = false, maximized = false, fullScreen = false, alwaysOnTop = false;
    bool skipTaskbar = false, titleBarHidden = false, preventClose = false, destroyed = false;
    bool resizable = true, minimizable = true;
    QString title;
    QSize minimumSize;

private:
    CallLog _log;
    QSize _size{800, 600};
};

class FakeSystemTray : public platform::desktop::SystemTray {
public:
    explicit FakeSystemTray(CallLog log) : _log(std::move(log)) {}
    bool isAvailable() const override { return available; }
    // Path and tip are stored even when the result is a failure, so a test can check them in both
    // cases.
    platform::Status init(const QString& path, const QString& tip) override
    {
        _log->append(QStringLiteral("tray.init"));
        iconPath = path;
        toolTip = tip;
        return available ? platform::Status::success() : platform::Status::failure(QStringLiteral("no tray"));
    }
    void setContextMenu(const QStringList& items) override
    {
        _log->append(QStringLiteral("tray.setContextMenu"));
        menuItems = items;
    }
    // Counted instead of logged, so a pop-up does not appear in order checks.
    void popUpContextMenu() override { ++menuPopUps; }
    void destroy() override
    {
        _log->append(QStringLiteral("tray.destroy"));
        destroyed = true;
    }

    // Drives both isAvailable() and the result of init(), so the two agree.
    bool available = true;
    QString iconPath, toolTip;
    QStringList menuItems;
    int menuPopUps = 0;
    bool destroyed = false;

private:
    CallLog _log;
};

class FakeHotKeyService : public platform::desktop::HotKeyService {
public:
    explicit FakeHotKeyService(CallLog log) : _log(std::move(log)) {}
    platform::Status registerHotKey(const platform::desktop::HotKey& hotKey, std::function<void()> keyDown,
                                    std::function<void()> keyUp = {}) override
    {
        _log->append(QStringLiteral("hotKeys.register"));
        // Registering an identifier again replaces its entry, callbacks included; the log then has
        // two register lines for one entry.
        entries[hotKey.identifier] = Entry{hotKey, std::move(keyDown), std::move(keyUp)};
        return platform::Status::success();
    }
    void unregister(const QString& identifier) override
    {
        // Logged only when an entry was really removed, whereas unregisterAll() logs even with
        // nothing registered.
        if (entries.erase(identifier))
            _log->append(QStringLiteral("hotKeys.unregister"));
    }
    void unregisterAll() override
    {
        _log->append(QStringLiteral("hotKeys.unregisterAll"));
        entries.clear();
    }
    bool isRegistered(const QString& identifier) const override { return entries.count(identifier) != 0; }

    // Presses the registered hot key with this key and these modifiers; false when none matches.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Goes through the entries in identifier order and fires only the first match: if "a" and
        // "b" share a combination, "a" runs. Modifiers must be equal, so Ctrl+Shift+K does not
        // fire an entry for Ctrl+K.
        for (auto& [id, entry] : entries) {
            if (entry.hotKey.key == key && entry.hotKey.modifiers == modifiers) {
                // Calls a copy, because the handler may unregister its own hot key and so destroy
                // the stored function while it runs. Returning right after also avoids using an
                // iterator that may no longer be valid.
                if (auto down = entry.keyDown)
                    down();
                return true;
            }
        }
        return false;
    }

    struct Entry {
        platform::desktop::HotKey hotKey;
        // press() calls only keyDown. A test that needs the release takes keyUp from entries and
        // calls it.
        std::function<void()> keyDown, keyUp;
    };
    std::map<QString, Entry> entries;

private:
    CallLog _log;
};

class FakeKeyboardListener : public platform::desktop::KeyboardListener {
public:
    explicit FakeKeyboardListener(CallLog log) : _log(std::move(log)) {}
    bool initialize() override
    {
        _log->append(QStringLiteral("keyboard.initialize"));
        // The callback works whatever this returns: emitKey() checks neither available nor whether
        // initialize() was called.
        return available;
    }
    void setCallback(std::function<void(const platform::desktop::KeyboardEvent&)> cb) override
    {
        _log->append(QStringLiteral("keyboard.setCallback"));
        callback = std::move(cb);
    }
    // Delivers the event directly, before returning; without a callback it is dropped.
    void emitKey(const QString& label, bool keyDown = true)
    {
        if (callback)
            callback(platform::desktop::KeyboardEvent{keyDown, label});
    }

    bool available = true;
    std::function<void(const platform::desktop::KeyboardEvent&)> callback;

private:
    CallLog _log;
};

class FakeForegroundWindow : public platform::desktop::ForegroundWindow {
public:
    quintptr foregroundWindow() const override { return front; }
    // Succeeds for every handle, 0 included, and makes it the front window. Tests set front
    // directly to act as if another window had come forward.
    bool setForegroundWindow(quintptr handle) override
    {
        broughtToFront.push_back(handle);
        front = handle;
        return true;
    }
    quintptr front = 0;
    // In call order, with repeats kept.
    std::vector<quintptr> broughtToFront;
};

// Answers file dialogs from a queue: each call takes the next answer (a path, or nothing for a
// cancelled dialog); with no answer queued the dialog is cancelled. With `holdAnswers` the call
// waits until the test calls answer(), as a dialog left open does.
class FakeFileDialogs : public platform::desktop::FileDialogs {
public:
    // What one dialog call asked for; parts that its kind does not use stay empty.
    struct Request {
        QString kind; // "open", "save" or "folder"
        QString title, fileName;
        QStringList extensions;
        QString startFolder; // a folder dialog's
    };

    void openFile(const QString& title, const QStringList& extensions, QObject* context,
                  platform::desktop::PathChosen done) override
    {
        ask(Request{QStringLiteral("open"), title, {}, extensions, {}}, context, std::move(done));
    }
    void saveFile(const QString& title, const QString& fileName, const QStringList& extensions, QObject* context,
                  platform::desktop::PathChosen done) override
    {
        ask(Request{QStringLiteral("save"), title, fileName, extensions, {}}, context, std::move(done));
    }
    void pickFolder(const QString& title, const QString& startFolder, QObject* context,
                    platform::desktop::PathChosen done) override
    {
        ask(Request{QStringLiteral("folder"), title, {}, {}, startFolder}, context, std::move(done));
    }

    // Answers the held dialog; false when none is open.
    bool answer(std::optional<QString> path)
    {
        if (!_pending)
            return false;
        // The callback is taken out and the member cleared before it runs, so it can open another
        // held dialog without that one being wiped afterwards.
        auto done = std::move(_pending);
        _pending = nullptr;
        // A context that was given and has since been destroyed means the callback is dropped,
        // though answer() still returns true. A dialog opened without a context is answered as
        // usual.
        const bool gone = _pendingHadContext && !_pendingContext;
        if (!gone)
            done(std::move(path));
        return true;
    }
    bool isOpen() const { return static_cast<bool>(_pending); }

    // Used from the front: with a path and then an empty optional queued, the first dialog gets
    // the path, the second is cancelled, and so is a third because the queue is empty.
    QList<std::optional<QString>> answers;
    // While this is on, dialogs leave the queue of answers untouched.
    bool holdAnswers = false;
    QList<Request> requests;

private:
    void ask(Request request, QObject* context, platform::desktop::PathChosen done)
    {
        // Recorded before any answer, so the callback already finds its request in the list.
        requests.append(std::move(request));
        if (holdAnswers) {
            // Only one dialog can be held; a second one replaces the callback of the first, which
            // is then never called.
            _pending = std::move(done);
            _pendingContext = context;
            _pendingHadContext = context != nullptr;
            return;
        }
        // Answers inside the call itself, before openFile(), saveFile() or pickFolder() returns.
        // The answer leaves the queue before the callback runs, so a dialog opened from there gets
        // the next one.
        done(answers.isEmpty() ? std::nullopt : answers.takeFirst());
    }

    platform::desktop::PathChosen _pending;
    QPointer<QObject> _pendingContext;
    // Needed because a null QPointer alone cannot tell a context that was destroyed from one that
    // was never given.
    bool _pendingHadContext = false;
};

// A full set of fakes sharing one log; install() makes them the process's services.
struct FakeDesktop {
    // Shared ownership keeps the log alive as long as this object or one of the fakes holds it.
    CallLog log = std::make_shared<QStringList>();
    platform::desktop::DesktopServices services;
    // This and the pointers below do not own their fakes; services does. Putting another object
    // into services leaves the matching pointer dangling.
    FakeWindowControl* window;
    FakeSystemTray* tray;
    FakeHotKeyService* hotKeys;
    FakeKeyboardListener* keyboard;
    FakeForegroundWindow* foreground;
    FakeFileDialogs* fileDialogs;

    FakeDesktop()
    {
        services.window = std::make_unique<FakeWindowControl>(log);
        services.tray = std::make_unique<FakeSystemTray>(log);
        services.hotKeys = std::make_unique<FakeHotKeyService>(log);
        services.keyboard = std::make_unique<FakeKeyboardListener>(log);
        services.foreground = std::make_unique<FakeForegroundWindow>();
        // The cast is valid because the object was created with exactly this type a few lines
        // above.
        window = static_cast<FakeWindowControl*>(services.window.get());
        tray = static_cast<FakeSystemTray*>(services.tray.get());
        hotKeys = static_cast<FakeHotKeyService*>(services.hotKeys.get());
        keyboard = static_cast<FakeKeyboardListener*>(services.keyboard.get());
        foreground = static_cast<FakeForegroundWindow*>(services.foreground.get());
        services.fileDialogs = std::make_unique<FakeFileDialogs>();
        fileDialogs = static_cast<FakeFileDialogs*>(services.fileDialogs.get());
    }
    ~FakeDesktop()
    {
        // Uninstalls only if this set is still the current one, so a set installed later by
        // someone else stays in place.
        if (&platform::desktop::DesktopServices::current() == &services)
            platform::desktop::DesktopServices::install(nullptr);
    }
    // Hands over the address of a member, so this object has to live as long as the services are
    // in use.
    void install() { platform::desktop::DesktopServices::install(&services); }
};

} // namespace fakes
