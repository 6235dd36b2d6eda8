#pragma once
// A person on a relation graph, drawn as a badge at (dx, dy).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct RelationNodeBox {
    qint64 id = 0;
    QString name{};
    qint64 dx = 0;
    qint64 dy = 0;
    std::optional<QString> bgColor{};
    std::optional<QString> textColor{};
    qint64 showBg = 1;
    qint64 relationId = 0;
    qint64 bookId = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    // In memory only: never stored, never written to JSON.
    bool isSnapTarget = false; // the person a dragged person has just been aligned with
    std::optional<QString> snapAxis{}; // "x" or "y": the axis of that alignment

    static const platform::objectstore::EntityBinding<RelationNodeBox>& binding();
};

// Query properties of RelationNodeBox: the stored properties that queries name.
struct RelationNodeBox_ {
    static constexpr platform::objectstore::LongProperty<RelationNodeBox> id{&RelationNodeBox::id};
    static constexpr platform::objectstore::LongProperty<RelationNodeBox> relationId{&RelationNodeBox::relationId};
    static constexpr platform::objectstore::LongProperty<RelationNodeBox> createTime{&RelationNodeBox::createTime};
    static constexpr platform::objectstore::LongProperty<RelationNodeBox> updateTime{&RelationNodeBox::updateTime};
    static constexpr platform::objectstore::LongProperty<RelationNodeBox> isDelete{&RelationNodeBox::isDelete};
};
