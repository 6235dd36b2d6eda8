/*
 * Ties the BgColorBox members to stored property names and ids in one table, which is built on the
 * first call and then shared.
 */
#include "app/database/tables/bg_color_box.h"

const platform::objectstore::EntityBinding<BgColorBox>& BgColorBox::binding()
{
    // The 5 and the long number after the entity name repeat createTime's own pair, the highest
    // property id here. A property added as 6 has to move both.
    static const auto binding = platform::objectstore::makeBinding<BgColorBox>(
        19, 1425752495573801061u, "BgColorBox", 5, 5695097235658068820u,
        {
            {"id", 1, 6922705218618989748u, &BgColorBox::id},
            {"colorString", 2, 6332555674204655404u, &BgColorBox::colorString},
            {"colorValue", 3, 7898835858266133243u, &BgColorBox::colorValue},
            {"updateTime", 4, 4649580145158096437u, &BgColorBox::updateTime},
            {"createTime", 5, 5695097235658068820u, &BgColorBox::createTime},
        });
    return binding;
}
