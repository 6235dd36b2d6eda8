/*
 * Links the four stored members of SearchRecordBox to their property names and ids.
 */
#include "app/database/tables/search_record_box.h"

const platform::objectstore::EntityBinding<SearchRecordBox>& SearchRecordBox::binding()
{
    // C++ initialises a local static once even when threads race on the first call, so callers
    // need no lock to obtain it.
    static const auto binding = platform::objectstore::makeBinding<SearchRecordBox>(
        12, 2887553730534879351u, "SearchRecordBox", 4, 3886560454973894338u,
        {
            {"id", 1, 9194249473135105731u, &SearchRecordBox::id},
            {"createTime", 2, 6990338648481073146u, &SearchRecordBox::createTime},
            {"searchWord", 3, 4841166099675946136u, &SearchRecordBox::searchWord},
            {"sortIndex", 4, 3886560454973894338u, &SearchRecordBox::sortIndex},
        });
    return binding;
}
