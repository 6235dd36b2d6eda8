/*
 * Adds to RecordDropMenu only the function that turns a book into its label; choosing and change
 * reporting stay in the base. An empty name is listed as 《》.
 */
#pragma once
// The book drop-down of the book-and-volume picker: the books as 《name》.
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/record_drop_menu.h"

class BookDropMenu : public RecordDropMenu<WriteBookBox> {
public:
    BookDropMenu(const QList<WriteBookBox>& books, const std::optional<WriteBookBox>& selected,
                 OnChanged onChanged, QWidget* parent = nullptr)
        : RecordDropMenu(books, selected, [](const WriteBookBox& book) -> QString { return QStringLiteral("《") + book.name + QStringLiteral("》"); },
                         std::move(onChanged), parent)
    {
    }
};
