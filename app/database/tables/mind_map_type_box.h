#pragma once
// A category of mind maps (bookId 0: the categories of maps that belong to no book).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct MindMapTypeBox {
    qint64 id = 0;
    QString name{};
    qint64 bookId = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 sortIndex = 0;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // the category currently chosen in its list

    static const platform::objectstore::EntityBinding<MindMapTypeBox>& binding();
};

// Query properties of MindMapTypeBox: the stored properties that queries name.
struct MindMapTypeBox_ {
    static constexpr platform::objectstore::LongProperty<MindMapTypeBox> id{&MindMapTypeBox::id};
    static constexpr platform::objectstore::LongProperty<MindMapTypeBox> bookId{&MindMapTypeBox::bookId};
    static constexpr platform::objectstore::LongProperty<MindMapTypeBox> createTime{&MindMapTypeBox::createTime};
    static constexpr platform::objectstore::LongProperty<MindMapTypeBox> updateTime{&MindMapTypeBox::updateTime};
    static constexpr platform::objectstore::LongProperty<MindMapTypeBox> sortIndex{&MindMapTypeBox::sortIndex};
};
