/*
 * Builds, on the first call, the six-row description that links RoleTemplateItemBox members to
 * stored properties.
 */
#include "app/database/tables/role_template_item_box.h"

const platform::objectstore::EntityBinding<RoleTemplateItemBox>& RoleTemplateItemBox::binding()
{
    // A row pairs a quoted name with a member pointer, and the compiler does not compare the two:
    // a name set beside another member of the same type still compiles.
    static const auto binding = platform::objectstore::makeBinding<RoleTemplateItemBox>(
        18, 7769604955792683976u, "RoleTemplateItemBox", 6, 126055442725175340u,
        {
            {"id", 1, 9156197713202799847u, &RoleTemplateItemBox::id},
            {"bookId", 2, 1738126725211021086u, &RoleTemplateItemBox::bookId},
            {"name", 3, 8557510185059270756u, &RoleTemplateItemBox::name},
            {"updateTime", 4, 5137440919722381068u, &RoleTemplateItemBox::updateTime},
            {"createTime", 5, 5410173081227777489u, &RoleTemplateItemBox::createTime},
            {"sortIndex", 6, 126055442725175340u, &RoleTemplateItemBox::sortIndex},
        });
    return binding;
}
