#pragma once
// Diagnostic traces of normal use (the locale loaded, tray events, row heights): off unless
// QT_LOGGING_RULES turns "pennova.trace.debug" on, so a normal run writes nothing to stderr.
// Failures keep their warnings.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)
