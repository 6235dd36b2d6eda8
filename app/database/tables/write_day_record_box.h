#pragma once
// The writing statistics of one local calendar day, found by its date (yyyy-MM-dd).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WriteDayRecordBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString date{};
    qint64 writeDuration = 0;
    qint64 realWriteDuration = 0;
    qint64 idleDuration = 0;
    qint64 writeCharCount = 0;
    qint64 writeTextCount = 0;
    qint64 writeGangCharCount = 0;
    qint64 writeGangTextCount = 0;
    qint64 createBookCount = 0;
    qint64 createJuanCount = 0;
    qint64 createChapterCount = 0;
    qint64 deleteJuanCount = 0;
    qint64 deleteChapterCount = 0;
    qint64 firstWriteTime = 0;
    qint64 lastWriteTime = 0;
    qint64 hasGetTask1 = 0;
    qint64 hasGetTask2 = 0;
    qint64 hasGetTask3 = 0;
    qint64 hasGetTask4 = 0;
    qint64 hasGetTask5 = 0;

    static const platform::objectstore::EntityBinding<WriteDayRecordBox>& binding();
};

// Query properties of WriteDayRecordBox: the stored properties that queries name.
struct WriteDayRecordBox_ {
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> id{&WriteDayRecordBox::id};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> createTime{&WriteDayRecordBox::createTime};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> writeCharCount{&WriteDayRecordBox::writeCharCount};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> realWriteDuration{&WriteDayRecordBox::realWriteDuration};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> writeDuration{
        &WriteDayRecordBox::writeDuration};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> idleDuration{
        &WriteDayRecordBox::idleDuration};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> writeTextCount{
        &WriteDayRecordBox::writeTextCount};
    static constexpr platform::objectstore::LongProperty<WriteDayRecordBox> createBookCount{
        &WriteDayRecordBox::createBookCount};
    static constexpr platform::objectstore::StringProperty<WriteDayRecordBox> date{&WriteDayRecordBox::date};
};
