// The settings that travel in a backup: the two export lists and their restore.
#include "app/utils/backup_util.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/number_text.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace backup_util_settings_cpp {

using Key = BackupUtil::ExportedKey;

// Makes a text key with a null default, so that an unset one is exported as null and not as an
// empty text.
Key text(const char* key, bool bgPicOnly = false)
{
    return Key{QString::fromLatin1(key), SettingEntity::kText, QJsonValue(), bgPicOnly};
}
Key flag(const QString& key, bool def) { return Key{key, SettingEntity::kBool, QJsonValue(def)}; }
Key flag(const char* key, bool def) { return flag(QString::fromLatin1(key), def); }
Key integer(const char* key, qint64 def, bool bgPicOnly = false)
{
    return Key{QString::fromLatin1(key), SettingEntity::kInt, QJsonValue(def), bgPicOnly};
}
Key real(const char* key, double def) { return Key{QString::fromLatin1(key), SettingEntity::kDouble, QJsonValue(def)}; }

// Builds 16 fixed keys, 50 keys for the five levels and one last flag, 67 in all. restorableKeys
// is filled from this list too, so a key added here is both exported and accepted on restore.
QList<Key> makeCommonKeys()
{
    QList<Key> keys{
        Key{AccountUtils::kWebdavUrl, SettingEntity::kText, QJsonValue(AccountUtils::kDefaultWebdavUrl)},
        text("sp_key_of_webdav_username"),
        flag("sp_key_of_tts_enable", false),
        flag("sp_key_of_auto_show_keyboard", true),
        flag("sp_key_of_last_open_gang_float", true),
        integer("sp_key_of_write_text_count_show_type", 1),
        flag("sp_key_of_copy_count_enable", false),
        flag("sp_key_of_delete_count_enable", true),
        flag("sp_key_of_is_format_indent", true),
        flag("sp_key_of_is_format_ch_en_space", true),
        flag("sp_key_of_is_format_remove_space", false),
        text("sp_key_of_write_bg_pic_day", true),
        text("sp_key_of_write_bg_pic_night", true),
        integer("sp_key_of_write_bg_pic_alpha", 255, true),
        text("sp_key_of_def_bg_pic", true),
        integer("sp_key_of_chapter_sort_type", 0),
    };
    // Each level adds ten keys: four colours in two modes, such as "mind1_line_color_dark", and
    // two bold flags. The colours have no default, so unset ones travel as null.
    for (int n = 1; n <= 5; ++n) {
        const QString level = QStringLiteral("mind%1").arg(n);
        for (const char* part : {"_line_color", "_text_color", "_bg_color", "_border_color"}) {
            for (const char* mode : {"_dark", "_light"})
                keys.append(Key{level + QLatin1String(part) + QLatin1String(mode), SettingEntity::kText, QJsonValue()});
        }
        keys.append(flag(level + QStringLiteral("_bold_dark"), false));
        keys.append(flag(level + QStringLiteral("_bold_light"), false));
    }
    keys.append(flag("line_color_follow", true));
    return keys;
}

QList<Key> makePcKeys()
{
    return {
        real("sp_key_of_write_line_spacing_ios", 14.0),
        real("sp_key_of_write_char_spacing_ios", 2.0),
        real("sp_key_of_write_padding_horizontal_left_edit_ios", 20.0),
        real("sp_key_of_write_padding_horizontal_right_edit_ios", 20.0),
        text("edit_action_menus"),
        flag("edit_action_menus_is_reverse", true),
        flag("edit_action_menus_show_text", false),
    };
}

// The effective value of a key as its export text; null for an unset text.
std::optional<QString> exportValue(const Key& key)
{
    switch (key.type) {
    case SettingEntity::kText: {
        // Without a default the fallback is a null QString, which the isNull test below turns into
        // no value. Testing isEmpty instead would also export a text set to empty as null, and a
        // null row removes the key when restored.
        const QString value = RvSpUtil::getString(key.key, key.defaultValue.isString() ? key.defaultValue.toString() : QString());
        return value.isNull() ? std::nullopt : std::optional<QString>(value);
    }
    case SettingEntity::kBool:
        return RvSpUtil::getBool(key.key, key.defaultValue.toBool()) ? QStringLiteral("true") : QStringLiteral("false");
    case SettingEntity::kInt:
        return QString::number(RvSpUtil::getInt(key.key, key.defaultValue.toInteger()));
    // The two lists hold only text, flag, whole-number and real keys, so this branch serves
    // kDouble.
    default:
        return NumberText::formatDouble(RvSpUtil::getDouble(key.key, key.defaultValue.toDouble()));
    }
}

QList<SettingEntity> exportRows(const QList<Key>& keys)
{
    // Read once, so the four background-picture rows go out together or not at all.
    const bool bgPic = WriteSpUtil::isBackupBgPic();
    QList<SettingEntity> rows;
    for (const Key& key : keys) {
        if (key.bgPicOnly && !bgPic)
            continue;
        // A null value still gets its row, so that restoring it clears the key on the receiving
        // device instead of leaving the old value there.
        rows.append(SettingEntity{key.key, key.type, exportValue(key)});
    }
    return rows;
}

