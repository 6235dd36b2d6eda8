#pragma once
// The sort page's plain state: the books and categories of one shelf level in shelf order, with
// the cover folder their cover paths start with.
#include "app/database/tables/write_book_box.h"

#include <QList>
#include <QString>

struct BookSortState {
    QList<WriteBookBox> records; // the level in shelf order, categories with their book count
    QString coverPath;           // the cover folder, ending with a separator
    qint64 pid = 0;              // the level: a category's id, 0 for the top
};
