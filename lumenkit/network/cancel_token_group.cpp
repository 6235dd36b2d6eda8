/*
 * Tags cancel tokens with a group name and recovers it by run-time type.
 */
#include "lumenkit/network/cancel_token_group.h"

platform::http::CancelTokenPtr CancelTokenEx::get(const QString& name)
{
    // Tests null, not empty: an empty non-null name still makes a group token.
    if (name.isNull())
        return platform::http::makeCancelToken();
    return std::make_shared<CancelTokenGroup>(name);
}

QString CancelTokenEx::groupName(const platform::http::CancelTokenPtr& token)
{
    if (auto* group = dynamic_cast<CancelTokenGroup*>(token.get()))
        return group->name();
    return {};
}
