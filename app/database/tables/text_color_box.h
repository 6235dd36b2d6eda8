#pragma once
// A text colour the author saved in the editor's theme settings.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct TextColorBox {
    qint64 id = 0;
    QString colorString{};
    qint64 colorValue = 0;
    qint64 updateTime = 0;
    qint64 createTime = 0;

    static const platform::objectstore::EntityBinding<TextColorBox>& binding();
};

// Query properties of TextColorBox: the stored properties that queries name.
struct TextColorBox_ {
    static constexpr platform::objectstore::LongProperty<TextColorBox> updateTime{&TextColorBox::updateTime};
    static constexpr platform::objectstore::LongProperty<TextColorBox> createTime{&TextColorBox::createTime};
    static constexpr platform::objectstore::StringProperty<TextColorBox> colorString{&TextColorBox::colorString};
};
