/*
 * Maps a sensitive-word record's stored fields to their property ids in a table built once,
 * leaving out the selected mark.
 */
#include "app/database/tables/write_min_gan_word_box.h"

const platform::objectstore::EntityBinding<WriteMinGanWordBox>& WriteMinGanWordBox::binding()
{
    // enable has the JSON default true, the same as its initializer in the struct, so change the
    // two together. The 6 and the number after it repeat enable's own pair.
    static const auto binding = platform::objectstore::makeBinding<WriteMinGanWordBox>(
        9, 2981651163154006945u, "WriteMinGanWordBox", 6, 2926884107885500679u,
        {
            {"id", 1, 7062276741249057815u, &WriteMinGanWordBox::id},
            {"createTime", 2, 1374885265332213621u, &WriteMinGanWordBox::createTime},
            {"updateTime", 3, 8665601978719226487u, &WriteMinGanWordBox::updateTime},
            {"value", 4, 2677069720779071673u, &WriteMinGanWordBox::value},
            {"sortIndex", 5, 8145255143614040489u, &WriteMinGanWordBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"enable", 6, 2926884107885500679u, &WriteMinGanWordBox::enable, platform::objectstore::jsonDefault(true)},
        });
    return binding;
}
