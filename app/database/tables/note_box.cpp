#include "app/database/tables/note_box.h"

const platform::objectstore::EntityBinding<NoteBox>& NoteBox::binding()
{
    static const auto binding = platform::objectstore::makeBinding<NoteBox>(
        14, 1855045156241544989u, "NoteBox", 13, 809751238658205276u,
        {
            {"id", 1, 5949532784740050234u, &NoteBox::id},
            {"isType", 2, 3805206945874005523u, &NoteBox::isType},
            {"pid", 3, 6517171328975273105u, &NoteBox::pid},
            {"isTop", 4, 7712996189662712865u, &NoteBox::isTop},
            {"bookId", 5, 8841763223543401037u, &NoteBox::bookId},
            {"content", 6, 6421153264611684221u, &NoteBox::content},
            {"isMarkdown", 7, 8502455982174715264u, &NoteBox::isMarkdown},
            {"createTime", 8, 4690344219835471838u, &NoteBox::createTime},
            {"updateTime", 9, 9153335742049396039u, &NoteBox::updateTime},
            {"sortIndex", 10, 6013387907095680697u, &NoteBox::sortIndex},
            {"bgColor", 11, 5474536570363560699u, &NoteBox::bgColor},
            {"isDelete", 12, 4227238390139928851u, &NoteBox::isDelete},
            {"isDone", 13, 809751238658205276u, &NoteBox::isDone},
        });
    return binding;
}
