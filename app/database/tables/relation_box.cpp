/*
 * Describes how a relation graph is stored and named in JSON, as a table from RelationBox members
 * to property ids. RecordJson works from these rows, so bookName, which has no row, is neither
 * written nor read.
 */
#include "app/database/tables/relation_box.h"

const platform::objectstore::EntityBinding<RelationBox>& RelationBox::binding()
{
    // Rows follow the struct while ids do not: typeId has id 8 but stands before sortIndex with id
    // 5. Moving a row changes the JSON key order; changing an id changes which stored property the
    // member means.
    static const auto binding = platform::objectstore::makeBinding<RelationBox>(
        26, 8806191936972561483u, "RelationBox", 11, 428816074209591304u,
        {
            {"id", 1, 5242928791447709109u, &RelationBox::id},
            {"name", 2, 1403438908259322543u, &RelationBox::name},
            {"remark", 3, 40328908971063290u, &RelationBox::remark},
            {"bookId", 4, 1514348966721964996u, &RelationBox::bookId, platform::objectstore::jsonDefault(0)},
            {"typeId", 8, 442489283389590592u, &RelationBox::typeId, platform::objectstore::jsonDefault(0)},
            {"canvasDx", 9, 4460651604381611535u, &RelationBox::canvasDx, platform::objectstore::jsonDefault(0)},
            {"canvasDy", 10, 7946332818495172117u, &RelationBox::canvasDy, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 5, 3268637497522542266u, &RelationBox::sortIndex},
            {"createTime", 6, 3016678078585303904u, &RelationBox::createTime},
            {"updateTime", 7, 2835512009646706355u, &RelationBox::updateTime},
            {"isDelete", 11, 428816074209591304u, &RelationBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    // The same object is returned on every call.
    return binding;
}
