#pragma once
// Marks set on passages of a chapter's text.
#include "app/database/tables/fu_bi_box.h"
#include "platform/core/result.h"

class FuBiDao {
public:
    // Removes every mark of the book with a delete record for each, and one holding the book's id.
    static platform::Status deleteOfBook(qint64 bookId);
};
