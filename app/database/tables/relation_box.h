#pragma once
// A relation graph of characters, belonging to a book or to none.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct RelationBox {
    qint64 id = 0;
    QString name{};
    std::optional<QString> remark{};
    qint64 bookId = 0;
    qint64 typeId = 0;
    qint64 canvasDx = 0;
    qint64 canvasDy = 0;
    qint64 sortIndex = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    // In memory only: never stored, never written to JSON.
    std::optional<QString> bookName{}; // name of the record's book, filled by list and search queries

    static const platform::objectstore::EntityBinding<RelationBox>& binding();
};

// Query properties of RelationBox: the stored properties that queries name.
struct RelationBox_ {
    static constexpr platform::objectstore::LongProperty<RelationBox> id{&RelationBox::id};
    static constexpr platform::objectstore::LongProperty<RelationBox> bookId{&RelationBox::bookId};
    static constexpr platform::objectstore::LongProperty<RelationBox> sortIndex{&RelationBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<RelationBox> createTime{&RelationBox::createTime};
    static constexpr platform::objectstore::LongProperty<RelationBox> updateTime{&RelationBox::updateTime};
    static constexpr platform::objectstore::LongProperty<RelationBox> typeId{&RelationBox::typeId};
    static constexpr platform::objectstore::LongProperty<RelationBox> isDelete{&RelationBox::isDelete};
    static constexpr platform::objectstore::StringProperty<RelationBox> name{&RelationBox::name};
};
