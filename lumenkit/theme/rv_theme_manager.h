#pragma once
// Keeps the registered themes by id and serves the one named by RvGlobal::themeConfigId(),
// falling back to the theme registered under RV_THEME_CONFIG_ID. Readers ask at every build and keep
// no copy, so a theme switch shows at the next rebuild.
#include "lumenkit/theme/configs/rv_theme_config.h"

#include <QColor>
#include <QHash>
#include <QString>

inline const QString RV_THEME_CONFIG_ID = QStringLiteral("RV_THEME_CONFIG_ID");

class RvThemeManager {
public:
    // Every construction yields the one instance, made (and seeded) at first use.
    static RvThemeManager& instance();

    // Stores config under id, replacing one stored there.
    void registerConfig(const RvThemeConfig& config, const QString& id);
    // The theme named by the current id, else the fallback one.
    const RvThemeConfig& getConfig() const;
    bool isRvThemeConfig() const;

    static RvCommonThemeConfig getCommonConfig();
    // The current theme's primary colour (sky blue when the theme names none).
    static QColor primaryColor();
    // As stored: empty for a theme registered without a form part.
    static std::optional<RvFormThemeConfig> getFormConfig();
    static RvDialogThemeConfig getDialogConfig();
    static RvButtonThemeConfig getButtonConfig();

    // The id of the current theme, RV_THEME_CONFIG_ID until the application picks one; the library
    // globals read and set it (RvGlobal::themeConfigId).
    static QString& themeConfigId();

private:
    RvThemeManager();
    void checkAndInitRvConfig();

    QHash<QString, RvThemeConfig> _configs;
};
