/*
 * Maps the three members of LocalDeleteRecordBox to stored properties in a table shared by all
 * callers.
 */
#include "app/database/tables/local_delete_record_box.h"

const platform::objectstore::EntityBinding<LocalDeleteRecordBox>& LocalDeleteRecordBox::binding()
{
    // The record's own id and relativeId are separate properties; the latter holds the id of the
    // removed record, so the two must not be swapped.
    static const auto binding = platform::objectstore::makeBinding<LocalDeleteRecordBox>(
        11, 7411758585174273060u, "LocalDeleteRecordBox", 3, 6899722886341605666u,
        {
            {"id", 1, 2102551824763851142u, &LocalDeleteRecordBox::id},
            {"relativeId", 2, 7221589071511415768u, &LocalDeleteRecordBox::relativeId},
            {"deleteTime", 3, 6899722886341605666u, &LocalDeleteRecordBox::deleteTime},
        });
    return binding;
}
