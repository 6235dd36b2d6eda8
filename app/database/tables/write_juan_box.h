#pragma once
// A volume of a book: a named, ordered group of chapters. Property id 9 is retired.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include "app/database/tables/write_chapter_box.h"
#include <QString>
#include <QList>
#include <optional>

struct WriteJuanBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 bookId = 0;
    qint64 charCount = 0;
    qint64 textCount = 0;
    qint64 chapterCount = 0;
    QString name{};
    qint64 sortIndex = 0;
    bool expand = false;

    // In memory only: never stored, never written to JSON.
    std::optional<QList<WriteChapterBox>> chapters{}; // the volume's chapters when listed with them; absent on every other read
    std::optional<QString> bookName{}; // name of the volume's book (volume searches)

    static const platform::objectstore::EntityBinding<WriteJuanBox>& binding();
};

// Query properties of WriteJuanBox: the stored properties that queries name.
struct WriteJuanBox_ {
    static constexpr platform::objectstore::LongProperty<WriteJuanBox> id{&WriteJuanBox::id};
    static constexpr platform::objectstore::LongProperty<WriteJuanBox> createTime{&WriteJuanBox::createTime};
    static constexpr platform::objectstore::LongProperty<WriteJuanBox> updateTime{&WriteJuanBox::updateTime};
    static constexpr platform::objectstore::LongProperty<WriteJuanBox> bookId{&WriteJuanBox::bookId};
    static constexpr platform::objectstore::LongProperty<WriteJuanBox> sortIndex{&WriteJuanBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<WriteJuanBox> name{&WriteJuanBox::name};
};
