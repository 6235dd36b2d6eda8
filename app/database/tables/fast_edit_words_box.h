#pragma once
// A global short phrase that the editor inserts on request in every book.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct FastEditWordsBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString title{};
    QString value{};
    qint64 cursorIndex = 0;
    qint64 sortIndex = 0;
    bool enable = true;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // selection mark of the list screens; false after every read

    static const platform::objectstore::EntityBinding<FastEditWordsBox>& binding();
};

// Query properties of FastEditWordsBox: the stored properties that queries name.
struct FastEditWordsBox_ {
    static constexpr platform::objectstore::LongProperty<FastEditWordsBox> createTime{&FastEditWordsBox::createTime};
    static constexpr platform::objectstore::LongProperty<FastEditWordsBox> updateTime{&FastEditWordsBox::updateTime};
    static constexpr platform::objectstore::LongProperty<FastEditWordsBox> sortIndex{&FastEditWordsBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<FastEditWordsBox> value{&FastEditWordsBox::value};
    static constexpr platform::objectstore::BoolProperty<FastEditWordsBox> enable{&FastEditWordsBox::enable};
};
