#pragma once
// The default style of mind-map nodes per level (1 to 5, level 5 serving every deeper level):
// a cache filled from the preferences of the theme in force, with built-in values behind it.
#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class MindMapStyleConfig {
public:
    // Reads one preference: an invalid QVariant when the key holds nothing.
    using PreferenceReader = std::function<QVariant(const QString& key)>;

    static MindMapStyleConfig& instance();

    QColor getDefTextColor(int level) const;
    QColor getDefBgColor(int level) const;
    QColor getDefBorderColor(int level) const;
    QColor getDefLineColor(int level) const;
    bool getDefBold(int level) const;
    int getDefFontSize(int level) const;
    QVariant getValue(const QString& key, const QVariant& defaultValue = {}) const;

    // Replaces all 30 cached entries with the preferences of the light or the dark theme.
    void load(const PreferenceReader& read, bool isDark);
    // The same from the application's preferences store.
    void load(bool isDark);

    // The cache key of a property at a node level ("mind3_font_size").
    static QString key(int level, const QString& property);

    // The cache, by key without the theme suffix.
    QVariantMap values;

private:
    QColor colorOf(int level, const QString& property, QRgb builtIn) const;
};
