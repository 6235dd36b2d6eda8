#pragma once
// The English catalogue: the same texts as the Chinese one.
#include "app/resources/l10n/app_localizations_zh.h"

class AppLocalizationsEn : public AppLocalizationsZh {
public:
    QString localeName() const override { return QStringLiteral("en"); }
};
