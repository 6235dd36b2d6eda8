#pragma once
// Where a record from the recycle bin goes back to: a book from the book chooser, then one of the
// book's categories of the record's kind. A book without one is refused with the kind's toast and
// the record stays where it is; a single category is taken without asking; several are offered in
// the choice dialog "恢复到分类...". Backing out of the chooser or the dialog ends the restore.
//
// The answer reaches `chosen` even when the list that asked has closed meanwhile: the caller keeps
// its own copy of the record and decides what it still shows.
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <functional>

struct RestoreType {
    qint64 id = 0;
    QString name;
};

// The categories as the choice lists them (id and name of each, in the given order).
template <class T>
QList<RestoreType> restoreTypesOf(const QList<T>& types)
{
    QList<RestoreType> out;
    out.reserve(types.size());
    for (const T& type : types)
        out.append({type.id, type.name});
    return out;
}

// The same for a store answer (its error passed on).
template <class T>
platform::Result<QList<RestoreType>> restoreTypesOf(const platform::Result<QList<T>>& types)
{
    if (!types.ok())
        return platform::Error{types.error()};
    return restoreTypesOf(types.value());
}

// One category of `types`: none → the toast (a store error → its text), one → it, several → the
// dialog.
void chooseRestoreType(const platform::Result<QList<RestoreType>>& types, const QString& noneToast,
                       std::function<void(qint64 typeId)> chosen);

// The book chooser, then one of the chosen book's categories (`typesOf`).
void chooseRestoreBookAndType(std::function<platform::Result<QList<RestoreType>>(qint64 bookId)> typesOf,
                              const QString& noneToast, std::function<void(qint64 typeId, qint64 bookId)> chosen);
