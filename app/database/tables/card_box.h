#pragma once
// A setting card of a book (a character, place or item) filed under a card type.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct CardBox {
    qint64 id = 0;
    QString name{};
    std::optional<QString> remark{};
    std::optional<QString> labels{};
    std::optional<QString> colorString{};
    std::optional<QString> customAttrs{};
    std::optional<QString> aliasName{};
    qint64 colorValue = 0;
    qint64 isHighlight = 0;
    qint64 bookId = 0;
    qint64 sortIndex = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 typeId = 0;
    qint64 isDelete = 0;

    static const platform::objectstore::EntityBinding<CardBox>& binding();
};

// Query properties of CardBox: the stored properties that queries name.
struct CardBox_ {
    static constexpr platform::objectstore::LongProperty<CardBox> id{&CardBox::id};
    static constexpr platform::objectstore::LongProperty<CardBox> isHighlight{&CardBox::isHighlight};
    static constexpr platform::objectstore::LongProperty<CardBox> bookId{&CardBox::bookId};
    static constexpr platform::objectstore::LongProperty<CardBox> sortIndex{&CardBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<CardBox> createTime{&CardBox::createTime};
    static constexpr platform::objectstore::LongProperty<CardBox> updateTime{&CardBox::updateTime};
    static constexpr platform::objectstore::LongProperty<CardBox> typeId{&CardBox::typeId};
    static constexpr platform::objectstore::LongProperty<CardBox> isDelete{&CardBox::isDelete};
    static constexpr platform::objectstore::StringProperty<CardBox> name{&CardBox::name};
    static constexpr platform::objectstore::StringProperty<CardBox> remark{&CardBox::remark};
    static constexpr platform::objectstore::StringProperty<CardBox> labels{&CardBox::labels};
    static constexpr platform::objectstore::StringProperty<CardBox> aliasName{&CardBox::aliasName};
};
