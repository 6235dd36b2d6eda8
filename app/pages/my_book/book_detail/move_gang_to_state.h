#pragma once
// The outline move page's plain state: the row being moved and its book (the route's arguments),
// the books offered, the chosen one, the folder path walked in it (its end is the target; 0 and
// "根目录" for the book's top level) and the folders offered there, never the moved row.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/book_detail/entity/book_gang_type.h"

#include <QList>
#include <optional>

struct MoveGangToState {
    static inline const QString kRootName = QStringLiteral("根目录");

    qint64 typeId = 0;
    QString typeName = kRootName;
    qint64 bookId = 0;
    qint64 gangId = 0;
    QList<WriteBookBox> books;
    QList<WriteChapterBox> types;
    QList<BookGangType> path{BookGangType::root()};
    std::optional<WriteBookBox> chooseBook;
    std::optional<QString> title;

    // The book rows go to: the chosen one, else the row's own.
    qint64 targetBookId() const { return chooseBook ? chooseBook->id : bookId; }
};
