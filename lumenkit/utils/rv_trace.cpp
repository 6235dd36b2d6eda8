/*
 * Defines the trace category whose default threshold drops debug messages.
 */
#include "lumenkit/utils/rv_trace.h"

Q_LOGGING_CATEGORY(lcTrace, "pennova.trace", QtInfoMsg)
