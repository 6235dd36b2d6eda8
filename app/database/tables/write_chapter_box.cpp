/*
 * Describes WriteChapterBox to the object store and adds an index for listing chapters without
 * their text. A lambda builds the binding from 25 rows, registers the index on it and hands the
 * result to a local static, so callers see only the completed object. The four in-memory members
 * have no row.
 */
#include "app/database/tables/write_chapter_box.h"

// enable is true in a new record and in its JSON default, but a stored row without it reads as
// false. lastEditedBy and hintText are optional and have no JSON default; missing from a row, they
// read as null.
const platform::objectstore::EntityBinding<WriteChapterBox>& WriteChapterBox::binding()
{
    // The lambda runs in place as the initialiser because the index is added after makeBinding
    // returns, while the static itself is const. Rows follow declaration order, not id order:
    // isMarkdown has id 21 yet stands between isDelete with 13 and deleteTime with 14. The 25 and
    // the long number beside it repeat those of hintText, the highest id.
    static const auto binding = [] {
        auto made = platform::objectstore::makeBinding<WriteChapterBox>(
            6, 2009537048517100532u, "WriteChapterBox", 25, 9160255148486090639u,
            {
                {"id", 1, 8831996127365847652u, &WriteChapterBox::id},
                {"createTime", 2, 5175780536980264827u, &WriteChapterBox::createTime},
                {"updateTime", 3, 4400490533437157726u, &WriteChapterBox::updateTime},
                {"bookId", 4, 7491759650206615293u, &WriteChapterBox::bookId},
                {"juanId", 5, 5053657023510400679u, &WriteChapterBox::juanId},
                {"charCount", 6, 239653133557299981u, &WriteChapterBox::charCount,
                 platform::objectstore::jsonDefault(0)},
                {"textCount", 7, 7738008666294823218u, &WriteChapterBox::textCount,
                 platform::objectstore::jsonDefault(0)},
                {"name", 8, 1460457354100565631u, &WriteChapterBox::name},
                {"content", 9, 5389449346790761423u, &WriteChapterBox::content},
                {"sortIndex", 10, 303450665066216005u, &WriteChapterBox::sortIndex,
                 platform::objectstore::jsonDefault(0)},
                {"enable", 11, 3459888092581719190u, &WriteChapterBox::enable,
                 platform::objectstore::jsonDefault(true)},
                {"isGang", 12, 3986689798110144683u, &WriteChapterBox::isGang,
                 platform::objectstore::jsonDefault(false)},
                {"isDelete", 13, 2568475838070917311u, &WriteChapterBox::isDelete,
                 platform::objectstore::jsonDefault(false)},
                {"isMarkdown", 21, 7325414353588964914u, &WriteChapterBox::isMarkdown,
                 platform::objectstore::jsonDefault(false)},
                {"deleteTime", 14, 9088187257008413256u, &WriteChapterBox::deleteTime,
                 platform::objectstore::jsonDefault(0)},
                {"lastScrollY", 15, 1596046355838910005u, &WriteChapterBox::lastScrollY,
                 platform::objectstore::jsonDefault(0)},
                {"lastSelection", 16, 5932021582961251865u, &WriteChapterBox::lastSelection,
                 platform::objectstore::jsonDefault(0)},
                {"pid", 17, 5249430469630429223u, &WriteChapterBox::pid, platform::objectstore::jsonDefault(0)},
                {"isType", 18, 5002465977487740039u, &WriteChapterBox::isType,
                 platform::objectstore::jsonDefault(false)},
                {"floatingId", 19, 402849292273448428u, &WriteChapterBox::floatingId,
                 platform::objectstore::jsonDefault(0)},
                {"floatingType", 20, 4207875311390533807u, &WriteChapterBox::floatingType,
                 platform::objectstore::jsonDefault(0)},
                {"version", 22, 3572093955069873884u, &WriteChapterBox::version, platform::objectstore::jsonDefault(0)},
                {"lastStartEditTime", 23, 952252798705392051u, &WriteChapterBox::lastStartEditTime,
                 platform::objectstore::jsonDefault(0)},
                {"lastEditedBy", 24, 450880387606331213u, &WriteChapterBox::lastEditedBy},
                {"hintText", 25, 9160255148486090639u, &WriteChapterBox::hintText},
            },
            {"bookId", "juanId", "pid", "updateTime", "sortIndex"});
        // The recycle bin's lists (WriteChapterDao::getTrashList), read from this index alone: a
        // chapter's row fills a page with the start of its text, so reading the rows themselves
        // reads a page per trashed chapter. It holds every column the list's condition tests.
        platform::objectstore::addListIndex(
            made, {"isDelete", "isGang", "isType", "deleteTime", "id", "name", "charCount", "textCount"}, "isDelete",
            {"deleteTime"});
        // The index names its columns as strings, so renaming a property in the rows means
        // renaming it there and in the five-name list passed to makeBinding. A list that also
        // needs a column outside the index, such as bookId, cannot be read from the index alone.
        return made;
    }();
    // Later calls skip the lambda and return the same object. If the lambda throws, the static
    // stays uninitialised and the next call runs it again.
    return binding;
}
