#pragma once
// Short phrases of one book, offered instead of the global ones when the book asks for its own.
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "platform/core/result.h"

#include <QList>

class FastEditWordsOfBookDao {
public:
    // Refused silently when value is empty; an empty title takes the value. The new phrase goes
    // after the phrases of all books.
    static platform::Status add(const QString& title, const QString& value, qint64 cursorIndex, qint64 bookId);
    static platform::Result<QList<FastEditWordsBoxOfBook>> getAll();
    static platform::Result<QList<FastEditWordsBoxOfBook>> getAllOfBook(qint64 bookId);
    static platform::Result<QList<FastEditWordsBoxOfBook>> getAllEnabled(qint64 bookId);
    static platform::Status update(FastEditWordsBoxOfBook phrase, bool byHand = true);
    static platform::Status updateList(QList<FastEditWordsBoxOfBook> phrases);
    static platform::Status remove(const FastEditWordsBoxOfBook& phrase, bool byHand = true);
    static platform::Status deleteList(const QList<FastEditWordsBoxOfBook>& phrases);

    // Merges another device's per-book phrases, matched by value and book.
    static platform::Status syncAll(QList<FastEditWordsBoxOfBook> remote);
};
