#pragma once
// What the marks tab shows: the book's marks (open ones first) and the search text.
#include "app/database/tables/fu_bi_box.h"

#include <QList>
#include <QString>

struct FuBiState {
    QList<FuBiBox> marks;
    QString searchText;
};
