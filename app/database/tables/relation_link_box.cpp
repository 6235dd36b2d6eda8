/*
 * Maps a link between two nodes of a relation graph to its stored properties and JSON keys. The
 * link holds its ends and its graph as plain ids, and nothing here checks that those records
 * exist.
 */
#include "app/database/tables/relation_link_box.h"

const platform::objectstore::EntityBinding<RelationLinkBox>& RelationLinkBox::binding()
{
    // doubleArrow has id 10 yet stands between ids 5 and 6, beside lineColor as in the struct. The
    // 11 and the number after it match the isDelete row, which has the highest id. Keys with
    // jsonDefault(0), such as "bookId", may be missing from a backup and then read as 0.
    static const auto binding = platform::objectstore::makeBinding<RelationLinkBox>(
        27, 6490467643201366573u, "RelationLinkBox", 11, 8240519841575001979u,
        {
            {"id", 1, 1277708415377960361u, &RelationLinkBox::id},
            {"fromId", 2, 1846763901891279335u, &RelationLinkBox::fromId},
            {"toId", 3, 8522258971602039298u, &RelationLinkBox::toId},
            {"relation", 4, 2615128456179598991u, &RelationLinkBox::relation},
            {"lineColor", 5, 4473078155786143731u, &RelationLinkBox::lineColor},
            {"doubleArrow", 10, 37483923191749265u, &RelationLinkBox::doubleArrow, platform::objectstore::jsonDefault(0)},
            {"relationId", 6, 3245921623579257777u, &RelationLinkBox::relationId},
            {"bookId", 7, 998486894998326069u, &RelationLinkBox::bookId, platform::objectstore::jsonDefault(0)},
            {"createTime", 8, 1738893926157519220u, &RelationLinkBox::createTime},
            {"updateTime", 9, 62532603142555516u, &RelationLinkBox::updateTime},
            {"isDelete", 11, 8240519841575001979u, &RelationLinkBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
