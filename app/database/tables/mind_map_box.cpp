/*
 * Maps the stored members of MindMapBox to property names and ids. The bookName member has no row,
 * so it is null after a plain read until a query fills it.
 */
#include "app/database/tables/mind_map_box.h"

const platform::objectstore::EntityBinding<MindMapBox>& MindMapBox::binding()
{
    // The last two rows have jsonDefault(0), matching the initializers of isDelete and sortIndex.
    // The pair after the entity name repeats sortIndex's id 10 and long number; a property added
    // as 11 must take over that place.
    static const auto binding = platform::objectstore::makeBinding<MindMapBox>(
        30, 6009546601666288834u, "MindMapBox", 10, 9091894682465632896u,
        {
            {"id", 1, 3358832918673305479u, &MindMapBox::id},
            {"typeId", 2, 6489310745538037105u, &MindMapBox::typeId},
            {"title", 3, 7835114260401173579u, &MindMapBox::title},
            {"remark", 4, 7351827074223094943u, &MindMapBox::remark},
            {"rootNodeId", 5, 6900814834368960308u, &MindMapBox::rootNodeId},
            {"bookId", 6, 6458474767189228716u, &MindMapBox::bookId},
            {"createTime", 7, 7451299836254287797u, &MindMapBox::createTime},
            {"updateTime", 8, 560808339056368329u, &MindMapBox::updateTime},
            {"isDelete", 9, 5253592600598055640u, &MindMapBox::isDelete, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 10, 9091894682465632896u, &MindMapBox::sortIndex, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
