#pragma once
// The merge of another device's rows that are matched by id alone (books, volumes, sensitive
// words, notes, marks, cards and their types, timelines, relation graphs, mind maps and their
// parts). For each remote row in list order:
//   - no local row of that id: taken, unless a delete record holds the id (removed here for good);
//   - a local row: taken when the local updateTime is strictly less than the remote one; equal
//     times keep the local row.
// A taken row replaces the local one whole (isDelete included, so moves to the recycle bin and
// restores travel like edits); local rows that the remote list lacks stay. All taken rows are
// stored together at the end, then parent-id loops are cut (SyncTreeRepair). The whole merge is
// one transaction: a failure leaves the store as it was. No edit stamp: a merge alone does not
// make an upload due. An empty list reads and writes nothing.
//
// A data-access class's syncAll is one line:  return SyncMergeById::merge(std::move(remote));
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/sync_delete_records.h"
#include "app/database/db_manager/sync_tree_repair.h"

#include <QList>

class SyncMergeById {
public:
    template <class R>
    static platform::Status merge(QList<R> remote)
    {
        if (remote.isEmpty())
            return platform::Status::success();
        return dao::inTransaction([&]() -> platform::Status {
            LET(toStore, rowsToStore(std::move(remote)));
            TRY(dao::box<R>().putMany(toStore));
            return SyncTreeRepair::afterMerge(toStore);
        });
    }

    // The remote rows that win, in list order, decided without writing anything.
    template <class R>
    static platform::Result<QList<R>> rowsToStore(QList<R> remote)
    {
        auto box = dao::box<R>();
        SyncDeleteRecords deleted;
        QList<R> toStore;
        for (R& row : remote) {
            LET(local, box.get(row.id));
            bool take = false;
            if (local) {
                take = local->updateTime < row.updateTime;
            } else {
                LET(blocked, deleted.holds(row.id));
                take = !blocked;
            }
            if (take)
                toStore.append(std::move(row));
        }
        return toStore;
    }
};
