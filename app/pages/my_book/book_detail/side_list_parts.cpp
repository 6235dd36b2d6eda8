#include "app/pages/my_book/book_detail/side_list_parts.h"

#include "app/utils/theme_utils.h"

using namespace Qt::StringLiterals;

namespace side_list_parts {

QString thinScrollSheet(const QString& viewClass)
{
    return viewClass + u" { background: transparent; border: none; }"
                       "QScrollBar:vertical { width: 10px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 38); border-radius: 5px;"
                       " min-height: 60px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"_s;
}

RvOutlineButtonStyle buttonStyle(const QColor& text, const QString& tooltip)
{
    RvOutlineButtonStyle style;
    style.textColor = ThemeUtils::withOpacity(text, 0.8);
    style.borderColor = ThemeUtils::withOpacity(text, 0.1);
    style.fontSize = 13;
    style.verticalPadding = 5;
    style.minWidth = 0;
    style.horizontalPadding = 12;
    style.tooltip = tooltip;
    return style;
}

QSet<qint64> openIds(const PlanningTabHost& host)
{
    QSet<qint64> ids;
    for (const auto& id : {host.editChapterId, host.fixRightChapterId, host.fixLeftChapterId, host.floatingChapterId})
        if (id)
            ids.insert(*id);
    return ids;
}

std::function<void(qint64)> openNew(const PlanningTabHost& host)
{
    return [open = host.onChapterTap](qint64 id) {
        if (id != 0 && open)
            open(id, true);
    };
}

} // namespace side_list_parts
