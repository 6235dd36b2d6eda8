/*
 * Converts a drive record to and from JSON through one table that pairs each key with its member,
 * so reading and writing use the same keys. A separate text form for debugging shows only the id,
 * name, size and a shortened address.
 */
#include "app/network/entity/items_entity.h"

#include "app/network/entity/entity_json.h"

#include <QUrl>

namespace items_entity {
// A member takes part in the conversion only through its row here; one added to the struct without
// a row would be neither read nor written.
constexpr entity_json::Field<ItemsEntity> kFields[] = {
    {"drive_id", &ItemsEntity::drive_id},
    {"file_id", &ItemsEntity::file_id},
    {"parent_file_id", &ItemsEntity::parent_file_id},
    {"name", &ItemsEntity::name},
    {"size", &ItemsEntity::size},
    {"file_extension", &ItemsEntity::file_extension},
    {"content_hash", &ItemsEntity::content_hash},
    {"category", &ItemsEntity::category},
    {"type", &ItemsEntity::type},
    {"thumbnail", &ItemsEntity::thumbnail},
    {"url", &ItemsEntity::url},
    {"created_at", &ItemsEntity::created_at},
    {"updated_at", &ItemsEntity::updated_at},
    {"play_cursor", &ItemsEntity::play_cursor},
};
} // namespace items_entity

ItemsEntity ItemsEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<ItemsEntity>(json, items_entity::kFields);
}

platform::json::OrderedJsonObject ItemsEntity::toJson() const
{
    return entity_json::write<ItemsEntity>(*this, items_entity::kFields);
}

QString ItemsEntity::toString() const
{
    // A download address carries its signature in the query, which the debug output never shows.
    const QString address = QUrl(url.value_or(QString())).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    // A missing size prints as null and a size of 0 as 0, while a missing id or name just leaves
    // its place blank.
    return QStringLiteral("ItemsEntity{file_id: ") + file_id.value_or(QString()) + QStringLiteral(", name: ")
        + name.value_or(QString()) + QStringLiteral(", size: ")
        + (size ? QString::number(*size) : QStringLiteral("null")) + QStringLiteral(", url: ") + address
        + QLatin1Char('}');
}
