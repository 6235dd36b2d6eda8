#pragma once
// The pages of the book detail page's eight tabs, by index: 0 "目录" the chapter tree, 1 "大纲",
// 2 "卡片", 3 "时间轴", 4 "导图", 5 "关系图", 6 "标记", 7 "灵感". A tab's part adds its page here;
// a tab without a page shows the library's empty view.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

struct AppContext;

class BookDetailTabPages {
public:
    using Factory = std::function<QWidget*(AppContext& context, qint64 bookId)>;

    static const QList<QString>& titles();
    // The tab's page, or null while its part has no page.
    static QWidget* build(int index, AppContext& context, qint64 bookId);
    static bool hasPage(int index);
};
