/*
 * Ties nine RoleBox members to their property names and ids in one table that callers share by
 * reference.
 */
#include "app/database/tables/role_box.h"

const platform::objectstore::EntityBinding<RoleBox>& RoleBox::binding()
{
    // The 9 and the long number beside it repeat those of the sortIndex row, the highest id here;
    // a row added with id 10 ends that match unless both change.
    static const auto binding = platform::objectstore::makeBinding<RoleBox>(
        16, 4824542286769008033u, "RoleBox", 9, 2801911358708968930u,
        {
            {"id", 1, 5944713310083778257u, &RoleBox::id},
            {"bookId", 2, 609591806887457677u, &RoleBox::bookId},
            {"name", 3, 8135030536539671600u, &RoleBox::name},
            {"alias", 4, 3568928836170471871u, &RoleBox::alias},
            {"tags", 5, 6991043273662385820u, &RoleBox::tags},
            {"remark", 6, 1105896441720258270u, &RoleBox::remark},
            {"updateTime", 7, 5888273915057363347u, &RoleBox::updateTime},
            {"createTime", 8, 8326787220147732822u, &RoleBox::createTime},
            {"sortIndex", 9, 2801911358708968930u, &RoleBox::sortIndex},
        });
    return binding;
}
