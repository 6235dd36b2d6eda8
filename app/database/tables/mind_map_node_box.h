#pragma once
// A node of a mind map's tree (stored through pid). Property id 17 is retired.
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <QRectF>
#include <QList>
#include <memory>
#include <optional>

struct MindMapNodeBox {
    qint64 id = 0;
    qint64 mapId = 0;
    qint64 pid = 0;
    QString content{};
    std::optional<QString> textColor{};
    std::optional<QString> bgColor{};
    std::optional<QString> borderColor{};
    std::optional<QString> lineColor{};
    qint64 fontSize = 0;
    qint64 isBold = 0;
    QString direction = QStringLiteral("right");
    qint64 bookId = 0;
    qint64 sortIndex = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;

    // In memory only: never stored, never written to JSON.
    qint64 isExpand = 1; // 1 while the node's children are unfolded in the outline view
    qint64 level = 1; // depth in the loaded tree, 1 for the root; picks the level's default style
    std::optional<QRectF> rect{}; // the node's box on the canvas, once laid out
    std::optional<QRectF> exportRect{}; // the node's box in the picture export's layout
    std::weak_ptr<MindMapNodeBox> parent{}; // the parent in the loaded tree; empty for the root
    QList<std::shared_ptr<MindMapNodeBox>> children{}; // the children in the loaded tree
    double width = 0; // width of the laid-out box
    double height = 0; // height of the laid-out box

    static const platform::objectstore::EntityBinding<MindMapNodeBox>& binding();
};

// Query properties of MindMapNodeBox: the stored properties that queries name.
struct MindMapNodeBox_ {
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> id{&MindMapNodeBox::id};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> mapId{&MindMapNodeBox::mapId};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> pid{&MindMapNodeBox::pid};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> sortIndex{&MindMapNodeBox::sortIndex};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> createTime{&MindMapNodeBox::createTime};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> updateTime{&MindMapNodeBox::updateTime};
    static constexpr platform::objectstore::LongProperty<MindMapNodeBox> isDelete{&MindMapNodeBox::isDelete};
};
