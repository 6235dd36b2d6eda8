/*
 * Maps the stored members of MindMapNodeBox to property names and ids. Only pid records a node's
 * place under its parent; the parent and children pointers, like the layout boxes, have no rows,
 * so the tree has to be linked again after loading.
 */
#include "app/database/tables/mind_map_node_box.h"

const platform::objectstore::EntityBinding<MindMapNodeBox>& MindMapNodeBox::binding()
{
    // The 17 after the name matches no row because that id is retired; it must not be reused, and
    // the next new property takes 18. Rows follow the struct's declaration order, not the ids:
    // lineColor is 15 but stands between 7 and 8, and bookId is 16 but stands between 10 and 11.
    // Sorting them by id would change the JSON key order.
    static const auto binding = platform::objectstore::makeBinding<MindMapNodeBox>(
        31, 7747477571802272897u, "MindMapNodeBox", 17, 6326391387716016120u,
        {
            {"id", 1, 2012856187273012283u, &MindMapNodeBox::id},
            {"mapId", 2, 6780844233843953337u, &MindMapNodeBox::mapId},
            {"pid", 3, 1794405726181488656u, &MindMapNodeBox::pid},
            {"content", 4, 576937609795428232u, &MindMapNodeBox::content},
            {"textColor", 5, 6654943255138602365u, &MindMapNodeBox::textColor},
            {"bgColor", 6, 1334466491484559280u, &MindMapNodeBox::bgColor},
            {"borderColor", 7, 8595930209568931084u, &MindMapNodeBox::borderColor},
            {"lineColor", 15, 5312497048149824575u, &MindMapNodeBox::lineColor},
            {"fontSize", 8, 7482050124939953406u, &MindMapNodeBox::fontSize, platform::objectstore::jsonDefault(0)},
            {"isBold", 9, 1190761063363896029u, &MindMapNodeBox::isBold, platform::objectstore::jsonDefault(0)},
            {"direction", 10, 7934237556382769713u, &MindMapNodeBox::direction, platform::objectstore::jsonDefault(QStringLiteral("right"))},
            {"bookId", 16, 5364451668159895862u, &MindMapNodeBox::bookId, platform::objectstore::jsonDefault(0)},
            {"sortIndex", 11, 3550899286256650193u, &MindMapNodeBox::sortIndex, platform::objectstore::jsonDefault(0)},
            {"createTime", 12, 2117690734342653751u, &MindMapNodeBox::createTime},
            {"updateTime", 13, 8867008431281996348u, &MindMapNodeBox::updateTime},
            {"isDelete", 14, 1872228934510330133u, &MindMapNodeBox::isDelete, platform::objectstore::jsonDefault(0)},
        },
        {"mapId"});
    return binding;
}
