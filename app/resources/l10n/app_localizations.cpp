/*
 * Keeps one instance of each catalogue and the pointer to the one in use. The delegate chooses by
 * language alone and answers null for a language it lacks; S::load() puts Chinese in that place,
 * so S has a catalogue to return at any time.
 */
#include "app/resources/l10n/app_localizations.h"

#include "app/resources/l10n/app_localizations_en.h"
#include "app/resources/l10n/app_localizations_zh.h"

namespace app_localizations_detail {

const AppLocalizationsZh& chinese()
{
    // Built at the first call and kept until the program ends, so the pointers and references
    // handed out stay valid.
    static const AppLocalizationsZh catalogue;
    return catalogue;
}

const AppLocalizationsEn& english()
{
    static const AppLocalizationsEn catalogue;
    return catalogue;
}

// Null until S::load() has run; current() answers with Chinese until then.
const AppLocalizations* g_current = nullptr;

} // namespace app_localizations_detail

bool AppLocalizationsDelegate::isSupported(const QLocale& locale)
{
    // QLocale already maps deprecated language codes ("iw" to Hebrew and the like).
    return locale.language() == QLocale::English || locale.language() == QLocale::Chinese;
}

const AppLocalizations* AppLocalizationsDelegate::load(const QLocale& locale)
{
    // The languages here must match those of isSupported().
    switch (locale.language()) {
    case QLocale::English: return &app_localizations_detail::english();
    case QLocale::Chinese: return &app_localizations_detail::chinese();
    default: return nullptr;
    }
}

const AppLocalizations& S::load(const QLocale& locale)
{
    const AppLocalizations* catalogue = AppLocalizationsDelegate::load(locale);
    // A French locale, for example, yields null and so makes Chinese current.
    app_localizations_detail::g_current = catalogue ? catalogue : &app_localizations_detail::chinese();
    return *app_localizations_detail::g_current;
}

const AppLocalizations& S::current()
{
    return app_localizations_detail::g_current ? *app_localizations_detail::g_current
                                               : app_localizations_detail::chinese();
}
