#pragma once
// The types that group a book's setting cards. A type has no recycle bin: deleting it removes it
// for good (with a delete record) and moves its cards to the recycle bin.
#include "app/database/tables/card_type_box.h"
#include "platform/core/result.h"

#include <QList>

class CardTypeDao {
public:
    // Every type (the backup's list).
    static platform::Result<QList<CardTypeBox>> getAllCardTypes();
    // The book's types in hand order.
    static platform::Result<QList<CardTypeBox>> getAllCardTypesByBookId(qint64 bookId);
    // The number of types of the book.
    static platform::Result<qint64> count(qint64 bookId);
    // A new type after the book's others; returns its id.
    static platform::Result<qint64> addCardType(const QString& name, qint64 bookId);
    static platform::Status update(const CardTypeBox& type);
    static platform::Status putAll(QList<CardTypeBox> types);
    // The listed types' new hand order, applied to the types as stored now (a type gone meanwhile
    // is passed over; nothing but sortIndex and updateTime is written); stamps.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // Removes the type with a delete record and moves its cards to the recycle bin, in one step.
    static platform::Status deleteCardType(qint64 typeId);
    // Removes every type of the book, each with a delete record.
    static platform::Status deleteOfBook(qint64 bookId);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<CardTypeBox> remote);
};
