#pragma once
// Short phrases for all books, inserted from the editor's phrase bar.
#include "app/database/tables/fast_edit_words_box.h"
#include "platform/core/result.h"

#include <QList>

class FastEditWordsDao {
public:
    // Refused silently when value is empty; an empty title takes the value.
    static platform::Status add(const QString& title, const QString& value, qint64 cursorIndex);
    static platform::Result<qint64> count();
    static platform::Result<QList<FastEditWordsBox>> getAll();
    static platform::Result<QList<FastEditWordsBox>> getAllEnabled();
    static platform::Status update(FastEditWordsBox phrase, bool byHand = true);
    // The list's new hand order, applied to the rows as stored now (a row gone or deleted
    // meanwhile is passed over; nothing but sortIndex and updateTime is written); stamps.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // The phrase as stored now gets the texts and caret and updateTime now; a phrase gone meanwhile
    // is not re-created. Stamps.
    static platform::Status edit(qint64 id, const QString& title, const QString& value, qint64 cursorIndex);
    // For good, with a delete record; stamps only when byHand.
    static platform::Status remove(const FastEditWordsBox& phrase, bool byHand = true);
    // For good, with delete records; no edit stamp.
    static platform::Status deleteList(const QList<FastEditWordsBox>& phrases);
    // The phrase "缩进" (two ideographic spaces) when there is none at all.
    static platform::Status createDefDataIfNeeded();

    // Merges another device's phrases, matched by value.
    static platform::Status syncAll(QList<FastEditWordsBox> remote);
};
