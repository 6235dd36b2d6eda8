#pragma once
// What the program remembers about the current run apart from sync: whether the last edited
// chapter may still be reopened (once per run), and which of the run's one-at-a-time dialogs and
// downloads is up (the timed lock, the exit confirmation, the installer download), and how the
// run ends. The application owns one and hands it to the screens that open these.
#include <QObject>
#include <functional>

class AppSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canAutoJump READ canAutoJump WRITE setCanAutoJump NOTIFY canAutoJumpChanged)
    Q_PROPERTY(bool isAppLockShowing READ isAppLockShowing WRITE setIsAppLockShowing NOTIFY isAppLockShowingChanged)
    Q_PROPERTY(bool isExitDialogShowing READ isExitDialogShowing WRITE setIsExitDialogShowing NOTIFY
                   isExitDialogShowingChanged)
    Q_PROPERTY(bool isDownloadingInstaller READ isDownloadingInstaller WRITE setIsDownloadingInstaller NOTIFY
                   isDownloadingInstallerChanged)
public:
    explicit AppSession(QObject* parent = nullptr) : QObject(parent) {}

    // The last edited chapter has not been reopened yet in this run.
    bool canAutoJump() const { return _canAutoJump; }
    void setCanAutoJump(bool can);

    // The timed lock's dialog is up.
    bool isAppLockShowing() const { return _isAppLockShowing; }
    void setIsAppLockShowing(bool showing);

    // The exit confirmation is open.
    bool isExitDialogShowing() const { return _isExitDialogShowing; }
    void setIsExitDialogShowing(bool showing);

    // The installer download runs.
    bool isDownloadingInstaller() const { return _isDownloadingInstaller; }
    void setIsDownloadingInstaller(bool downloading);

    // The orderly end of the run (the close path, a started installer): the tray icon and the window
    // go, then the event loop ends with the code through exitProcess (QCoreApplication::exit when
    // none is set; tests set their own, as ending the test process's loop would end every later one).
    // Only the first call acts.
    void endProgram(int code);
    std::function<void(int code)> exitProcess;

Q_SIGNALS:
    void canAutoJumpChanged(bool canAutoJump);
    void isAppLockShowingChanged(bool isAppLockShowing);
    void isExitDialogShowingChanged(bool isExitDialogShowing);
    void isDownloadingInstallerChanged(bool isDownloadingInstaller);

private:
    bool _canAutoJump = true;
    bool _isAppLockShowing = false;
    bool _isExitDialogShowing = false;
    bool _isDownloadingInstaller = false;
    bool _ending = false;
};
