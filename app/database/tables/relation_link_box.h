#pragma once
// A labelled link from one person of a relation graph to another.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct RelationLinkBox {
    qint64 id = 0;
    qint64 fromId = 0;
    qint64 toId = 0;
    QString relation{};
    std::optional<QString> lineColor{};
    qint64 doubleArrow = 0;
    qint64 relationId = 0;
    qint64 bookId = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    static const platform::objectstore::EntityBinding<RelationLinkBox>& binding();
};

// Query properties of RelationLinkBox: the stored properties that queries name.
struct RelationLinkBox_ {
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> id{&RelationLinkBox::id};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> fromId{&RelationLinkBox::fromId};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> toId{&RelationLinkBox::toId};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> relationId{&RelationLinkBox::relationId};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> createTime{&RelationLinkBox::createTime};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> updateTime{&RelationLinkBox::updateTime};
    static constexpr platform::objectstore::LongProperty<RelationLinkBox> isDelete{&RelationLinkBox::isDelete};
};