// The keys a restore may touch, looked up by settingChanges for their type and background-picture
// mark. The table is built on the first call from both lists; were a key in both, the desktop
// entry would win, as insert replaces.
const QHash<QString, Key>& restorableKeys()
{
    static const QHash<QString, Key> keys = [] {
        QHash<QString, Key> all;
        for (const Key& key : BackupUtil::commonKeys())
            all.insert(key.key, key);
        for (const Key& key : BackupUtil::pcKeys())
            all.insert(key.key, key);
        return all;
    }();
    return keys;
}

// A whole-number key takes rows of either integer type code, since settingChanges parses both
// alike; the other keys need exactly their own code.
bool typeFits(qint64 rowType, qint64 keyType)
{
    if (keyType == SettingEntity::kInt)
        return rowType == SettingEntity::kInt || rowType == SettingEntity::kInt2;
    return rowType == keyType;
}

// A decimal integer: optional minus sign and ASCII digits, nothing else.
std::optional<qint64> strictInt(const QString& text)
{
    // The pattern turns away text that toLongLong would let pass, such as a number with leading
    // spaces.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,19}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // Nineteen digits can still overflow: 9999999999999999999 matches the pattern but exceeds
    // 9223372036854775807, so toLongLong clears ok and the text counts as unreadable.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString unreadableRow(const QString& key)
{
    return QStringLiteral("备份中的设置无法读取：%1 的值不正确").arg(key);
}

} // namespace backup_util_settings_cpp

using namespace backup_util_settings_cpp;

const QList<BackupUtil::ExportedKey>& BackupUtil::commonKeys()
{
    static const QList<ExportedKey> keys = makeCommonKeys();
    return keys;
}

const QList<BackupUtil::ExportedKey>& BackupUtil::pcKeys()
{
    static const QList<ExportedKey> keys = makePcKeys();
    return keys;
}

QList<SettingEntity> BackupUtil::getCommonSetting() { return exportRows(commonKeys()); }

QList<SettingEntity> BackupUtil::getPCSetting() { return exportRows(pcKeys()); }

// Collects changes without writing, so a bad row late in the list cannot leave earlier ones
// applied. An absent list gives no changes, which is not an error.
platform::Result<QList<QPair<QString, QJsonValue>>> BackupUtil::settingChanges(
    const std::optional<QList<SettingEntity>>& list, const QString& rootFilePath)
{
    QList<QPair<QString, QJsonValue>> changes;
    if (!list)
        return changes;
    const bool bgPic = WriteSpUtil::isBackupBgPic();
    const QString coverPrefix = rootFilePath + QStringLiteral("/Pennova/cover/");
    for (const SettingEntity& row : *list) {
        if (!row.key)
            continue;
        const auto known = restorableKeys().constFind(*row.key);
        if (known == restorableKeys().constEnd())
            continue;
        if (known->bgPicOnly && !bgPic)
            continue;
        // Tested before the type, so a null row removes its key even when its type code is missing
        // or does not fit.
        if (!row.value) {
            changes.append({*row.key, QJsonValue()});
            continue;
        }
        const qint64 type = row.type.value_or(-1);
        if (!typeFits(type, known->type))
            continue;
        const QString& value = *row.value;
        switch (type) {
        case SettingEntity::kText: {
            QString textValue = value;
            // With root "/data", the value "/data/Pennova/cover/a.png" becomes "a.png", which no
            // longer depends on where the root lies. An empty root must skip this: the prefix
            // would be just "/Pennova/cover/" and would be cut out of the middle of other paths.
            if (!rootFilePath.isEmpty())
                textValue.remove(coverPrefix);
            changes.append({*row.key, QJsonValue(textValue)});
            break;
        }
        case SettingEntity::kBool:
            // Only the exact text "true" turns the flag on; "True" or "1" gives false. A flag row
            // therefore cannot fail the restore, unlike a number row.
            changes.append({*row.key, QJsonValue(value == QLatin1String("true"))});
            break;
        case SettingEntity::kInt:
        case SettingEntity::kInt2: {
            const auto number = strictInt(value);
            // Returning here drops the changes collected so far, so one bad number stops the whole
            // restore.
            if (!number)
                return platform::Error{unreadableRow(*row.key)};
            changes.append({*row.key, QJsonValue(*number)});
            break;
        }
        default: {
            const auto number = NumberText::parseDouble(value);
            // JSON has no form for infinity or NaN, so such a number counts as unreadable too.
            if (!number || !std::isfinite(*number))
                return platform::Error{unreadableRow(*row.key)};
            changes.append({*row.key, QJsonValue(*number)});
            break;
        }
        }
    }
    return changes;
}

platform::Status BackupUtil::restoreSetting(const std::optional<QList<SettingEntity>>& list, const QString& rootFilePath)
{
    auto changes = settingChanges(list, rootFilePath);
    if (!changes)
        return platform::Error{changes.error()};
    return RvSpUtil::setValues(*changes);
}
