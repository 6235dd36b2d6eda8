#pragma once
// Setting cards of a book.
#include "app/database/tables/card_box.h"
#include "platform/core/result.h"

class CardDao {
public:
    // Moves every card of the book to the recycle bin (trashed ones get a new updateTime too).
    static platform::Status deleteOfBook(qint64 bookId);
};
