/*
 * Gives the object store its view of WebHelperBox: seven stored members with their property names
 * and ids.
 */
#include "app/database/tables/web_helper_box.h"

const platform::objectstore::EntityBinding<WebHelperBox>& WebHelperBox::binding()
{
    // selected has no row, so it is neither stored nor written to JSON. sortIndex and enable carry
    // JSON defaults equal to the struct's own, 0 and true; the other five rows carry none.
    static const auto binding = platform::objectstore::makeBinding<WebHelperBox>(
        4, 3807682727186096672u, "WebHelperBox", 7, 4362278446667341176u,
        {
            {"id", 1, 1820776611426919653u, &WebHelperBox::id},
            {"createTime", 2, 6900474635961418096u, &WebHelperBox::createTime},
            {"updateTime", 3, 7790936887097839922u, &WebHelperBox::updateTime},
            {"name", 4, 2037157146753806231u, &WebHelperBox::name},
            {"url", 5, 2341609482727757224u, &WebHelperBox::url},
            {"sortIndex", 6, 8675803808499181720u, &WebHelperBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"enable", 7, 4362278446667341176u, &WebHelperBox::enable, platform::objectstore::jsonDefault(true)},
        });
    return binding;
}
