#pragma once
// A timeline of a book: a named list of events under a timeline category.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct TimeLineBox {
    qint64 id = 0;
    QString name{};
    std::optional<QString> remark{};
    std::optional<QString> header{};
    std::optional<QString> footer{};
    qint64 isDesc = 0;
    qint64 typeId = 0;
    std::optional<qint64> chapterId{};
    std::optional<qint64> juanId{};
    std::optional<qint64> cardId{};
    qint64 bookId = 0;
    qint64 sortIndex = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    // In memory only: never stored, never written to JSON.
    std::optional<QString> bookName{}; // name of the record's book, filled by list and search queries

    static const platform::objectstore::EntityBinding<TimeLineBox>& binding();
};

// Query properties of TimeLineBox: the stored properties that queries name.
struct TimeLineBox_ {
    static constexpr platform::objectstore::LongProperty<TimeLineBox> id{&TimeLineBox::id};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> typeId{&TimeLineBox::typeId};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> bookId{&TimeLineBox::bookId};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> sortIndex{&TimeLineBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> createTime{&TimeLineBox::createTime};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> updateTime{&TimeLineBox::updateTime};
    static constexpr platform::objectstore::LongProperty<TimeLineBox> isDelete{&TimeLineBox::isDelete};
    static constexpr platform::objectstore::StringProperty<TimeLineBox> name{&TimeLineBox::name};
};
