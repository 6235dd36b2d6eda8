#pragma once
// The fields of the book detail page, owned by its controller.
#include "app/database/tables/relation_box.h"
#include "app/database/tables/write_book_box.h"

#include <QList>
#include <QString>
#include <optional>

struct BookDetailState {
    qint64 bookId = 0;
    // Absent until loaded, and while no book has the id.
    std::optional<WriteBookBox> book;
    // Empty while the book has no cover (the page shows the default picture).
    QString coverPath;
    bool headerHidden = false;
    // 0 "目录" … 7 "灵感".
    int tabIndex = 0;
    bool batchMode = false;
    QList<RelationBox> relations;
};
