#pragma once
// A short phrase kept for one book.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct FastEditWordsBoxOfBook {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString title{};
    QString value{};
    qint64 cursorIndex = 0;
    qint64 sortIndex = 0;
    qint64 bookId = 0;
    bool enable = true;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // selection mark of the list screens; false after every read

    static const platform::objectstore::EntityBinding<FastEditWordsBoxOfBook>& binding();
};

// Query properties of FastEditWordsBoxOfBook: the stored properties that queries name.
struct FastEditWordsBoxOfBook_ {
    static constexpr platform::objectstore::LongProperty<FastEditWordsBoxOfBook> createTime{&FastEditWordsBoxOfBook::createTime};
    static constexpr platform::objectstore::LongProperty<FastEditWordsBoxOfBook> updateTime{&FastEditWordsBoxOfBook::updateTime};
    static constexpr platform::objectstore::LongProperty<FastEditWordsBoxOfBook> sortIndex{&FastEditWordsBoxOfBook::sortIndex};
    static constexpr platform::objectstore::LongProperty<FastEditWordsBoxOfBook> bookId{&FastEditWordsBoxOfBook::bookId};
    static constexpr platform::objectstore::StringProperty<FastEditWordsBoxOfBook> value{&FastEditWordsBoxOfBook::value};
    static constexpr platform::objectstore::BoolProperty<FastEditWordsBoxOfBook> enable{&FastEditWordsBoxOfBook::enable};
};
