#pragma once
// The ground of the merge tests: remote lists written as JSON (read by the backup's record
// reader, as the sync driver reads another device's document), a picture of a table to show that
// a failed merge left it as it was, and a write failure injected at one chosen row.
#include "app/database/db_manager/sync_remote_list.h"
#include "app/database/tables/record_json.h"
#include "dao_test_fixture.h"

#include <QJsonDocument>
#include <QStringList>

class SyncMergeTest : public DaoTest {
protected:
    // The records of a JSON array text; the test fails when the list cannot be read.
    template <class R>
    QList<R> remote(const QString& jsonArray)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(jsonArray.toUtf8());
        EXPECT_TRUE(doc.isArray()) << jsonArray.toStdString();
        auto rows = SyncRemoteList::read<R>(doc.array());
        EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error().toStdString());
        return rows.ok() ? std::move(rows).value() : QList<R>{};
    }

    // One record from a JSON object text.
    template <class R>
    R record(const QString& jsonObject)
    {
        const QList<R> rows = remote<R>(u"["_s + jsonObject + u"]"_s);
        return rows.isEmpty() ? R{} : rows.front();
    }

    // Every stored row of the type in its JSON form, by id: equal pictures mean equal tables.
    template <class R>
    QStringList picture()
    {
        QStringList rows;
        for (const R& row : must(box<R>().query().find()))
            rows.append(QString::fromUtf8(RecordJson::toJson(row).toJson()));
        return rows;
    }

    template <class R>
    std::optional<R> stored(qint64 id)
    {
        return must(box<R>().get(id));
    }

    // From now on storing the row with this id into the table fails, as a full disk would.
    void failStoringId(const char* table, qint64 id);
};
