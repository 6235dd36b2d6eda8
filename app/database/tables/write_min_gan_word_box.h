#pragma once
// A word of the author's own sensitive-word list; value is the Base64 of its UTF-8 bytes.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WriteMinGanWordBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString value{};
    qint64 sortIndex = 0;
    bool enable = true;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // selection mark of the list screens; false after every read

    static const platform::objectstore::EntityBinding<WriteMinGanWordBox>& binding();
};

// Query properties of WriteMinGanWordBox: the stored properties that queries name.
struct WriteMinGanWordBox_ {
    static constexpr platform::objectstore::LongProperty<WriteMinGanWordBox> id{&WriteMinGanWordBox::id};
    static constexpr platform::objectstore::LongProperty<WriteMinGanWordBox> updateTime{&WriteMinGanWordBox::updateTime};
    static constexpr platform::objectstore::BoolProperty<WriteMinGanWordBox> enable{&WriteMinGanWordBox::enable};
};
