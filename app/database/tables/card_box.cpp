/*
 * Describes the stored form of CardBox: each table row joins a property name, its id and the
 * struct member that holds the value. The table is built on the first call to binding(), and later
 * calls return the same object.
 */
#include "app/database/tables/card_box.h"

const platform::objectstore::EntityBinding<CardBox>& CardBox::binding()
{
    // The five std::optional members, remark to aliasName, can tell null from empty text; name is
    // a plain QString and cannot. The pair after the entity name matches isDelete, id 15, so a new
    // property with id 16 must also replace that pair.
    static const auto binding = platform::objectstore::makeBinding<CardBox>(
        21, 4762428703922210465u, "CardBox", 15, 3864284825785861042u,
        {
            {"id", 1, 7263307213082391310u, &CardBox::id},
            {"name", 2, 7331642221104203113u, &CardBox::name},
            {"remark", 3, 113501757722697257u, &CardBox::remark},
            {"labels", 4, 4690963687019432659u, &CardBox::labels},
            {"colorString", 5, 3385988491144755555u, &CardBox::colorString},
            {"customAttrs", 6, 6600913471052993701u, &CardBox::customAttrs},
            {"aliasName", 7, 5860110155022831470u, &CardBox::aliasName},
            {"colorValue", 8, 7701596880557587519u, &CardBox::colorValue},
            {"isHighlight", 9, 5238077621967966423u, &CardBox::isHighlight},
            {"bookId", 10, 2216110287202400064u, &CardBox::bookId},
            {"sortIndex", 11, 5610345933376175788u, &CardBox::sortIndex},
            {"createTime", 12, 337501953108260644u, &CardBox::createTime},
            {"updateTime", 13, 5741883195849459397u, &CardBox::updateTime},
            {"typeId", 14, 7389110265946546468u, &CardBox::typeId},
            {"isDelete", 15, 3864284825785861042u, &CardBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
