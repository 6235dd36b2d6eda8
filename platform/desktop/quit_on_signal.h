#pragma once
// Turns SIGTERM and SIGINT into a normal, orderly QCoreApplication::quit() on the UI thread.
class QObject;

namespace platform::desktop {

// Installs the handlers once; safe to call again.
void quitOnTerminationSignals(QObject* context);

} // namespace platform::desktop
