/*
 * Reads and writes a cloud word through one table of JSON keys and members, and decodes the word
 * itself only on request.
 */
#include "app/pages/my_book/edit_chapter/entity/min_gan_word_writer_entity.h"

#include "app/network/entity/entity_json.h"
#include "lumenkit/utils/str_util.h"

namespace min_gan_word_writer_entity {
using E = MinGanWordWriterEntity;
// Both fromJson and toJson use this table, so a new member needs an entry here to be read and
// written.
constexpr entity_json::Field<E> kFields[] = {
    {"id", &E::id}, {"name", &E::name}, {"sortIndex", &E::sortIndex},
    {"createTimeMills", &E::createTimeMills}, {"createTime", &E::createTime},
};
} // namespace min_gan_word_writer_entity

MinGanWordWriterEntity MinGanWordWriterEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<MinGanWordWriterEntity>(json, min_gan_word_writer_entity::kFields);
}

platform::Result<QList<MinGanWordWriterEntity>> MinGanWordWriterEntity::fromJsonList(const QJsonValue& json)
{
    return entity_json::list<MinGanWordWriterEntity>(json);
}

platform::json::OrderedJsonObject MinGanWordWriterEntity::toJson() const
{
    return entity_json::write<MinGanWordWriterEntity>(*this, min_gan_word_writer_entity::kFields);
}

std::optional<QString> MinGanWordWriterEntity::getMindGanWord() const
{
    // A missing name gives an optional that holds an empty text, so has_value() alone does not
    // tell that there is a word to look for.
    return name ? StrUtil::decodeBase64Utf8(*name) : QString();
}
