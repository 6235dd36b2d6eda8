/*
 * Maps a volume record's stored fields to their property ids, with JSON defaults for the counts,
 * the sort position and the expand flag.
 */
#include "app/database/tables/write_juan_box.h"

// chapters and bookName have no row, so they stay empty after a read until some other code fills
// them in.
const platform::objectstore::EntityBinding<WriteJuanBox>& WriteJuanBox::binding()
{
    // Ten rows reach id 11 because 9 is skipped; leave the gap and give a new property 12. The
    // pair after the entity name is that of expand, the highest id, and not a count of the rows.
    static const auto binding = platform::objectstore::makeBinding<WriteJuanBox>(
        8, 1730162267160742390u, "WriteJuanBox", 11, 567754727516053027u,
        {
            {"id", 1, 5829713269054671783u, &WriteJuanBox::id},
            {"createTime", 2, 121906918161210101u, &WriteJuanBox::createTime},
            {"updateTime", 3, 7100151500660231153u, &WriteJuanBox::updateTime},
            {"bookId", 4, 9185409325445998485u, &WriteJuanBox::bookId},
            {"charCount", 5, 3737829711200831177u, &WriteJuanBox::charCount, platform::objectstore::jsonDefault(0)},
            {"textCount", 6, 6547248123637607339u, &WriteJuanBox::textCount, platform::objectstore::jsonDefault(0)},
            {"chapterCount", 7, 5074287679764739589u, &WriteJuanBox::chapterCount, platform::objectstore::jsonDefault(0)},
            {"name", 8, 7331891776208238940u, &WriteJuanBox::name},
            {"sortIndex", 10, 2865694711455310596u, &WriteJuanBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"expand", 11, 567754727516053027u, &WriteJuanBox::expand, platform::objectstore::jsonDefault(false)},
        },
        {"bookId"});
    return binding;
}
