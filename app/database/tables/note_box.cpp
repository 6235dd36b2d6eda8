/*
 * Ties the members of NoteBox to their stored names and ids in one table that RecordJson walks to
 * write and read a note. The rows stand in the order of the struct's members, and that order
 * becomes the JSON key order.
 */
#include "app/database/tables/note_box.h"

// The table is a function-local static: built on the first call, then returned by reference, so
// callers can keep the reference without copying it.
const platform::objectstore::EntityBinding<NoteBox>& NoteBox::binding()
{
    // The 13 and the long number after it repeat the id and number of isDone, the row with the
    // highest id, so they belong together with that row. A JSON object without "isDone" reads as 0
    // through jsonDefault(0).
    static const auto binding = platform::objectstore::makeBinding<NoteBox>(
        14, 1855045156241544989u, "NoteBox", 13, 809751238658205276u,
        {
            {"id", 1, 5949532784740050234u, &NoteBox::id},
            {"isType", 2, 3805206945874005523u, &NoteBox::isType, platform::objectstore::jsonDefault(0)},
            {"pid", 3, 6517171328975273105u, &NoteBox::pid, platform::objectstore::jsonDefault(0)},
            {"isTop", 4, 7712996189662712865u, &NoteBox::isTop, platform::objectstore::jsonDefault(0)},
            {"bookId", 5, 8841763223543401037u, &NoteBox::bookId, platform::objectstore::jsonDefault(0)},
            {"content", 6, 6421153264611684221u, &NoteBox::content},
            {"isMarkdown", 7, 8502455982174715264u, &NoteBox::isMarkdown, platform::objectstore::jsonDefault(0)},
            {"createTime", 8, 4690344219835471838u, &NoteBox::createTime, platform::objectstore::jsonDefault(0)},
            {"updateTime", 9, 9153335742049396039u, &NoteBox::updateTime, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 10, 6013387907095680697u, &NoteBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"bgColor", 11, 5474536570363560699u, &NoteBox::bgColor},
            {"isDelete", 12, 4227238390139928851u, &NoteBox::isDelete, platform::objectstore::jsonDefault(0)},
            {"isDone", 13, 809751238658205276u, &NoteBox::isDone, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
