#pragma once
// A book on the shelf, or a category (isType) that holds books and further categories by pid.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WriteBookBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 charCount = 0;
    qint64 textCount = 0;
    qint64 chapterCount = 0;
    qint64 juanCount = 0;
    QString name{};
    std::optional<QString> author{};
    std::optional<QString> picUrl{};
    std::optional<QString> label{};
    std::optional<QString> description{};
    qint64 sortIndex = 0;
    bool isTop = false;
    bool isWordEnable = false;
    qint64 pid = 0;
    bool isType = false;
    bool hideJuan = false;
    qint64 lastOpenChapterId = 0;
    std::optional<qint64> lastAddJuanNum{};
    std::optional<qint64> lastAddChapterNum{};
    std::optional<qint64> lastFloatingId = 0;
    std::optional<qint64> lastFixRightId = 0;
    std::optional<qint64> lastFixLeftId = 0;

    // In memory only: never stored, never written to JSON.
    qint64 childCount = 0; // entries whose pid is this id (shelf listing)
    bool isHover = false; // the pointer is over the entry's cell in a book grid
    qint64 childBookCount = 0; // for a category: books below it at any depth (shelf listing)
    bool selected = false; // selection mark of the shelf's multi-select grids

    static const platform::objectstore::EntityBinding<WriteBookBox>& binding();
};

// Query properties of WriteBookBox: the stored properties that queries name.
struct WriteBookBox_ {
    static constexpr platform::objectstore::LongProperty<WriteBookBox> id{&WriteBookBox::id};
    static constexpr platform::objectstore::LongProperty<WriteBookBox> createTime{&WriteBookBox::createTime};
    static constexpr platform::objectstore::LongProperty<WriteBookBox> updateTime{&WriteBookBox::updateTime};
    static constexpr platform::objectstore::LongProperty<WriteBookBox> juanCount{&WriteBookBox::juanCount};
    static constexpr platform::objectstore::LongProperty<WriteBookBox> sortIndex{&WriteBookBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<WriteBookBox> pid{&WriteBookBox::pid};
    static constexpr platform::objectstore::StringProperty<WriteBookBox> name{&WriteBookBox::name};
    static constexpr platform::objectstore::StringProperty<WriteBookBox> author{&WriteBookBox::author};
    static constexpr platform::objectstore::StringProperty<WriteBookBox> picUrl{&WriteBookBox::picUrl};
    static constexpr platform::objectstore::StringProperty<WriteBookBox> label{&WriteBookBox::label};
    static constexpr platform::objectstore::BoolProperty<WriteBookBox> isTop{&WriteBookBox::isTop};
    static constexpr platform::objectstore::BoolProperty<WriteBookBox> isType{&WriteBookBox::isType};
};
