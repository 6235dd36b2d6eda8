#pragma once
// The types that group a book's setting cards.
#include "app/database/tables/card_type_box.h"
#include "platform/core/result.h"

class CardTypeDao {
public:
    // The number of types of the book.
    static platform::Result<qint64> count(qint64 bookId);
    // A new type after the book's others; returns its id.
    static platform::Result<qint64> addCardType(const QString& name, qint64 bookId);
    // Removes every type of the book, each with a delete record.
    static platform::Status deleteOfBook(qint64 bookId);
};
