#pragma once
// The preferences file and the held settings of the page benchmarks, opened and loaded as at the
// program's start, in a folder of their own.
#include "app/config/app_settings.h"
#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

struct OpenedPreferences {
    OpenedPreferences()
    {
        if (const auto opened = RvGlobal::init(folder.path()); !opened.ok()) {
            std::fprintf(stderr, "preferences: %s\n", qPrintable(opened.error()));
            std::abort();
        }
        settings.load();
    }
    ~OpenedPreferences() { RvGlobal::reset(); }
    OpenedPreferences(const OpenedPreferences&) = delete;
    OpenedPreferences& operator=(const OpenedPreferences&) = delete;

    QTemporaryDir folder;
    AppSettings settings;
};
