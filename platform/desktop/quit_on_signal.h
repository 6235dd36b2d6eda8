#pragma once
// Turns SIGTERM and SIGINT into a normal, orderly end of the event loop (QCoreApplication::exit(0)) on the UI thread.
class QObject;

namespace platform::desktop {

// Catches the signals from here on, before there is an application: one that comes while the
// program is still starting is kept and quits it once the event loop runs. Safe to call again.
bool catchTerminationSignals();

// Catches the signals (if not yet) and quits the application on one; safe to call again.
void quitOnTerminationSignals(QObject* context);

} // namespace platform::desktop
