/*
 * Maps the six properties of TimeLineTypeBox for the object store, in one binding made on the
 * first call.
 */
#include "app/database/tables/time_line_type_box.h"

const platform::objectstore::EntityBinding<TimeLineTypeBox>& TimeLineTypeBox::binding()
{
    // The 6 and the long number beside it are those of updateTime, the last row; if a seventh
    // property is added, they have to follow it to keep matching.
    static const auto binding = platform::objectstore::makeBinding<TimeLineTypeBox>(
        25, 8382988597940083887u, "TimeLineTypeBox", 6, 6374978331167281901u,
        {
            {"id", 1, 7196074157369787729u, &TimeLineTypeBox::id},
            {"name", 2, 89142629418256448u, &TimeLineTypeBox::name},
            {"bookId", 3, 3123147546404504737u, &TimeLineTypeBox::bookId},
            {"sortIndex", 4, 4521741498590365189u, &TimeLineTypeBox::sortIndex},
            {"createTime", 5, 823266562628237769u, &TimeLineTypeBox::createTime},
            {"updateTime", 6, 6374978331167281901u, &TimeLineTypeBox::updateTime},
        });
    return binding;
}
