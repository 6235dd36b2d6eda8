#pragma once
// The volume picker's plain state: the volumes of one book in their order.
#include "app/database/tables/write_juan_box.h"

#include <QList>

struct ChooseJuanState {
    QList<WriteJuanBox> volumes; // ascending sort index, then creation time; counters fresh
    qint64 bookId = 0;           // the book whose volumes are offered
};
