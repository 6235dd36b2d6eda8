#pragma once
// A path of shelf categories from the top ("全部作品", id 0) to the level shown, as the shelf, the
// move page and the book picker walk it: entering a category appends its crumb, a click on a crumb
// goes back to that level (the crumbs after it are dropped).
#include <QList>
#include <QString>
#include <functional>

struct RvCrumb;
class RvBreadCrumbs;

// One crumb of a category path: the category's name and id (0 for the top, "全部作品").
struct BookType {
    QString name;
    qint64 id = 0;

    static BookType root() { return {QStringLiteral("全部作品"), 0}; }
};

namespace book_type_path {

// Appends the crumb (name, id) and makes the id the current level.
void enter(QList<BookType>& path, qint64& currentId, const QString& name, qint64 id);
// Cuts the path after the crumb at index and makes its id current; false (nothing changed) for an
// index outside the path.
bool goTo(QList<BookType>& path, qint64& currentId, int index);
// The path as the bread-crumb control shows it.
QList<RvCrumb> crumbs(const QList<BookType>& path);
// The bread-crumb control of a category path in the shelf's colours; a click reports the index.
RvBreadCrumbs* newCrumbs(std::function<void(int index)> onTap);

} // namespace book_type_path
