/*
 * Describes TimeLineBox to the object store through fifteen rows that link property names and ids
 * to members, built once and shared.
 */
#include "app/database/tables/time_line_box.h"

const platform::objectstore::EntityBinding<TimeLineBox>& TimeLineBox::binding()
{
    // bookName has no row because it lives in memory only. remark, header, footer, chapterId,
    // juanId and cardId are optional members, so a value missing from a stored row reads as null,
    // whereas a missing typeId or bookId reads as 0. isDelete is the one row with a JSON default,
    // the same 0 the struct starts with.
    static const auto binding = platform::objectstore::makeBinding<TimeLineBox>(
        23, 2177473175063728464u, "TimeLineBox", 15, 6066283940128458419u,
        {
            {"id", 1, 8246574943503604185u, &TimeLineBox::id},
            {"name", 2, 216020841147734415u, &TimeLineBox::name},
            {"remark", 3, 2924873095277909337u, &TimeLineBox::remark},
            {"header", 4, 4719775495037500140u, &TimeLineBox::header},
            {"footer", 5, 8409471426122716147u, &TimeLineBox::footer},
            {"isDesc", 6, 8770344539211523125u, &TimeLineBox::isDesc},
            {"typeId", 7, 7316418132094318860u, &TimeLineBox::typeId},
            {"chapterId", 8, 3862163806662331789u, &TimeLineBox::chapterId},
            {"juanId", 9, 7428188681774740679u, &TimeLineBox::juanId},
            {"cardId", 10, 4433614641446946687u, &TimeLineBox::cardId},
            {"bookId", 11, 1182640342490147076u, &TimeLineBox::bookId},
            {"sortIndex", 12, 4416914315609993964u, &TimeLineBox::sortIndex},
            {"createTime", 13, 119900027841119149u, &TimeLineBox::createTime},
            {"updateTime", 14, 3778227329444315429u, &TimeLineBox::updateTime},
            {"isDelete", 15, 6066283940128458419u, &TimeLineBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
