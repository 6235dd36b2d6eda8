/*
 * Joins the sixteen stored members of TimeLineEventBox to property names and ids in a binding
 * created on first use.
 */
#include "app/database/tables/time_line_event_box.h"

const platform::objectstore::EntityBinding<TimeLineEventBox>& TimeLineEventBox::binding()
{
    // bgColorString and textColorString are optional, while bgColorValue and textColorValue are
    // plain numbers. When a stored row lacks both halves of a pair, the string reads as null but
    // the number as 0, so a 0 alone does not tell a missing value from a stored zero. The two
    // numbers and isDelete carry a JSON default of 0; isRight, sortIndex and the two times have
    // none.
    static const auto binding = platform::objectstore::makeBinding<TimeLineEventBox>(
        24, 1667693952253207541u, "TimeLineEventBox", 16, 9196825317200085480u,
        {
            {"id", 1, 5793762108826319324u, &TimeLineEventBox::id},
            {"events", 2, 7124472061462864908u, &TimeLineEventBox::events},
            {"showTime", 3, 158985900736872511u, &TimeLineEventBox::showTime},
            {"address", 4, 4199512988469084718u, &TimeLineEventBox::address},
            {"remark", 5, 4821228715262867539u, &TimeLineEventBox::remark},
            {"isRight", 6, 819272417306840220u, &TimeLineEventBox::isRight},
            {"bgColorString", 7, 8811168272188200977u, &TimeLineEventBox::bgColorString},
            {"bgColorValue", 8, 4464942797633755628u, &TimeLineEventBox::bgColorValue, platform::objectstore::jsonDefault(0)},
            {"textColorString", 9, 1570348721307909901u, &TimeLineEventBox::textColorString},
            {"textColorValue", 10, 1996364827874934680u, &TimeLineEventBox::textColorValue, platform::objectstore::jsonDefault(0)},
            {"timeLineId", 11, 1740974431805274006u, &TimeLineEventBox::timeLineId},
            {"bookId", 12, 8078519185328011783u, &TimeLineEventBox::bookId},
            {"sortIndex", 13, 4384168822104892000u, &TimeLineEventBox::sortIndex},
            {"createTime", 14, 8419755901551530964u, &TimeLineEventBox::createTime},
            {"updateTime", 15, 5093720333288790793u, &TimeLineEventBox::updateTime},
            {"isDelete", 16, 9196825317200085480u, &TimeLineEventBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
