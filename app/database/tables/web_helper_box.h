#pragma once
// A saved site of the web helper.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WebHelperBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString name{};
    QString url{};
    qint64 sortIndex = 0;
    bool enable = true;

    // In memory only: never stored, never written to JSON.
    bool selected = false; // selection mark of the list screens; false after every read

    static const platform::objectstore::EntityBinding<WebHelperBox>& binding();
};

// Query properties of WebHelperBox: the stored properties that queries name.
struct WebHelperBox_ {
    static constexpr platform::objectstore::LongProperty<WebHelperBox> createTime{&WebHelperBox::createTime};
    static constexpr platform::objectstore::LongProperty<WebHelperBox> updateTime{&WebHelperBox::updateTime};
    static constexpr platform::objectstore::LongProperty<WebHelperBox> sortIndex{&WebHelperBox::sortIndex};
    static constexpr platform::objectstore::StringProperty<WebHelperBox> url{&WebHelperBox::url};
    static constexpr platform::objectstore::BoolProperty<WebHelperBox> enable{&WebHelperBox::enable};
};
