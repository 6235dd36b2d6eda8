/*
 * Maps a node of a relation graph, with its position, colours and graph id, to stored properties
 * and JSON keys. Here the ids run in step with the rows, from 1 to 12.
 */
#include "app/database/tables/relation_node_box.h"

const platform::objectstore::EntityBinding<RelationNodeBox>& RelationNodeBox::binding()
{
    // showBg is the one row whose JSON default is 1: a backup without that key gives a node with
    // showBg 1, while a missing "bookId" or "isDelete" gives 0. The 12 and the number after it
    // match the isDelete row.
    static const auto binding = platform::objectstore::makeBinding<RelationNodeBox>(
        28, 6838729071736862354u, "RelationNodeBox", 12, 8171789534919620161u,
        {
            {"id", 1, 7302852971499820168u, &RelationNodeBox::id},
            {"name", 2, 3561342396711207439u, &RelationNodeBox::name},
            {"dx", 3, 1638220312664502459u, &RelationNodeBox::dx},
            {"dy", 4, 4277650113646184043u, &RelationNodeBox::dy},
            {"bgColor", 5, 5014367096597837028u, &RelationNodeBox::bgColor},
            {"textColor", 6, 6565285963130329807u, &RelationNodeBox::textColor},
            {"showBg", 7, 6376818525599499220u, &RelationNodeBox::showBg, platform::objectstore::jsonDefault(1)},
            {"relationId", 8, 5266390546072825415u, &RelationNodeBox::relationId},
            {"bookId", 9, 4615385697325861696u, &RelationNodeBox::bookId, platform::objectstore::jsonDefault(0)},
            {"createTime", 10, 5922504619762730215u, &RelationNodeBox::createTime},
            {"updateTime", 11, 2642918623821059875u, &RelationNodeBox::updateTime},
            {"isDelete", 12, 8171789534919620161u, &RelationNodeBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
