#pragma once
// What the recycle bin's lists of planning records store: bringing a trashed setting card,
// timeline, relation graph or mind map back, and deleting one for good. Each is one transaction:
// the record together with its events, persons and links or nodes, so a failure half-way leaves
// the record in the bin exactly as it was. The purges stamp the last-edit time once after they
// committed (the DAOs' own removals do not), so the next sync carries their delete records.
//
// No dialog and no widget here: the lists ask for the targets, then call these.
#include "app/database/tables/card_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/time_line_box.h"
#include "platform/core/result.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace planning_trash {

// The card, live again, in the type of the book.
platform::Status restoreCard(CardBox card, qint64 typeId, qint64 bookId);
// The timeline, live again, in the type of the book, with every one of its events (those trashed
// one by one before it too), each moved to the book.
platform::Status restoreTimeline(const TimeLineBox& timeline, qint64 typeId, qint64 bookId);
// The graph as stored now, live again where it was (its book and type are not checked), with all
// its persons and links; `canvas`, when given, is stored as its view offset (the editor's
// centring in trash mode). A graph no longer stored is refused with kRelationGone.
inline const QString kRelationGone = QStringLiteral("该关系图已不存在");
platform::Status restoreRelation(qint64 graphId, std::optional<QPoint> canvas = std::nullopt);
// The map, live again, in the category of the book (0: of no book), with its whole tree. False
// when the map has no root node: then the map alone is restored.
platform::Result<bool> restoreMindMap(const MindMapBox& map, qint64 typeId, qint64 bookId);

platform::Status purgeCard(const CardBox& card);
platform::Status purgeTimeline(const TimeLineBox& timeline);
platform::Status purgeRelation(const RelationBox& graph);
platform::Status purgeMindMap(const MindMapBox& map);

} // namespace planning_trash
