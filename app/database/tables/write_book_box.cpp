/*
 * Describes WriteBookBox to the object store: 24 rows link a property name and id to a member, and
 * half of them also carry a JSON default. The binding is built on the first call and shared by
 * reference afterwards. The four in-memory members have no row.
 */
#include "app/database/tables/write_book_box.h"

// lastFloatingId, lastFixRightId and lastFixLeftId are optional, yet start at 0 and have 0 as
// their JSON default. A stored row that lacks them reads as null, so code using them has to handle
// both null and 0.
const platform::objectstore::EntityBinding<WriteBookBox>& WriteBookBox::binding()
{
    // Row order and property ids are separate. Rows follow the struct's declaration order, while
    // ids need not rise: label is the eleventh row with id 16, description the twelfth with id 23,
    // and sortIndex then goes back to 11. Ids 1 to 24 are each used once, so renumbering by
    // position would give label the id that belongs to sortIndex.
    static const auto binding = platform::objectstore::makeBinding<WriteBookBox>(
        5, 5212814811413826981u, "WriteBookBox", 24, 6536947204944881965u,
        {
            {"id", 1, 4640063205788233659u, &WriteBookBox::id},
            {"createTime", 2, 6846257738449347403u, &WriteBookBox::createTime},
            {"updateTime", 3, 7732106277183546153u, &WriteBookBox::updateTime},
            {"charCount", 4, 1350322919051728618u, &WriteBookBox::charCount, platform::objectstore::jsonDefault(0)},
            {"textCount", 5, 4052027061826428153u, &WriteBookBox::textCount, platform::objectstore::jsonDefault(0)},
            {"chapterCount", 6, 4098008777581503541u, &WriteBookBox::chapterCount, platform::objectstore::jsonDefault(0)},
            {"juanCount", 7, 4239112705218584715u, &WriteBookBox::juanCount, platform::objectstore::jsonDefault(0)},
            {"name", 8, 9072208361985043425u, &WriteBookBox::name},
            {"author", 9, 4931797248316053857u, &WriteBookBox::author},
            {"picUrl", 10, 8065638903390496819u, &WriteBookBox::picUrl},
            {"label", 16, 6823279587518174234u, &WriteBookBox::label},
            {"description", 23, 5645216260584991843u, &WriteBookBox::description},
            {"sortIndex", 11, 3518620433678150866u, &WriteBookBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"isTop", 12, 1385572898669474125u, &WriteBookBox::isTop, platform::objectstore::jsonDefault(false)},
            {"isWordEnable", 19, 498121974583701925u, &WriteBookBox::isWordEnable, platform::objectstore::jsonDefault(false)},
            {"pid", 13, 4990836197260493950u, &WriteBookBox::pid},
            {"isType", 14, 9027909117697092614u, &WriteBookBox::isType},
            {"hideJuan", 20, 2097174703343733739u, &WriteBookBox::hideJuan, platform::objectstore::jsonDefault(false)},
            {"lastOpenChapterId", 15, 778459634034722613u, &WriteBookBox::lastOpenChapterId, platform::objectstore::jsonDefault(0)},
            {"lastAddJuanNum", 17, 6597502464603261157u, &WriteBookBox::lastAddJuanNum},
            {"lastAddChapterNum", 18, 6871456122115283532u, &WriteBookBox::lastAddChapterNum},
            {"lastFloatingId", 21, 5735579991760384735u, &WriteBookBox::lastFloatingId, platform::objectstore::jsonDefault(0)},
            {"lastFixRightId", 22, 2556599961717405644u, &WriteBookBox::lastFixRightId, platform::objectstore::jsonDefault(0)},
            {"lastFixLeftId", 24, 6536947204944881965u, &WriteBookBox::lastFixLeftId, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
