#pragma once
// The relation-graph list's data: the host's book (it preselects the book of a new graph), the
// book chosen in the last add, copy or rename dialog, the graphs shown, the head bar's mode and
// the search text. A plain struct owned by RelationListController.
#include "app/database/tables/relation_box.h"
#include "app/database/tables/write_book_box.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QList>
#include <QString>
#include <optional>

struct RelationListState {
    std::optional<qint64> bookId;
    std::optional<WriteBookBox> selectedBook;
    QList<RelationBox> relations;
    TitleBarShowMode titleMode = TitleBarShowMode::normal;
    QString searchText;
};
