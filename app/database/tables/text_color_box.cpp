/*
 * Holds the object store's description of TextColorBox, five properties in one shared binding.
 */
#include "app/database/tables/text_color_box.h"

const platform::objectstore::EntityBinding<TextColorBox>& TextColorBox::binding()
{
    // The rows follow the struct's declaration order, updateTime before createTime, and here the
    // ids 1 to 5 run in that same order.
    static const auto binding = platform::objectstore::makeBinding<TextColorBox>(
        20, 6602824739176782893u, "TextColorBox", 5, 5821058383058083876u,
        {
            {"id", 1, 2135707046818023871u, &TextColorBox::id},
            {"colorString", 2, 8092377850794203400u, &TextColorBox::colorString},
            {"colorValue", 3, 5368036149511773407u, &TextColorBox::colorValue},
            {"updateTime", 4, 3771688451051127491u, &TextColorBox::updateTime},
            {"createTime", 5, 5821058383058083876u, &TextColorBox::createTime},
        });
    return binding;
}
