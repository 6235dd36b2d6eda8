/*
 * Resolves the default look of a mind-map node from a cache of preferences, with built-in values
 * behind it. load() fills the cache for one theme, and the getters then look entries up by level
 * and property. Both sides build their names with key(), so they must keep using it to find the
 * same entries. While the cache is empty, the per-level getters return built-in values.
 */
#include "app/pages/com_service/mind_map/mind_map_style_config.h"

#include "app/utils/tools_util.h"
#include "lumenkit/config/rv_global.h"

#include <algorithm>

namespace mind_map_style_config {

const QString kTextColor = QStringLiteral("text_color");
const QString kBgColor = QStringLiteral("bg_color");
const QString kBorderColor = QStringLiteral("border_color");
const QString kLineColor = QStringLiteral("line_color");
const QString kBold = QStringLiteral("bold");
const QString kFontSize = QStringLiteral("font_size");

// Built-in colours by the node's real level: 1, 2, or any other.
QRgb builtInText(int level) { return level <= 2 && level >= 1 ? 0xFFFFFFFF : 0xFF46497C; }
QRgb builtInBg(int level)
{
    return level == 1 ? 0xFF3042A7 : level == 2 ? 0xFF8690E3 : 0xFFEEF0FE;
}
QRgb builtInLine(int) { return 0xFF727ECB; }
int builtInFontSize(int level)
{
    switch (level) {
    case 1: return 20;
    case 2: return 18;
    case 3: return 17;
    case 4: return 16;
    default: return 15;
    }
}

// The built-in functions take the level unclamped, while cache keys go through here: level 0 reads
// the entries of level 1 and level 9 those of level 5.
int keyLevel(int level)
{
    return std::clamp(level, 1, 5);
}

} // namespace mind_map_style_config

using namespace mind_map_style_config;

MindMapStyleConfig& MindMapStyleConfig::instance()
{
    static MindMapStyleConfig config;
    return config;
}

QString MindMapStyleConfig::key(int level, const QString& property)
{
    return QStringLiteral("mind%1_%2").arg(keyLevel(level)).arg(property);
}

QColor MindMapStyleConfig::colorOf(int level, const QString& property, QRgb builtIn) const
{
    // load() stores an invalid QVariant for a colour without a preference, so the value is tested
    // rather than the key's presence. Text that yields no colour also ends at the built-in one.
    const QVariant cached = values.value(key(level, property));
    if (cached.isValid() && !cached.isNull()) {
        if (auto color = Tools::hexToColorOrNull(cached.toString()))
            return *color;
    }
    return QColor::fromRgba(builtIn);
}

QColor MindMapStyleConfig::getDefTextColor(int level) const
{
    return colorOf(level, kTextColor, builtInText(level));
}

QColor MindMapStyleConfig::getDefBgColor(int level) const
{
    return colorOf(level, kBgColor, builtInBg(level));
}

QColor MindMapStyleConfig::getDefBorderColor(int level) const
{
    // The fallback is the built-in background, not the stored one: a preference for the background
    // alone leaves the border at its built-in shade.
    return colorOf(level, kBorderColor, builtInBg(level));
}

QColor MindMapStyleConfig::getDefLineColor(int level) const
{
    return colorOf(level, kLineColor, builtInLine(level));
}

bool MindMapStyleConfig::getDefBold(int level) const
{
    return values.value(key(level, kBold), false).toBool();
}

int MindMapStyleConfig::getDefFontSize(int level) const
{
    const int cached = values.value(key(level, kFontSize), 0).toInt();
    // 0 stands for "no size": it covers a missing key as well as a value toInt() cannot convert.
    return cached != 0 ? cached : builtInFontSize(level);
}

QVariant MindMapStyleConfig::getValue(const QString& key, const QVariant& defaultValue) const
{
    const QVariant v = values.value(key);
    // An entry can exist and still be invalid, in which case values.value(key, defaultValue) would
    // not return the default.
    return v.isValid() && !v.isNull() ? v : defaultValue;
}

void MindMapStyleConfig::load(const PreferenceReader& read, bool isDark)
{
    const QString suffix = isDark ? QStringLiteral("_dark") : QStringLiteral("_light");
    for (int n = 1; n <= 5; ++n) {
        for (const QString& colorProperty : {kTextColor, kBorderColor, kLineColor, kBgColor}) {
            // The suffix is used for reading only: for level 3 in the dark theme,
            // "mind3_text_color_dark" is stored as "mind3_text_color".
            const QVariant v = read(key(n, colorProperty) + suffix);
            // Storing the invalid QVariant matters, because it overwrites a colour left by the
            // theme loaded before.
            values.insert(key(n, colorProperty), v.isValid() && !v.isNull() ? QVariant(v.toString()) : QVariant());
        }
        const QVariant bold = read(key(n, kBold) + suffix);
        values.insert(key(n, kBold), bold.isValid() && !bold.isNull() ? bold.toBool() : false);
        const QVariant size = read(key(n, kFontSize) + suffix);
        // Sizes are resolved here, so level 3 without a preference caches 17.
        values.insert(key(n, kFontSize),
                      size.isValid() && !size.isNull() ? size.toLongLong() : qint64(builtInFontSize(n)));
    }
}

void MindMapStyleConfig::load(bool isDark)
{
    load(
        [](const QString& key) {
            const auto* prefs = RvGlobal::preferences();
            return prefs && prefs->contains(key) ? prefs->value(key).toVariant() : QVariant();
        },
        isDark);
}
