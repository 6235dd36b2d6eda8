#include "app/pages/my_book/book_type.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"

namespace book_type_path {

void enter(QList<BookType>& path, qint64& currentId, const QString& name, qint64 id)
{
    path.append({name, id});
    currentId = id;
}

bool goTo(QList<BookType>& path, qint64& currentId, int index)
{
    if (index < 0 || index >= path.size())
        return false;
    path = path.mid(0, index + 1);
    currentId = path.last().id;
    return true;
}

QList<RvCrumb> crumbs(const QList<BookType>& path)
{
    QList<RvCrumb> out;
    for (const BookType& type : path)
        out.append({type.name, type.id});
    return out;
}

RvBreadCrumbs* newCrumbs(std::function<void(int)> onTap)
{
    const auto& config = RvThemeManager::getCommonConfig();
    return new RvBreadCrumbs({}, QColor::fromRgba(config.mainTextColor.value_or(0xFF262626)),
                             QColor::fromRgba(config.secondaryTextColor.value_or(0xFF8C8C8C)),
                             [onTap = std::move(onTap)](int index, const RvCrumb&) { onTap(index); });
}

} // namespace book_type_path
