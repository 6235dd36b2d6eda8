/*
 * Turns book and volume ids into display names, answering the reserved ids with fixed texts and
 * the others from a cache filled on first use. Cached names are not refreshed, so an instance
 * should live no longer than the list it labels.
 */
#include "app/database/db_manager/row_labels.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"

platform::Result<std::optional<QString>> RowLabels::bookName(qint64 bookId)
{
    if (bookId == 0)
        return std::optional<QString>(kNoBook);
    if (auto it = _books.constFind(bookId); it != _books.constEnd())
        return *it;
    LET(book, dao::box<WriteBookBox>().get(bookId));
    std::optional<QString> name = book ? std::optional<QString>(book->name) : std::nullopt;
    // A missing book is cached too, as an empty optional; a failed read returns earlier and is not
    // cached.
    _books.insert(bookId, name);
    return name;
}

platform::Result<std::optional<QString>> RowLabels::juanName(qint64 juanId)
{
    if (juanId == -1)
        return std::optional<QString>(kOutline);
    if (auto it = _juans.constFind(juanId); it != _juans.constEnd())
        return *it;
    LET(juan, dao::box<WriteJuanBox>().get(juanId));
    std::optional<QString> name = juan ? std::optional<QString>(juan->name) : std::nullopt;
    _juans.insert(juanId, name);
    return name;
}
