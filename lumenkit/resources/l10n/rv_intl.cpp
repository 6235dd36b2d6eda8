/*
 * Holds one current RvIntl in a function-local pointer and resolves texts through it.
 * RvLocalizationDelegate::load() replaces that instance, and currentResource() creates a Chinese
 * one if nothing was loaded before the first read.
 */
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/utils/rv_trace.h"

#include <QDebug>

namespace rv_intl_detail {
std::unique_ptr<RvIntl>& current()
{
    static std::unique_ptr<RvIntl> c;
    return c;
}
} // namespace rv_intl_detail

RvIntl::RvIntl(QLocale locale) : _locale(std::move(locale))
{
    _resources.emplace(QStringLiteral("en"), std::make_shared<RvStringEn>());
    _resources.emplace(QStringLiteral("zh"), std::make_shared<RvStringZh>());
}

const RvBaseString& RvIntl::localizedResource() const
{
    // QLocale already maps deprecated codes ("iw", "in") to their current languages.
    const QString code = QLocale::languageToCode(_locale.language());
    // For en_GB the code is "en" and hits directly; for fr_FR "fr" misses and the second lookup
    // yields the "zh" entry, which the constructor must therefore keep registering.
    auto it = _resources.find(code);
    if (it == _resources.end())
        it = _resources.find(QStringLiteral("zh"));
    return *it->second;
}

const RvBaseString& RvIntl::currentResource()
{
    auto& c = rv_intl_detail::current();
    if (!c)
        c = std::make_unique<RvIntl>(RvStringZh::locale());
    return c->localizedResource();
}

RvIntl& RvIntl::load(const QLocale& locale)
{
    auto& c = rv_intl_detail::current();
    // Destroys the previous instance with its text objects, so references obtained before a load
    // must not be kept.
    c = std::make_unique<RvIntl>(locale);
    return *c;
}

RvLocalizationDelegate& RvLocalizationDelegate::delegate()
{
    static RvLocalizationDelegate d;
    return d;
}

bool RvLocalizationDelegate::isSupported(const QLocale& locale) const
{
    const QString code = QLocale::languageToCode(locale.language());
    // Narrower than the lookup: "fr" is unsupported here, yet localizedResource() still serves it
    // Chinese.
    return code == QLatin1String("zh") || code == QLatin1String("en");
}

RvIntl& RvLocalizationDelegate::load(const QLocale& locale)
{
    qCDebug(lcTrace).noquote() << "RvLocalizationDelegate load: locale =" << locale.name() + ","
                       << QLocale::territoryToCode(locale.territory()) + ","
                       << QLocale::languageToCode(locale.language());
    return RvIntl::load(locale);
}
