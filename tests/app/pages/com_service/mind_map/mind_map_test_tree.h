#pragma once
// Trees for the mind-map canvas tests: nodes by hand, and a fixed-width measurer (every character
// 4 wide, lines 20 high, wrapping as the text engine does) so that box sizes are known numbers:
// a text of n characters on one line gives a box of 4n + 16 × 36.
#include "app/pages/com_service/mind_map/mind_map_layout.h"

#include <QString>
#include <cmath>
#include <memory>

namespace mind_map_test {

using NodePtr = MindMapLayout::NodePtr;

class FixedWidthMeasurer : public MindMapMeasurer {
public:
    static constexpr double kCharWidth = 4;
    static constexpr double kLineHeight = 20;

    QSizeF measure(const QString& text, double, bool, double maxWidth) const override
    {
        double width = 0;
        int lines = 0;
        bool wrapped = false;
        for (const QString& paragraph : text.split(u'\n')) {
            const double natural = paragraph.size() * kCharWidth;
            const int perLine = std::max(1, int(maxWidth / kCharWidth));
            const int count = std::max<int>(1, int((paragraph.size() + perLine - 1) / perLine));
            wrapped = wrapped || count > 1;
            lines += count;
            width = std::max(width, std::min(natural, maxWidth));
        }
        return QSizeF(wrapped ? maxWidth : width, lines * kLineHeight);
    }
};

// Content of `chars` characters: a box 4 × chars + 16 wide on one line.
inline QString textOf(int chars)
{
    return QString(chars, u'字');
}

inline NodePtr node(qint64 id, int chars, const QString& direction = QStringLiteral("right"))
{
    auto n = std::make_shared<MindMapNodeBox>();
    n->id = id;
    n->mapId = 1;
    n->content = textOf(chars);
    n->direction = direction;
    return n;
}

// Appends `child` to `parent`'s children as the store's tree does.
inline NodePtr add(const NodePtr& parent, NodePtr child)
{
    child->pid = parent->id;
    child->parent = parent;
    child->sortIndex = parent->children.size();
    child->level = parent->level + 1;
    parent->children.append(child);
    return child;
}

} // namespace mind_map_test
