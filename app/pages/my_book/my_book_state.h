#pragma once
// The shelf's plain state: the books and categories of the level shown, the path of categories
// from the top to that level, the cover folder and the server's banner notice.
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/book_type.h"

#include <QList>
#include <QString>
#include <optional>

struct MyBookState {
    QList<WriteBookBox> records;        // the level in shelf order, counts filled
    qint64 currentId = 0;               // the level shown; 0 is the top
    QString coverPath;                  // the cover folder, ending with a separator
    std::optional<QString> notice;      // the server's banner notice
    QList<BookType> path{BookType::root()};
};
