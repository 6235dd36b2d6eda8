#pragma once
// A fresh store in a temporary folder, a clock moved by hand and in-memory preferences for every
// data-access test, with small helpers to unwrap results and to store rows that lack a property.
#include "app/database/db_manager/dao_support.h"
#include "support/fake_data_access_context.h"

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

template <class T>
T must(platform::Result<T> result)
{
    if (!result.ok()) {
        ADD_FAILURE() << "store error: " << result.error().toStdString();
        return T{};
    }
    return std::move(result).value();
}

// One text field of each row, in list order: the names a list query returned.
template <class R>
QStringList texts(const QList<R>& rows, QString R::*field)
{
    QStringList out;
    for (const R& row : rows)
        out << row.*field;
    return out;
}

inline void must(const platform::Status& status)
{
    if (!status.ok())
        ADD_FAILURE() << "store error: " << status.error().toStdString();
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class R>
    platform::objectstore::Box<R> box()
    {
        return dao::box<R>();
    }

    // Stores the record with the named properties absent (as a row written before they existed,
    // or synced from a device that left them out).
    template <class R>
    void putWithout(const R& record, std::initializer_list<const char*> absent)
    {
        platform::objectstore::Row row = platform::objectstore::Query<R>::encode(record);
        const auto& fields = R::binding().fields;
        for (const char* name : absent) {
            bool found = false;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (QByteArray(fields[i].name) == name) {
                    row[i] = platform::objectstore::Value();
                    found = true;
                }
            }
            ASSERT_TRUE(found) << name;
        }
        ASSERT_TRUE(dao::store().putRow(R::binding().entity, row).ok());
    }

    // Every stored row of the record type in id order, as stored (for "the store is unchanged").
    template <class R>
    std::vector<platform::objectstore::Row> allRows()
    {
        std::vector<platform::objectstore::Row> rows;
        for (const R& record : must(dao::box<R>().getAll()))
            rows.push_back(platform::objectstore::Query<R>::encode(record));
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::get<qint64>(a.front()) < std::get<qint64>(b.front());
        });
        return rows;
    }

    int deleteRecordsFor(qint64 relativeId);
    // From now on every insert, update or delete of the table fails, as a full disk would.
    void failWritesTo(const char* table);
    // From now on every write of a row of the table for which the SQL condition holds fails, so a
    // run that writes several rows fails part-way. "$ROW" names the row ("$ROW.name = 'x'").
    void failWritesWhere(const char* table, const QByteArray& condition);

    QTemporaryDir dir;
    FakeDataAccessContext ctx;
};
