#pragma once
// One named attribute of a book's character template; part of the store model only.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct RoleTemplateItemBox {
    qint64 id = 0;
    qint64 bookId = 0;
    QString name{};
    qint64 updateTime = 0;
    qint64 createTime = 0;
    qint64 sortIndex = 0;

    static const platform::objectstore::EntityBinding<RoleTemplateItemBox>& binding();
};
