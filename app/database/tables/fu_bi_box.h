#pragma once
// A mark anchored in a chapter's text: the marked passage, a pattern that finds it again, a note and a colour.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct FuBiBox {
    qint64 id = 0;
    qint64 chapterId = 0;
    qint64 bookId = 0;
    QString title{};
    QString content{};
    QString relativeContent{};
    QString relativeRegular{};
    qint64 updateTime = 0;
    qint64 createTime = 0;
    qint64 sortIndex = 0;
    qint64 isDone = 0;
    std::optional<QString> textColor{};

    // In memory only: never stored, never written to JSON.
    std::optional<QString> chapterName{}; // name of the mark's chapter (marks list query)
    qint64 chapterNum = 0; // chapter number read from that name (marks list query)

    static const platform::objectstore::EntityBinding<FuBiBox>& binding();
};

// Query properties of FuBiBox: the stored properties that queries name.
struct FuBiBox_ {
    static constexpr platform::objectstore::LongProperty<FuBiBox> id{&FuBiBox::id};
    static constexpr platform::objectstore::LongProperty<FuBiBox> chapterId{&FuBiBox::chapterId};
    static constexpr platform::objectstore::LongProperty<FuBiBox> bookId{&FuBiBox::bookId};
    static constexpr platform::objectstore::LongProperty<FuBiBox> updateTime{&FuBiBox::updateTime};
    static constexpr platform::objectstore::LongProperty<FuBiBox> createTime{&FuBiBox::createTime};
    static constexpr platform::objectstore::LongProperty<FuBiBox> sortIndex{&FuBiBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<FuBiBox> isDone{&FuBiBox::isDone};
    static constexpr platform::objectstore::StringProperty<FuBiBox> content{&FuBiBox::content};
    static constexpr platform::objectstore::StringProperty<FuBiBox> relativeContent{&FuBiBox::relativeContent};
};
