#pragma once
// The edits of single nodes on the mind-map canvas, on the loaded tree and without a window:
// adding a child or a sibling, the entries of the node menu and what each of them does to the
// node, and the style clipboard. Whether the canvas must then be laid out again or only repainted
// is part of each answer; saving is the host's business.
#include "app/database/tables/mind_map_node_box.h"

#include <QColor>
#include <QList>
#include <QRgb>
#include <QString>
#include <memory>

// The style clipboard of one canvas: a node's effective style ("#AARRGGBB" colours).
struct CopyStyle {
    qint64 fontSize = 0;
    QString textColor;
    QString borderColor;
    QString bgColor;
    QString lineColor;
    qint64 isBold = 0;
};

namespace MindMapNodeEdits {

using NodePtr = std::shared_ptr<MindMapNodeBox>;

inline constexpr qint64 kMinFontSize = 10;
inline constexpr qint64 kMaxFontSize = 50;

// The node menu's action keys.
inline const QString kText = QStringLiteral("text");
inline const QString kBg = QStringLiteral("bg");
inline const QString kBorder = QStringLiteral("border");
inline const QString kLine = QStringLiteral("line");
inline const QString kFontSmall = QStringLiteral("fontSmall");
inline const QString kFontBig = QStringLiteral("fontBig");
inline const QString kBold = QStringLiteral("bold");
inline const QString kCancelBold = QStringLiteral("cancelBold");
inline const QString kCopyStyle = QStringLiteral("copyStyle");
inline const QString kPasteStyle = QStringLiteral("pasteStyle");
inline const QString kDefStyle = QStringLiteral("defStyle");
inline const QString kDelNode = QStringLiteral("delNode");

struct MenuEntry {
    QString label;
    QString key;
    bool operator==(const MenuEntry&) const = default;
};

// What the canvas does after an edit.
enum class Effect { none, repaint, relayout };

// A new node without text or own style under `parentId`, with a fresh id and the current time.
NodePtr newNode(qint64 mapId, qint64 parentId, const QString& direction, qint64 sortIndex);
// A new child on `side` appended to the node's children (sortIndex: the count before).
NodePtr createChildNode(const NodePtr& node, const QString& side);
// A new sibling above or below the node, the siblings renumbered 0, 1, 2 …; none for the root or
// a node without a parent (or not found among its parent's children).
NodePtr createSiblingNode(const NodePtr& node, bool above);

// The entries of the node menu, in order.
QList<MenuEntry> menuEntries(const MindMapNodeBox& node, bool isRoot);

// The node's current colour of a colour key (own, else the level's default).
QColor currentColor(const MindMapNodeBox& node, const QString& key);
// Stores the colour under the key as "#AARRGGBB".
Effect setColor(MindMapNodeBox& node, const QString& key, QRgb color);
// The current size (own, else the level's) 2 smaller or larger, kept within 10 … 50.
Effect fontSmall(MindMapNodeBox& node);
Effect fontBig(MindMapNodeBox& node);
Effect setBold(MindMapNodeBox& node, bool bold);
CopyStyle copyStyle(const MindMapNodeBox& node);
Effect pasteStyle(MindMapNodeBox& node, const CopyStyle& style);
// Own size and colours cleared; the bold flag stays.
Effect defStyle(MindMapNodeBox& node);

} // namespace MindMapNodeEdits
