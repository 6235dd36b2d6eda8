#pragma once
// A mind map: a titled tree of nodes, belonging to a book or to none.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct MindMapBox {
    qint64 id = 0;
    qint64 typeId = 0;
    QString title{};
    std::optional<QString> remark{};
    qint64 rootNodeId = 0;
    qint64 bookId = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;
    qint64 sortIndex = 0;

    // In memory only: never stored, never written to JSON.
    std::optional<QString> bookName{}; // name of the record's book, filled by list and search queries

    static const platform::objectstore::EntityBinding<MindMapBox>& binding();
};

// Query properties of MindMapBox: the stored properties that queries name.
struct MindMapBox_ {
    static constexpr platform::objectstore::LongProperty<MindMapBox> id{&MindMapBox::id};
    static constexpr platform::objectstore::LongProperty<MindMapBox> typeId{&MindMapBox::typeId};
    static constexpr platform::objectstore::LongProperty<MindMapBox> bookId{&MindMapBox::bookId};
    static constexpr platform::objectstore::LongProperty<MindMapBox> createTime{&MindMapBox::createTime};
    static constexpr platform::objectstore::LongProperty<MindMapBox> updateTime{&MindMapBox::updateTime};
    static constexpr platform::objectstore::LongProperty<MindMapBox> isDelete{&MindMapBox::isDelete};
    static constexpr platform::objectstore::LongProperty<MindMapBox> sortIndex{&MindMapBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<MindMapBox> title{&MindMapBox::title};
};
