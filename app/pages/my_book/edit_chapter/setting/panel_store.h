#pragma once
// How the settings panels take a preference write: a write that fails still holds for the run in
// the preferences, and the panels report nothing (each change takes effect at once, without a step
// that could show an error).
#include "platform/core/result.h"

namespace panel_store {

inline void stored(const platform::Status& status)
{
    platform::ignoreResult(status, "the value holds for the run; the panels report nothing by design");
}

} // namespace panel_store
