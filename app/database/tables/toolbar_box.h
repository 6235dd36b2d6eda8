#pragma once
// One entry of an editing toolbar (created with defaults, carried by backup and sync).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct ToolbarBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString name{};
    qint64 code = 0;
    qint64 sortIndex = 0;
    bool enable = true;

    static const platform::objectstore::EntityBinding<ToolbarBox>& binding();
};

// Query properties of ToolbarBox: the stored properties that queries name.
struct ToolbarBox_ {
    static constexpr platform::objectstore::LongProperty<ToolbarBox> createTime{&ToolbarBox::createTime};
    static constexpr platform::objectstore::LongProperty<ToolbarBox> updateTime{&ToolbarBox::updateTime};
    static constexpr platform::objectstore::LongProperty<ToolbarBox> code{&ToolbarBox::code};
    static constexpr platform::objectstore::LongProperty<ToolbarBox> sortIndex{&ToolbarBox::sortIndex};
};
