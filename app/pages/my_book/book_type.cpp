/*
 * Adapts the shared crumb_path functions to paths of BookType and makes the themed crumb control.
 * The path list and the current id belong to the caller and are changed in place together.
 */
#include "app/pages/my_book/book_type.h"

#include "app/pages/my_book/crumb_path.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"

namespace book_type_path {

void enter(QList<BookType>& path, qint64& currentId, const QString& name, qint64 id)
{
    crumb_path::enter(path, currentId, BookType{name, id});
}

bool goTo(QList<BookType>& path, qint64& currentId, int index) { return crumb_path::goTo(path, currentId, index); }

QList<RvCrumb> crumbs(const QList<BookType>& path) { return crumb_path::crumbs(path); }

RvBreadCrumbs* newCrumbs(std::function<void(int)> onTap)
{
    const auto& config = RvThemeManager::getCommonConfig();
    // The control starts with no crumbs; its click handler drops the crumb itself and passes on
    // the index, which is what goTo takes.
    return new RvBreadCrumbs({}, QColor::fromRgba(config.mainTextColor.value_or(0xFF262626)),
                             QColor::fromRgba(config.secondaryTextColor.value_or(0xFF8C8C8C)),
                             [onTap = std::move(onTap)](int index, const RvCrumb&) { onTap(index); });
}

} // namespace book_type_path
