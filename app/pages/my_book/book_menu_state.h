#pragma once
// The chapter tree's data: the book's volumes in display order, each holding its live chapters, as
// the last load read them, whether the book hides its volumes, and batch selection (the chapters'
// own isCheck flags mark the selected ones). A plain struct owned by BookMenuController.
#include "app/database/tables/write_juan_box.h"

#include <QList>

struct BookMenuState {
    QList<WriteJuanBox> juanList;
    // The book's hideJuan at the last load: one flat list of chapters without volume headers.
    bool hideJuan = false;
    bool isBatchMode = false;
};
