#pragma once
// The mind-map list's data: the book shown (the host's, a route argument or the last one picked),
// the books of the drop-down headed by "未关联作品", the book's categories with the selected one,
// the maps listed (the selected category's, or with a search text the matches of every book) and
// the head bar's mode. A plain struct owned by MindmapListController.
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_type_box.h"
#include "app/database/tables/write_book_box.h"

#include <QList>
#include <QString>
#include <optional>

struct MindmapListState {
    qint64 bookId = 0;
    QList<WriteBookBox> books;
    std::optional<WriteBookBox> selectedBook;
    QString searchText;
    QList<MindMapTypeBox> types;
    QList<MindMapBox> maps;
    qint64 selectedTypeId = 0;
    bool searchMode = false; // the full page's head bar shows its search field

    // The book every operation works on.
    qint64 currentBookId() const { return selectedBook ? selectedBook->id : bookId; }
};
