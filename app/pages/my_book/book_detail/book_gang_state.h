#pragma once
// The outline list's data: the folder path from the book's top ("大纲分类") to the folder shown,
// that folder's id (0: the top) and its live rows, folders and items mixed, in hand order, each
// folder with its number of live direct rows. The rows are read without their text: they are for
// showing, never written back. A plain struct owned by BookGangController.
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/book_detail/entity/book_gang_type.h"

#include <QList>

struct BookGangState {
    QList<BookGangType> path{BookGangType::root()};
    qint64 typeId = 0;
    QList<WriteChapterBox> list;
};
