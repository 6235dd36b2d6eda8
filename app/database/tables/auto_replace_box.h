#pragma once
// An auto-replace rule: typed contentA is swapped for contentB while the author types.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct AutoReplaceBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString contentA{};
    QString contentB{};
    QString remark{};
    qint64 cursorIndex = 0;
    qint64 sortIndex = 0;
    bool enable = true;
    qint64 isDelete = 0;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // selection mark of the list screens; false after every read

    static const platform::objectstore::EntityBinding<AutoReplaceBox>& binding();
};

// Query properties of AutoReplaceBox: the stored properties that queries name.
struct AutoReplaceBox_ {
    static constexpr platform::objectstore::LongProperty<AutoReplaceBox> id{&AutoReplaceBox::id};
    static constexpr platform::objectstore::LongProperty<AutoReplaceBox> createTime{&AutoReplaceBox::createTime};
    static constexpr platform::objectstore::LongProperty<AutoReplaceBox> sortIndex{&AutoReplaceBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<AutoReplaceBox> isDelete{&AutoReplaceBox::isDelete};
    static constexpr platform::objectstore::StringProperty<AutoReplaceBox> contentA{&AutoReplaceBox::contentA};
    static constexpr platform::objectstore::BoolProperty<AutoReplaceBox> enable{&AutoReplaceBox::enable};
};
