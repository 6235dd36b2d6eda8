#pragma once
// The few texts that several screens share (name, slogan, About introduction, pull-to-refresh
// footer), in a Chinese and an English catalogue. The program always runs in Chinese; the English
// catalogue exists for completeness of the locale table.
#include <QLocale>
#include <QString>

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    virtual QString localeName() const = 0;
    virtual QString appName() const = 0;
    virtual QString appSlogan() const = 0;
    virtual QString appIntroduction() const = 0;
    virtual QString refreshFooterDrag() const = 0;
    virtual QString refreshFooterArmed() const = 0;
    virtual QString refreshFooterLoading() const = 0;
    virtual QString refreshFooterLoaded() const = 0;
    virtual QString refreshFooterNoMore() const = 0;
    virtual QString refreshFooterFailed() const = 0;
    // "%T" stands for the time of the last load.
    virtual QString refreshFooterLastTime() const = 0;
};

// Loads the catalogue of a locale: English for "en", Chinese for "zh" (any region).
class AppLocalizationsDelegate {
public:
    static bool isSupported(const QLocale& locale);
    // Null for an unsupported locale.
    static const AppLocalizations* load(const QLocale& locale);
    static bool shouldReload() { return false; }
};

// The current catalogue, for code that has no locale at hand. Chinese until something is loaded.
class S {
public:
    static const AppLocalizations& load(const QLocale& locale);
    static const AppLocalizations& current();
};
