/*
 * Brings the program up in two stages. start() sets up the keyboard listener, hot keys, window
 * control and preferences, then requests the window; runTail() follows from the event loop and
 * prepares pictures, store and default rows before running the root application. The work is done
 * through hooks and desktop services, and an absent one is skipped. A preferences problem is
 * remembered and told in the second stage, while a failed picture, store or row step ends the
 * sequence through failWith().
 */
#include "app/config/startup_sequence.h"

#include "app/config/app_settings.h"
#include "app/config/global.h"
#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/window_utils.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDebug>
#include <QTimer>
#include <QUuid>
#include <algorithm>

// Desktop services and settings are kept by reference, so both must outlive the sequence; the
// settings must also outlive the keyboard callback, which refers to them directly.
StartupSequence::StartupSequence(platform::desktop::DesktopServices& desktop, const AppSettings& settings,
                                 StartupHooks hooks, QObject* parent)
    : QObject(parent), _desktop(desktop), _settings(settings), _hooks(std::move(hooks))
{
}

std::optional<QSize> StartupSequence::initialWindowSize(double width, double height)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes. A stored width of 0, the fallback for a missing key, gives no size even if the height
    // is valid.
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    // Each side is raised to its minimum separately, then the fraction is cut off.
    return QSize(int(std::max(width, double(kMinWidth))), int(std::max(height, double(kMinHeight))));
}

void StartupSequence::listener(const AppSettings& settings, const platform::desktop::KeyboardEvent& event)
{
    // Key releases are dropped, and so are presses while both typing sounds and particle burst are
    // off. The settings are read per event, so switching one on takes effect at the next press.
    if (!event.keyDown || !(settings.keyboardVoiceEnable() || settings.liHuaEnable()))
        return;
    platform::ignoreResult(EventBusUtils::global()->fire(KeyVoiceEvent::getInstance(event.label)),
                           "a closed bus means the program is closing: no sound to play");
}

void StartupSequence::start()
{
    // 1. The keyboard listener feeds the typing sounds; without one the program simply has none.
    if (auto* keyboard = _desktop.keyboard.get(); keyboard && keyboard->initialize())
        keyboard->setCallback(
            [&settings = _settings](const platform::desktop::KeyboardEvent& event) { listener(settings, event); });

    // 2. The UI binding is the QApplication, which exists before the sequence starts.
    // 3. No system-wide hot key of an earlier run stays registered.
    if (auto* hotKeys = _desktop.hotKeys.get())
        hotKeys->unregisterAll();

    // 4., 5.
    auto* window = _desktop.window.get();
    if (window) {
        // A failure is only logged; the window is still configured and shown below.
        if (auto ready = window->ensureInitialized(); !ready)
            qWarning().noquote() << "window control:" << ready.error();
    }
    Global::titleBarHeight = kTitleBarHeight;

    // 6. The store is always open afterwards (empty when nothing could be restored).
    if (_hooks.openPreferences) {
        if (auto opened = _hooks.openPreferences(); !opened) {
            qWarning().noquote() << "preferences:" << opened.error();
            // Kept for runTail(), which passes it to the notify hook.
            _preferencesProblem = opened.error();
        }
    }

    // 7., 8.
    if (window) {
        platform::desktop::WindowOptions options;
        // Needs the preferences opened above; read earlier, the last size could not be found.
        options.size = initialWindowSize(RvSpUtil::getDouble(QStringLiteral("lastWindowWidth"), 0),
                                         RvSpUtil::getDouble(QStringLiteral("lastWindowHeight"), 0));
        options.center = true;
        options.minimumSize = QSize(kMinWidth, kMinHeight);
        options.backgroundColor = QColor(Qt::transparent);
        options.skipTaskbar = false;
        options.title = QStringLiteral("Pennova");
        options.titleBarHidden = true;
        window->waitUntilReadyToShow(options, [window] {
            window->show();
            window->focus();
        });
    }

    // 9. onwards run after start() has returned, as the window comes up.
    QTimer::singleShot(0, this, &StartupSequence::runTail);
}

// Runs once from the timer, which has this object as its context, so destroying the sequence first
// cancels it. The order matters: each failing step returns before the root application could run
// without its data.
void StartupSequence::runTail()
{
    if (!_preferencesProblem.isEmpty() && _hooks.notify)
        _hooks.notify(_preferencesProblem);
    if (_hooks.unZipBgPic) {
        if (auto unpacked = _hooks.unZipBgPic(); !unpacked) {
            failWith(QStringLiteral("无法准备背景图片：%1").arg(unpacked.error()));
            return;
        }
    }
    if (_hooks.openStore) {
        if (auto opened = _hooks.openStore(); !opened) {
            failWith(QStringLiteral("无法打开数据：%1").arg(opened.error()));
            return;
        }
    }
    // 11. to 14. in one go, so the store and the default rows exist before the first page.
    if (_hooks.createDefaultRows) {
        if (auto created = _hooks.createDefaultRows(); !created) {
            failWith(QStringLiteral("无法准备默认数据：%1").arg(created.error()));
            return;
        }
    }
    if (_hooks.runRootApplication)
        _hooks.runRootApplication();
    if (auto* hotKeys = _desktop.hotKeys.get()) {
        // A fresh identifier is made for each run; a refused registration is logged and does not
        // stop the start.
        platform::desktop::HotKey bossKey{QUuid::createUuid().toString(QUuid::WithoutBraces), Qt::Key_H,
                                          Qt::ControlModifier, platform::desktop::HotKeyScope::System};
        if (auto registered = hotKeys->registerHotKey(bossKey, &WindowUtils::toggleBossKey); !registered)
            qWarning().noquote() << "boss key:" << registered.error();
    }
    // Set before the signal, so its slots already find the sequence finished.
    _finished = true;
    Q_EMIT finished();
}

// The flag is set before the hook runs, and the callers return right afterwards, so finished() is
// not emitted for a failed start.
void StartupSequence::failWith(const QString& message)
{
    _failed = true;
    qWarning().noquote() << message;
    if (_hooks.fail)
        _hooks.fail(message);
}
