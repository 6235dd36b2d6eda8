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
    // The list's new hand order, applied to the rows as stored now (a row gone or deleted
    // meanwhile is passed over; nothing but sortIndex and updateTime is written); stamps.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // The phrase as stored now gets the texts and caret and updateTime now; a phrase gone meanwhile
    // is not re-created. Stamps.
    static platform::Status edit(qint64 id, const QString& title, const QString& value, qint64 cursorIndex);
    static platform::Status remove(const FastEditWordsBoxOfBook& phrase, bool byHand = true);
    static platform::Status deleteList(const QList<FastEditWordsBoxOfBook>& phrases);

    // Merges another device's per-book phrases, matched by value and book.
    static platform::Status syncAll(QList<FastEditWordsBoxOfBook> remote);
};
