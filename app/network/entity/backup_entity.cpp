/*
 * Converts a whole backup between its in-memory lists and one compact JSON text. Writing puts the
 * header values first and then splices in each list as finished text. Reading takes the headers,
 * then goes through the same two list visitors, so both directions share one set of list keys. The
 * visitors cannot be stopped midway, so reading keeps the first error in a shared optional that
 * turns the remaining calls into no-ops. The caller gets either a complete entity or that error.
 */
#include "app/network/entity/backup_entity.h"

#include "app/database/db_manager/sync_remote_list.h"
#include "app/database/tables/record_json.h"
#include "lumenkit/network/field_convert.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using platform::json::jsonText;
using platform::json::OrderedJsonObject;

namespace backup_entity_cpp {

// Both placeholders are filled by one arg call, so a percent sequence inside the reason is not
// taken for a placeholder.
QString unreadable(const char* key, const QString& why)
{
    return QStringLiteral("备份文件内容无法读取（%1）：%2").arg(QLatin1String(key), why);
}

// Joins the rows' own texts by hand: two rows give [{...},{...}], an empty list gives []. Building
// a QJsonArray instead would lose the member order, since QJsonObject sorts its keys.
template <class R>
QByteArray recordListText(const QList<R>& rows)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += ',';
        out += RecordJson::toJson(rows.at(i)).toJson();
    }
    out += ']';
    return out;
}

QByteArray settingListText(const QList<SettingEntity>& rows)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += ',';
        // The first toJson gives the ordered object, the second its text.
        out += rows.at(i).toJson().toJson();
    }
    out += ']';
    return out;
}

// The value of a list key as an array; none for an absent or null key; an error for anything else.
platform::Result<std::optional<QJsonArray>> arrayOf(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::optional<QJsonArray>();
    if (!value.isArray())
        return platform::Error{unreadable(key, QStringLiteral("不是列表"))};
    return std::optional<QJsonArray>(value.toArray());
}

} // namespace backup_entity_cpp

using namespace backup_entity_cpp;

OrderedJsonObject SettingEntity::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("key"), DynamicToStringNull::toJson(key));
    object.insert(QStringLiteral("type"), DynamicToIntNull::toJson(type));
    object.insert(QStringLiteral("value"), DynamicToStringNull::toJson(value));
    return object;
}

SettingEntity SettingEntity::fromJson(const QJsonObject& json)
{
    // No member is required and type is not compared with the k constants, so a type of 9 is taken
    // over as it is.
    return SettingEntity{
        .key = DynamicToStringNull::fromJson(json.value(QLatin1String("key"))),
        .type = DynamicToIntNull::fromJson(json.value(QLatin1String("type"))),
        .value = DynamicToStringNull::fromJson(json.value(QLatin1String("value"))),
    };
}

QByteArray BackupEntity::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("backupVersion"), DynamicToIntNull::toJson(backupVersion));
    object.insert(QStringLiteral("appVersion"), DynamicToIntNull::toJson(appVersion));
    object.insert(QStringLiteral("settingUpdateTime"), DynamicToIntNull::toJson(settingUpdateTime));
    object.insert(QStringLiteral("rootFilePath"), DynamicToStringNull::toJson(rootFilePath));
    forEachRecordList(*this, [&](const char* key, const auto& list) {
        // An unset list still gets its key, with null as the value; [] is kept for a list that is
        // set but empty.
        object.insertRaw(QLatin1String(key), list ? recordListText(*list) : jsonText(QJsonValue()));
    });
    forEachSettingList(*this, [&](const char* key, const auto& list) {
        object.insertRaw(QLatin1String(key), list ? settingListText(*list) : jsonText(QJsonValue()));
    });
    return object.toJson();
}

platform::Result<BackupEntity> BackupEntity::fromJson(const QJsonObject& json)
{
    BackupEntity entity;
    entity.backupVersion = DynamicToIntNull::fromJson(json.value(QLatin1String("backupVersion")));
    entity.appVersion = DynamicToIntNull::fromJson(json.value(QLatin1String("appVersion")));
    entity.settingUpdateTime = DynamicToIntNull::fromJson(json.value(QLatin1String("settingUpdateTime")));
    entity.rootFilePath = DynamicToStringNull::fromJson(json.value(QLatin1String("rootFilePath")));

    std::optional<QString> error;
    forEachRecordList(entity, [&](const char* key, auto& list) {
        // After a failure the visitor still calls for each later key; returning here keeps the
        // first error from being overwritten.
        if (error)
            return;
        using Row = typename std::decay_t<decltype(list)>::value_type::value_type;
        auto array = arrayOf(json, key);
        if (!array) {
            error = array.error();
            return;
        }
        // Two layers are tested in turn: the Result for failure, then the optional inside it for
        // presence. An absent list stays unset.
        if (!*array)
            return;
        // Row is the element type peeled off the optional list, for example WriteBookBox under
        // "books".
        auto rows = SyncRemoteList::read<Row>(**array);
        if (!rows) {
            error = unreadable(key, rows.error());
            return;
        }
        list = std::move(rows).value();
    });
    forEachSettingList(entity, [&](const char* key, auto& list) {
        if (error)
            return;
        auto array = arrayOf(json, key);
        if (!array) {
            error = array.error();
            return;
        }
        if (!*array)
            return;
        // Collected in a local list, so a bad item leaves the member unset.
        QList<SettingEntity> rows;
        rows.reserve((*array)->size());
        for (const QJsonValue& item : **array) {
            if (!item.isObject()) {
                error = unreadable(key, QStringLiteral("有一项不是设置"));
                // Leaves only this lambda call; the stored error is what ends the reading as a
                // whole.
                return;
            }
            rows.append(SettingEntity::fromJson(item.toObject()));
        }
        list = std::move(rows);
    });
    // Lists filled before the failure are dropped together with the entity.
    if (error)
        return platform::Error{*error};
    return entity;
}

platform::Result<BackupEntity> BackupEntity::fromJsonText(const QByteArray& text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // A top-level array such as [] parses without an error, so the object check is needed to
    // refuse it.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return platform::Error{QStringLiteral("备份文件内容无法读取：不是有效的 JSON 文档")};
    return fromJson(doc.object());
}
