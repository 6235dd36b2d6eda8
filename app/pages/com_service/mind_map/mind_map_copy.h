#pragma once
// "复制为副本" in the store: a new map beside the old one with the entered title and remark and a
// copy of the old map's live tree. The copied nodes take consecutive ids from one reserved block,
// the root first and then every node before its children, children in stored order, so that the
// ids run R, R+1, R+2 … and no later record can take one of them; the map and all its nodes are
// stored in one transaction, so a failure leaves nothing behind.
#include "app/database/tables/mind_map_box.h"
#include "platform/core/result.h"

#include <optional>

namespace MindMapCopy {

// The stored copy; none when the map has no live root node (nothing is stored then).
platform::Result<std::optional<MindMapBox>> copyToNew(const MindMapBox& map, const QString& title,
                                                      const std::optional<QString>& remark);

} // namespace MindMapCopy
