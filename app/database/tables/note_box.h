#pragma once
// An inspiration note, optionally linked to a book; every flag is an integer 0 or 1.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct NoteBox {
    qint64 id = 0;
    qint64 isType = 0;
    qint64 pid = 0;
    qint64 isTop = 0;
    qint64 bookId = 0;
    QString content{};
    qint64 isMarkdown = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 sortIndex = 0;
    std::optional<QString> bgColor{};
    qint64 isDelete = 0;
    qint64 isDone = 0;

    // In memory only: never stored, never written to JSON.
    std::optional<QString> bookName{}; // name of the linked book, set by the notes screen

    static const platform::objectstore::EntityBinding<NoteBox>& binding();
};

// Query properties of NoteBox: the stored properties that queries name.
struct NoteBox_ {
    static constexpr platform::objectstore::LongProperty<NoteBox> id{&NoteBox::id};
    static constexpr platform::objectstore::LongProperty<NoteBox> pid{&NoteBox::pid};
    static constexpr platform::objectstore::LongProperty<NoteBox> isTop{&NoteBox::isTop};
    static constexpr platform::objectstore::LongProperty<NoteBox> bookId{&NoteBox::bookId};
    static constexpr platform::objectstore::LongProperty<NoteBox> createTime{&NoteBox::createTime};
    static constexpr platform::objectstore::LongProperty<NoteBox> updateTime{&NoteBox::updateTime};
    static constexpr platform::objectstore::LongProperty<NoteBox> isDelete{&NoteBox::isDelete};
    static constexpr platform::objectstore::LongProperty<NoteBox> isDone{&NoteBox::isDone};
    static constexpr platform::objectstore::StringProperty<NoteBox> content{&NoteBox::content};
    static constexpr platform::objectstore::StringProperty<NoteBox> bgColor{&NoteBox::bgColor};
};
