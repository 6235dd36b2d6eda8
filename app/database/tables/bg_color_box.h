#pragma once
// A background colour the author saved in the editor's theme settings.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct BgColorBox {
    qint64 id = 0;
    QString colorString{};
    qint64 colorValue = 0;
    qint64 updateTime = 0;
    qint64 createTime = 0;

    static const platform::objectstore::EntityBinding<BgColorBox>& binding();
};

// Query properties of BgColorBox: the stored properties that queries name.
struct BgColorBox_ {
    static constexpr platform::objectstore::LongProperty<BgColorBox> updateTime{&BgColorBox::updateTime};
    static constexpr platform::objectstore::LongProperty<BgColorBox> createTime{&BgColorBox::createTime};
    static constexpr platform::objectstore::StringProperty<BgColorBox> colorString{&BgColorBox::colorString};
};
