/*
 * Maps the stored members of MindMapTypeBox to property names and ids, leaving out selected, which
 * lives only in memory.
 */
#include "app/database/tables/mind_map_type_box.h"

const platform::objectstore::EntityBinding<MindMapTypeBox>& MindMapTypeBox::binding()
{
    // The highest id, 6, belongs to sortIndex, and its pair is repeated after the entity name. Its
    // jsonDefault(0) equals the member's initializer.
    static const auto binding = platform::objectstore::makeBinding<MindMapTypeBox>(
        32, 182077675474136797u, "MindMapTypeBox", 6, 8372631328856570215u,
        {
            {"id", 1, 1245253737449248679u, &MindMapTypeBox::id},
            {"name", 2, 631649492549469414u, &MindMapTypeBox::name},
            {"bookId", 3, 2659916159119324472u, &MindMapTypeBox::bookId},
            {"createTime", 4, 6648236176669901027u, &MindMapTypeBox::createTime},
            {"updateTime", 5, 5352651729275632287u, &MindMapTypeBox::updateTime},
            {"sortIndex", 6, 8372631328856570215u, &MindMapTypeBox::sortIndex, platform::objectstore::jsonDefault(0)},
        });
    // The reference points to the static object, so callers may keep it while the program runs.
    return binding;
}
