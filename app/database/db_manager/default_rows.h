#pragma once
// What start-up does right after the store has opened and before the first screen: the default
// rows of the editor's small lists (symbols, phrases, web-helper site, toolbar entries,
// auto-replace rule, in that order), then the repair of outline rows without a parent.
#include "platform/core/result.h"

class DefaultRows {
public:
    static platform::Status createIfNeeded();
};
