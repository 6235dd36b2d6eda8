#pragma once
// Picks the library's texts by the locale's language: English for "en", Chinese for everything
// else. The application loads a locale through RvLocalizationDelegate when its locale changes;
// library views read RvIntl::currentResource() when they build.
#include "lumenkit/resources/l10n/rv_strings.h"

#include <QLocale>
#include <map>
#include <memory>

class RvIntl {
public:
    explicit RvIntl(QLocale locale);

    const QLocale& locale() const { return _locale; }
    const RvBaseString& localizedResource() const;

    // The current instance's texts; Chinese (zh_CN) before any locale was loaded.
    static const RvBaseString& currentResource();
    // Makes a new instance for the locale the current one.
    static RvIntl& load(const QLocale& locale);

private:
    QLocale _locale;
    std::map<QString, std::shared_ptr<RvBaseString>> _resources;
};

class RvLocalizationDelegate {
public:
    static RvLocalizationDelegate& delegate();
    bool isSupported(const QLocale& locale) const;
    // Writes one trace line (off by default) and makes the locale's RvIntl current.
    RvIntl& load(const QLocale& locale);
    // A rebuilt application keeps its loaded texts unless the locale changes.
    bool shouldReload() const { return false; }
};
