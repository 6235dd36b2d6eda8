#pragma once
// One word of the global-search history (not in backups).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct SearchRecordBox {
    qint64 id = 0;
    qint64 createTime = 0;
    QString searchWord{};
    qint64 sortIndex = 0;

    static const platform::objectstore::EntityBinding<SearchRecordBox>& binding();
};

// Query properties of SearchRecordBox: the stored properties that queries name.
struct SearchRecordBox_ {
    static constexpr platform::objectstore::LongProperty<SearchRecordBox> createTime{&SearchRecordBox::createTime};
    static constexpr platform::objectstore::LongProperty<SearchRecordBox> sortIndex{&SearchRecordBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<SearchRecordBox> searchWord{&SearchRecordBox::searchWord};
};
