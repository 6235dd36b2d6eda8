#pragma once
// Remembers that the record relativeId was removed for good, so sync does not bring it back.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct LocalDeleteRecordBox {
    qint64 id = 0;
    qint64 relativeId = 0;
    qint64 deleteTime = 0;

    static const platform::objectstore::EntityBinding<LocalDeleteRecordBox>& binding();
};

// Query properties of LocalDeleteRecordBox: the stored properties that queries name.
struct LocalDeleteRecordBox_ {
    static constexpr platform::objectstore::LongProperty<LocalDeleteRecordBox> relativeId{&LocalDeleteRecordBox::relativeId};
};
