#pragma once
// A chapter of a volume, an outline item (isGang) or an outline category (isGang and isType).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WriteChapterBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 bookId = 0;
    qint64 juanId = 0;
    qint64 charCount = 0;
    qint64 textCount = 0;
    QString name{};
    QString content{};
    qint64 sortIndex = 0;
    bool enable = true;
    bool isGang = false;
    bool isDelete = false;
    bool isMarkdown = false;
    qint64 deleteTime = 0;
    qint64 lastScrollY = 0;
    qint64 lastSelection = 0;
    qint64 pid = 0;
    bool isType = false;
    qint64 floatingId = 0;
    qint64 floatingType = 0;
    qint64 version = 0;
    qint64 lastStartEditTime = 0;
    std::optional<QString> lastEditedBy{};
    std::optional<QString> hintText{};

    // In memory only: never stored, never written to JSON.
    std::optional<QString> bookName{}; // name of the row's book (list and search queries)
    std::optional<QString> juanName{}; // name of the row's volume (list and search queries)
    std::optional<qint64> childCount{}; // live outline rows under this one (outline queries)
    bool isCheck = false; // check mark in the chapter tree's batch-selection mode

    // How much of the start of the content, in UTF-16 code units, a list row previews.
    static constexpr qsizetype kPreviewLength = 200;

    static const platform::objectstore::EntityBinding<WriteChapterBox>& binding();
};

// Query properties of WriteChapterBox: the stored properties that queries name.
struct WriteChapterBox_ {
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> id{&WriteChapterBox::id};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> createTime{&WriteChapterBox::createTime};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> updateTime{&WriteChapterBox::updateTime};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> bookId{&WriteChapterBox::bookId};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> juanId{&WriteChapterBox::juanId};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> sortIndex{&WriteChapterBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> deleteTime{&WriteChapterBox::deleteTime};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> charCount{&WriteChapterBox::charCount};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> textCount{&WriteChapterBox::textCount};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> pid{&WriteChapterBox::pid};
    static constexpr platform::objectstore::LongProperty<WriteChapterBox> version{&WriteChapterBox::version};
    static constexpr platform::objectstore::StringProperty<WriteChapterBox> name{&WriteChapterBox::name};
    static constexpr platform::objectstore::StringProperty<WriteChapterBox> content{&WriteChapterBox::content};
    static constexpr platform::objectstore::BoolProperty<WriteChapterBox> isGang{&WriteChapterBox::isGang};
    static constexpr platform::objectstore::BoolProperty<WriteChapterBox> isDelete{&WriteChapterBox::isDelete};
    static constexpr platform::objectstore::BoolProperty<WriteChapterBox> isType{&WriteChapterBox::isType};
};
