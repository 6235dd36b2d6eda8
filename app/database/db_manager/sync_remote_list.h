#pragma once
// Reading one record list of another device's backup document before it is merged. The list is
// read whole or not at all: one item that is not an object, or that lacks a required key or holds
// a value of the wrong kind, makes the list unreadable, and then nothing of it is merged. An item
// without an id (0 or less) names no record on the other device: it could never be matched, and
// storing it would add a fresh copy on every sync, so it is passed over.
#include "app/database/tables/record_json.h"
#include "platform/core/result.h"

#include <QJsonArray>
#include <QList>

class SyncRemoteList {
public:
    template <class R>
    static platform::Result<QList<R>> read(const QJsonArray& items)
    {
        QList<R> rows;
        rows.reserve(items.size());
        for (const QJsonValue& item : items) {
            if (!item.isObject())
                return platform::Error{notAnObjectMessage(R::binding().entity.name)};
            auto row = RecordJson::fromJson<R>(item.toObject());
            if (!row)
                return platform::Error{row.error()};
            if (R::binding().idOf(*row) <= 0) {
                warnNoId(R::binding().entity.name);
                continue;
            }
            rows.append(std::move(row).value());
        }
        return rows;
    }

    // Reads the list and, only when every item was read, hands it to the merge (a syncAll).
    template <class R, class Merge>
    static platform::Status merge(const QJsonArray& items, Merge syncAll)
    {
        auto rows = read<R>(items);
        if (!rows)
            return platform::Error{rows.error()};
        return syncAll(std::move(rows).value());
    }

    static QString notAnObjectMessage(const QString& recordType);
    static void warnNoId(const QString& recordType);
};
