#pragma once
// A bread-crumb path of levels (shelf categories, outline folders): entering a level appends its
// crumb, a click on a crumb goes back to that level and drops the crumbs after it. An entry is any
// record with a `name` and an `id` (0 for the top level).
#include "lumenkit/widgets/view/rv_bread_crumbs.h"

#include <QList>

namespace crumb_path {

// Appends the entry and makes its id the current level.
template <class Entry>
void enter(QList<Entry>& path, qint64& currentId, const Entry& entry)
{
    path.append(entry);
    currentId = entry.id;
}

// Cuts the path after the crumb at index and makes its id current; false (nothing changed) for an
// index outside the path.
template <class Entry>
bool goTo(QList<Entry>& path, qint64& currentId, int index)
{
    if (index < 0 || index >= path.size())
        return false;
    path = path.mid(0, index + 1);
    currentId = path.last().id;
    return true;
}

// The path as the bread-crumb control shows it; each crumb carries its entry's id.
template <class Entry>
QList<RvCrumb> crumbs(const QList<Entry>& path)
{
    QList<RvCrumb> out;
    for (const Entry& entry : path)
        out.append({entry.name, entry.id});
    return out;
}

} // namespace crumb_path
