/*
 * Ties a chapter-version record's eleven stored fields to their property ids in the object store,
 * through a table built on the first call of binding() and shared by later calls.
 */
#include "app/database/tables/write_chapter_history_box.h"

// versionLabel has no row in this table, and that is what keeps it out of the store and the JSON.
const platform::objectstore::EntityBinding<WriteChapterHistoryBox>& WriteChapterHistoryBox::binding()
{
    // The 11 and the long number after the entity name repeat the pair in lastSelection's row, the
    // highest property id here. A field added under id 12 therefore changes both places.
    static const auto binding = platform::objectstore::makeBinding<WriteChapterHistoryBox>(
        7, 8217174707312165947u, "WriteChapterHistoryBox", 11, 9040063802249412837u,
        {
            {"id", 1, 3766826326002562086u, &WriteChapterHistoryBox::id},
            {"createTime", 2, 4499143603446842556u, &WriteChapterHistoryBox::createTime},
            {"bookId", 3, 4136444338662103706u, &WriteChapterHistoryBox::bookId},
            {"chapterId", 4, 5081719419365006390u, &WriteChapterHistoryBox::chapterId},
            {"charCount", 5, 5349858426026713576u, &WriteChapterHistoryBox::charCount},
            {"textCount", 6, 8830767613612797726u, &WriteChapterHistoryBox::textCount},
            {"title", 7, 6476609489357455326u, &WriteChapterHistoryBox::title},
            {"content", 8, 1077416582285072049u, &WriteChapterHistoryBox::content},
            {"previewContent", 9, 2118973281016430668u, &WriteChapterHistoryBox::previewContent},
            {"lastScrollY", 10, 2418023774567432371u, &WriteChapterHistoryBox::lastScrollY},
            {"lastSelection", 11, 9040063802249412837u, &WriteChapterHistoryBox::lastSelection},
        },
        {"chapterId", "bookId"});
    return binding;
}
