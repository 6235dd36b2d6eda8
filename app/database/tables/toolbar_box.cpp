/*
 * Describes the seven ToolbarBox members to the object store by property name and id.
 */
#include "app/database/tables/toolbar_box.h"

const platform::objectstore::EntityBinding<ToolbarBox>& ToolbarBox::binding()
{
    // enable starts as true in a new record and has true as its JSON default, yet a stored row
    // without a value for it reads as false, so true must be in the row to survive a read.
    static const auto binding = platform::objectstore::makeBinding<ToolbarBox>(
        3, 362063684757505803u, "ToolbarBox", 7, 2001822325494332316u,
        {
            {"id", 1, 7984751200680767501u, &ToolbarBox::id},
            {"createTime", 2, 3389991154393473928u, &ToolbarBox::createTime},
            {"updateTime", 3, 479074896480587722u, &ToolbarBox::updateTime},
            {"name", 4, 8015726500421774806u, &ToolbarBox::name},
            {"code", 5, 7650724542120837271u, &ToolbarBox::code},
            {"sortIndex", 6, 1307947790599165536u, &ToolbarBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"enable", 7, 2001822325494332316u, &ToolbarBox::enable, platform::objectstore::jsonDefault(true)},
        });
    return binding;
}
