/*
 * Collects the winning remote rules first, stores them in one go, then rereads the whole table to
 * retire older rules of the same text. That second pass has to follow the store, because it weighs
 * the rules just taken against those already there.
 */
#include "app/database/db_manager/sync_merge_auto_replace.h"

#include "app/database/db_manager/dao_support.h"

#include <QHash>

using platform::Status;

Status SyncMergeAutoReplace::merge(QList<AutoReplaceBox> remote)
{
    if (remote.isEmpty())
        return Status::success();
    return dao::inTransaction([&]() -> Status {
        auto box = dao::box<AutoReplaceBox>();
        QList<AutoReplaceBox> toStore;
        for (AutoReplaceBox& rule : remote) {
            LET(local, box.get(rule.id));
            if (!local || local->updateTime < rule.updateTime)
                toStore.append(std::move(rule));
        }
        TRY(box.putMany(toStore));
        return trashOlderDuplicates();
    });
}

Status SyncMergeAutoReplace::trashOlderDuplicates()
{
    auto box = dao::box<AutoReplaceBox>();
    LET(rules, box.getAll());
    // Per contentA, the live rule kept so far (the newest createTime; the first among equals).
    QHash<QString, qsizetype> keeper;
    QList<qsizetype> trashed;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules[i].isDelete != 0) // absent reads as 0: live
            continue;
        const auto kept = keeper.find(rules[i].contentA);
        if (kept == keeper.end()) {
            keeper.insert(rules[i].contentA, i);
        } else if (rules[*kept].createTime < rules[i].createTime) {
            // With createTime 10, 30, 20 for one text, the 30 pushes out the 10 and becomes the
            // keeper, then the 20 is trashed itself.
            trashed.append(*kept);
            *kept = i;
        } else {
            trashed.append(i);
        }
    }
    if (trashed.isEmpty())
        return Status::success();
    const qint64 now = ToolsClock::currentTimeMillis();
    QList<AutoReplaceBox> changed;
    changed.reserve(trashed.size());
    for (qsizetype i : trashed) {
        rules[i].isDelete = 1;
        // The fresh time lets the move to the bin win over an older live copy when another device
        // merges it.
        rules[i].updateTime = now;
        changed.append(rules[i]);
    }
    return box.putMany(changed);
}
