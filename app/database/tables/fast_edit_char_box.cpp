/*
 * Maps the FastEditCharBox members to their stored properties, with the table created on first
 * use.
 */
#include "app/database/tables/fast_edit_char_box.h"

const platform::objectstore::EntityBinding<FastEditCharBox>& FastEditCharBox::binding()
{
    // Only sortIndex has a jsonDefault, and its 0 equals the member's initializer; keep the two in
    // step. Its id 5 and long number also appear after the entity name.
    static const auto binding = platform::objectstore::makeBinding<FastEditCharBox>(
        1, 6479466755896406510u, "FastEditCharBox", 5, 2463425028960776723u,
        {
            {"id", 1, 6611142212219129371u, &FastEditCharBox::id},
            {"createTime", 2, 4023672987495408546u, &FastEditCharBox::createTime},
            {"updateTime", 3, 431858011668740892u, &FastEditCharBox::updateTime},
            {"value", 4, 152966031616864805u, &FastEditCharBox::value},
            {"sortIndex", 5, 2463425028960776723u, &FastEditCharBox::sortIndex, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
