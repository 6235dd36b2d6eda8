#pragma once
// One symbol (or symbol pair) of the editor's symbol bar.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct FastEditCharBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString value{};
    qint64 sortIndex = 0;

    static const platform::objectstore::EntityBinding<FastEditCharBox>& binding();
};

// Query properties of FastEditCharBox: the stored properties that queries name.
struct FastEditCharBox_ {
    static constexpr platform::objectstore::LongProperty<FastEditCharBox> createTime{&FastEditCharBox::createTime};
    static constexpr platform::objectstore::LongProperty<FastEditCharBox> updateTime{&FastEditCharBox::updateTime};
    static constexpr platform::objectstore::LongProperty<FastEditCharBox> sortIndex{&FastEditCharBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<FastEditCharBox> value{&FastEditCharBox::value};
};
