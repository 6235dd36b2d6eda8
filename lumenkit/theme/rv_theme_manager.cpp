/*
 * Stores themes in a hash and resolves each request in two steps: getConfig() picks the theme by
 * current id, then the static getters pick a part of it or the library default. The getters return
 * copies, so their results outlive a later registerConfig().
 */
#include "lumenkit/theme/rv_theme_manager.h"

#include "lumenkit/theme/default/rv_default_config_utils.h"

RvThemeManager& RvThemeManager::instance()
{
    static RvThemeManager manager;
    return manager;
}

RvThemeManager::RvThemeManager()
{
    checkAndInitRvConfig();
}

void RvThemeManager::checkAndInitRvConfig()
{
    if (!isRvThemeConfig())
        _configs.insert(RV_THEME_CONFIG_ID, RvDefaultConfigUtils::defaultAllConfig());
}

void RvThemeManager::registerConfig(const RvThemeConfig& config, const QString& id)
{
    _configs.insert(id, config);
}

const RvThemeConfig& RvThemeManager::getConfig() const
{
    auto found = _configs.constFind(themeConfigId());
    // With the current id "dark" not registered, the lookup misses and the seeded theme is served
    // instead.
    if (found != _configs.constEnd())
        return *found;
    auto fallback = _configs.constFind(RV_THEME_CONFIG_ID);
    Q_ASSERT(fallback != _configs.constEnd()); // seeded at construction, never removed
    return *fallback;
}

bool RvThemeManager::isRvThemeConfig() const
{
    return _configs.contains(RV_THEME_CONFIG_ID);
}

RvCommonThemeConfig RvThemeManager::getCommonConfig()
{
    const auto& config = instance().getConfig();
    // The default replaces a missing part as a whole, not field by field: a commonConfig with only
    // primaryColor set leaves its other colours empty.
    return config.commonConfig ? *config.commonConfig : RvDefaultConfigUtils::defaultCommonConfig();
}

QColor RvThemeManager::primaryColor()
{
    // This colour applies only when the theme has a common part without a primaryColor; with no
    // common part, the default's 0xFF3A559B is used.
    return QColor::fromRgba(getCommonConfig().primaryColor.value_or(0xFF40A9FF));
}

std::optional<RvFormThemeConfig> RvThemeManager::getFormConfig()
{
    return instance().getConfig().formConfig;
}

RvDialogThemeConfig RvThemeManager::getDialogConfig()
{
    const auto& config = instance().getConfig();
    return config.dialogConfig ? *config.dialogConfig : RvDefaultConfigUtils::defaultDialogConfig();
}

RvButtonThemeConfig RvThemeManager::getButtonConfig()
{
    const auto& config = instance().getConfig();
    return config.buttonThemeConfig ? *config.buttonThemeConfig : RvDefaultConfigUtils::defaultButtonConfig();
}

QString& RvThemeManager::themeConfigId()
{
    static QString id = RV_THEME_CONFIG_ID;
    return id;
}
