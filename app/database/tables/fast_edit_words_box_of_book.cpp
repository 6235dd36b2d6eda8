/*
 * Maps the persistent members of FastEditWordsBoxOfBook to stored properties, including the bookId
 * that links a phrase to its book. The selected mark has no row and so stays in memory.
 */
#include "app/database/tables/fast_edit_words_box_of_book.h"

const platform::objectstore::EntityBinding<FastEditWordsBoxOfBook>& FastEditWordsBoxOfBook::binding()
{
    // Property ids count within one entity: enable is 9 here but 8 in FastEditWordsBox, because
    // bookId takes 8. Copying a row between the two tables therefore needs a new id and long
    // number as well as a new member pointer. The pair after the name follows enable, the highest
    // id.
    static const auto binding = platform::objectstore::makeBinding<FastEditWordsBoxOfBook>(
        13, 6691469259329413266u, "FastEditWordsBoxOfBook", 9, 715994107044649182u,
        {
            {"id", 1, 2052260652939081707u, &FastEditWordsBoxOfBook::id},
            {"createTime", 2, 2295592698480663299u, &FastEditWordsBoxOfBook::createTime},
            {"updateTime", 3, 6713420195323352607u, &FastEditWordsBoxOfBook::updateTime},
            {"title", 4, 4753164661654911906u, &FastEditWordsBoxOfBook::title},
            {"value", 5, 2234946078610419241u, &FastEditWordsBoxOfBook::value},
            {"cursorIndex", 6, 7880616404246177139u, &FastEditWordsBoxOfBook::cursorIndex, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 7, 4800343455537622642u, &FastEditWordsBoxOfBook::sortIndex, platform::objectstore::jsonDefault(0)},
            {"bookId", 8, 5324192676412886878u, &FastEditWordsBoxOfBook::bookId, platform::objectstore::jsonDefault(0)},
            {"enable", 9, 715994107044649182u, &FastEditWordsBoxOfBook::enable, platform::objectstore::jsonDefault(true)},
        });
    return binding;
}
