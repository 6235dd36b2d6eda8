#pragma once
// Setting cards of a book (characters, places, items …). A deleted card goes to the recycle bin;
// deleting it there removes it for good with a delete record.
#include "app/database/tables/card_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class CardDao {
public:
    // Every card, trashed ones included (the backup's list).
    static platform::Result<QList<CardBox>> getAllCards();
    // The book's live cards: with a search text those whose name, remark, tags or aliases hold it,
    // of every type; without one those of the type (0: untyped). Hand order.
    static platform::Result<QList<CardBox>> getAllCardsByTypeId(qint64 bookId, qint64 typeId,
                                                               const QString& searchText = QString());
    // The book's live cards whose name or aliases hold the text (all without one). Hand order.
    static platform::Result<QList<CardBox>> getAllCardsByBookId(qint64 bookId, const QString& text);
    // The book's live cards whose names are highlighted in the chapter text. Hand order.
    static platform::Result<QList<CardBox>> getAllCardsByBookIdHighlight(qint64 bookId);
    // Trashed cards of every book whose name or aliases hold the text; newest change first.
    static platform::Result<QList<CardBox>> getTrash(const QString& text);
    static platform::Result<std::optional<CardBox>> getCardById(qint64 id);
    // Cards of the type, of every book and in every delete state.
    static platform::Result<qint64> countOfType(qint64 typeId);
    // Cards created in [start, end] (ms), in every delete state.
    static platform::Result<qint64> getCountByCreateTime(qint64 start, qint64 end);

    // A new card after the others of its type; the texts are stored as given.
    static platform::Status addCard(const std::optional<QString>& aliasName, const std::optional<QString>& customAttrs,
                                    qint64 bookId, const std::optional<QString>& colorString, qint64 colorValue,
                                    qint64 isHighlight, const std::optional<QString>& labels, const QString& name,
                                    const std::optional<QString>& remark, qint64 typeId);
    static platform::Status update(const CardBox& card);
    static platform::Status putAll(QList<CardBox> cards);

    // What the card tab and the card form change, applied to the cards as stored now: nothing else
    // of a card is written, a card gone or in the recycle bin meanwhile is left so; updateTime now,
    // and the edit time stamped.
    // The listed cards' new hand order (ids in list order).
    static platform::Status saveOrder(const QList<qint64>& ids);
    static platform::Status setHighlight(qint64 id, bool on);
    static platform::Status moveToType(const QList<qint64>& ids, qint64 typeId);
    // The form's fields of `edited` (name, remark, tags, aliases, attributes, colour, highlight);
    // kCardGone when the card is gone or in the recycle bin.
    static platform::Status saveForm(const CardBox& edited);
    static inline const QString kCardGone = QStringLiteral("该卡片已被删除，修改未保存");

    // Into the recycle bin.
    static platform::Status deleteCard(CardBox card);
    // For good, with a delete record; no edit stamp.
    static platform::Status deleteCardForever(const CardBox& card);
    // Every trashed card for good, each with a delete record; no edit stamp.
    static platform::Status clearTrash();
    // Every card of the type into the recycle bin (they keep their typeId).
    static platform::Status deleteOfTypeId(qint64 typeId);
    // Moves every card of the book to the recycle bin (trashed ones get a new updateTime too).
    static platform::Status deleteOfBook(qint64 bookId);
    // Every trashed card, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<CardBox> remote);
};
