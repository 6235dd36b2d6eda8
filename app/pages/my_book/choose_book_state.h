#pragma once
// The book picker's plain state: the books and categories of the category shown, the category
// path from the top and the cover folder.
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/book_type.h"

#include <QList>
#include <QString>

struct ChooseBookState {
    QList<WriteBookBox> rows;               // the level in shelf order, counts filled
    QString coverPath;                      // the cover folder, ending with a separator
    QList<BookType> path{BookType::root()}; // from the top to the level shown
    qint64 currentId = 0;                   // the level shown; 0 is the top
};
