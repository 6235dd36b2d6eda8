/*
 * Maps the CardTypeBox members to stored property names and ids through one shared, constant
 * table.
 */
#include "app/database/tables/card_type_box.h"

const platform::objectstore::EntityBinding<CardTypeBox>& CardTypeBox::binding()
{
    // A local static is initialised once even if several threads make the first call together, so
    // no extra locking is needed here. The pair after the name matches updateTime, id 6.
    static const auto binding = platform::objectstore::makeBinding<CardTypeBox>(
        22, 466280000640784717u, "CardTypeBox", 6, 5186815638383275450u,
        {
            {"id", 1, 4505043883243406989u, &CardTypeBox::id},
            {"name", 2, 5588102691239020669u, &CardTypeBox::name},
            {"bookId", 3, 7163779878284980620u, &CardTypeBox::bookId},
            {"sortIndex", 4, 6319099838092906432u, &CardTypeBox::sortIndex},
            {"createTime", 5, 7307948007621328307u, &CardTypeBox::createTime},
            {"updateTime", 6, 5186815638383275450u, &CardTypeBox::updateTime},
        });
    return binding;
}
