#pragma once
// A fresh store in a temporary folder for the data-access benchmarks, with the test context
// (in-memory preferences, clock under control) installed. A failed store call aborts the run.
#include "app/database/db_manager/dao_support.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "tests/support/fake_data_access_context.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

template <class T>
T must(platform::Result<T> result)
{
    if (!result.ok()) {
        std::fprintf(stderr, "store error: %s\n", qPrintable(result.error()));
        std::abort();
    }
    return std::move(result).value();
}

inline void must(const platform::Status& status)
{
    if (!status.ok()) {
        std::fprintf(stderr, "store error: %s\n", qPrintable(status.error()));
        std::abort();
    }
}

struct BenchStore {
    BenchStore()
    {
        setObjectBox(std::make_shared<ObjectBox>(must(openStore(dir.path()))));
    }
    ~BenchStore() { setObjectBox(nullptr); }

    QTemporaryDir dir;
    FakeDataAccessContext context;
};
