#pragma once
// The move page's plain state: the record being moved, the category path walked so far (its end
// is the target) and the categories offered at the target level.
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/book_type.h"

#include <QList>

struct MoveBookToState {
    QList<WriteBookBox> categories;         // offered at the target level, never the moved record
    QList<BookType> path{BookType::root()}; // from the top to the target level
    qint64 targetId = 0;                    // the category the record goes into; 0 is the top
    qint64 bookId = 0;                      // the book or category being moved

    // The target's name, as the title shows it.
    QString toName() const { return path.last().name; }
};
