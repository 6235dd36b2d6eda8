/*
 * Describes to the object store how an AutoReplaceBox is laid out, tying each stored property name
 * and its numbers to a member of the type.
 */
#include "app/database/tables/auto_replace_box.h"

// The binding is built on the first call and shared afterwards, so the returned reference stays
// valid for later callers.
const platform::objectstore::EntityBinding<AutoReplaceBox>& AutoReplaceBox::binding()
{
    // The pair of numbers after the entity name repeats that of isDelete, the last property in the
    // list. The names and numbers identify stored data, so changing them affects how existing rows
    // are matched.
    static const auto binding = platform::objectstore::makeBinding<AutoReplaceBox>(
        29, 4380794298633667167u, "AutoReplaceBox", 10, 4583974381240405943u,
        {
            {"id", 1, 738550032953840077u, &AutoReplaceBox::id},
            {"createTime", 2, 726232241444190716u, &AutoReplaceBox::createTime},
            {"updateTime", 3, 3586452409000138957u, &AutoReplaceBox::updateTime},
            {"contentA", 4, 7517855518471252326u, &AutoReplaceBox::contentA},
            {"contentB", 5, 3176257205163050463u, &AutoReplaceBox::contentB},
            {"remark", 6, 2926239634060813907u, &AutoReplaceBox::remark, platform::objectstore::jsonDefault(QStringLiteral(""))},
            {"cursorIndex", 7, 3172398690491595463u, &AutoReplaceBox::cursorIndex, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 8, 3995264731292113733u, &AutoReplaceBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"enable", 9, 6813478132949427429u, &AutoReplaceBox::enable, platform::objectstore::jsonDefault(true)},
            {"isDelete", 10, 4583974381240405943u, &AutoReplaceBox::isDelete, platform::objectstore::jsonDefault(0)},
        });
    return binding;
}
