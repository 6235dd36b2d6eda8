/*
 * Describes RoleItemBox to the object store as seven rows, each joining a property name and id to
 * a struct member.
 */
#include "app/database/tables/role_item_box.h"

const platform::objectstore::EntityBinding<RoleItemBox>& RoleItemBox::binding()
{
    static const auto binding = platform::objectstore::makeBinding<RoleItemBox>(
        17, 5254618236233491234u, "RoleItemBox", 7, 9023275837727974524u,
        {
            {"id", 1, 7240729686114979354u, &RoleItemBox::id},
            {"roleId", 2, 8376271789583197528u, &RoleItemBox::roleId},
            {"bookId", 3, 6104082236610471947u, &RoleItemBox::bookId},
            {"templateId", 4, 696479725486347780u, &RoleItemBox::templateId},
            {"value", 5, 8070890035709168071u, &RoleItemBox::value},
            {"updateTime", 6, 213073717156541406u, &RoleItemBox::updateTime},
            {"createTime", 7, 9023275837727974524u, &RoleItemBox::createTime},
        });
    // The reference stays valid until static objects are destroyed at exit, because the binding is
    // a function-local static.
    return binding;
}
