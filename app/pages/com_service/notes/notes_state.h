#pragma once
// What the notes page shows: the search text, the notes of the selected book (or of every book
// while searching), the colour filter, the head bar's mode, the book to start with, the books of
// the drop-down headed by "未关联作品" and the selected book. A plain struct owned by
// NotesController.
#include "app/database/tables/note_box.h"
#include "app/database/tables/write_book_box.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QList>
#include <QString>
#include <optional>

struct NotesState {
    QString searchText;
    QList<NoteBox> notes;
    std::optional<QString> filterColor; // none: every colour
    TitleBarShowMode mode = TitleBarShowMode::normal;
    qint64 initBookId = 0;
    QList<WriteBookBox> books;
    std::optional<WriteBookBox> selectBook;
    bool loaded = false; // the first load ran (the empty view waits for it)

    bool searching() const { return !searchText.isEmpty(); }
    qint64 selectedBookId() const { return selectBook ? selectBook->id : 0; }
};
