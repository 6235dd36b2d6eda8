#pragma once
// One event on a timeline.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct TimeLineEventBox {
    qint64 id = 0;
    QString events{};
    std::optional<QString> showTime{};
    std::optional<QString> address{};
    std::optional<QString> remark{};
    qint64 isRight = 0;
    std::optional<QString> bgColorString{};
    qint64 bgColorValue = 0;
    std::optional<QString> textColorString{};
    qint64 textColorValue = 0;
    qint64 timeLineId = 0;
    qint64 bookId = 0;
    qint64 sortIndex = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    static const platform::objectstore::EntityBinding<TimeLineEventBox>& binding();
};

// Query properties of TimeLineEventBox: the stored properties that queries name.
struct TimeLineEventBox_ {
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> id{&TimeLineEventBox::id};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> timeLineId{&TimeLineEventBox::timeLineId};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> bookId{&TimeLineEventBox::bookId};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> sortIndex{&TimeLineEventBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> createTime{&TimeLineEventBox::createTime};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> updateTime{&TimeLineEventBox::updateTime};
    static constexpr platform::objectstore::LongProperty<TimeLineEventBox> isDelete{&TimeLineEventBox::isDelete};
};
