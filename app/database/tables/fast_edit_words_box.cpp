/*
 * Maps the persistent members of FastEditWordsBox to stored properties. The member selected has no
 * row in the table, and that absence is what keeps it out of the store.
 */
#include "app/database/tables/fast_edit_words_box.h"

const platform::objectstore::EntityBinding<FastEditWordsBox>& FastEditWordsBox::binding()
{
    // For enable, jsonDefault(true) agrees with the member's initializer, but a stored row without
    // that property still reads as false. Code that adds rows by another route must therefore set
    // enable explicitly.
    static const auto binding = platform::objectstore::makeBinding<FastEditWordsBox>(
        2, 5705195900456138647u, "FastEditWordsBox", 8, 3459889304428498991u,
        {
            {"id", 1, 8776311898575238986u, &FastEditWordsBox::id},
            {"createTime", 2, 7521059318144950483u, &FastEditWordsBox::createTime},
            {"updateTime", 3, 1330044685385239571u, &FastEditWordsBox::updateTime},
            {"title", 4, 3631840639420098054u, &FastEditWordsBox::title},
            {"value", 5, 8861358257313222869u, &FastEditWordsBox::value},
            {"cursorIndex", 6, 8429387907016707580u, &FastEditWordsBox::cursorIndex, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 7, 8065663137238173806u, &FastEditWordsBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"enable", 8, 3459889304428498991u, &FastEditWordsBox::enable, platform::objectstore::jsonDefault(true)},
        });
    return binding;
}
