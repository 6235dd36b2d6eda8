#pragma once
// The user's own sensitive words; value holds the word as Base64 of its UTF-8 bytes (the callers
// encode it).
#include "app/database/tables/write_min_gan_word_box.h"
#include "platform/core/result.h"

#include <QList>

class WriteMinGanWordDao {
public:
    // Refused silently when value is empty.
    static platform::Status add(const QString& value);
    static platform::Result<QList<WriteMinGanWordBox>> getAll();
    static platform::Result<QList<WriteMinGanWordBox>> getAllEnabled();
    // Sets updateTime to now, so that the edited word syncs, and stamps the edit time.
    static platform::Status update(WriteMinGanWordBox word);
    static platform::Status updateList(QList<WriteMinGanWordBox> words);
    // The list's new hand order, applied to the rows as stored now (a row gone or deleted
    // meanwhile is passed over; nothing but sortIndex and updateTime is written); stamps.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // The word as stored now gets the value and updateTime now; a word gone meanwhile is not
    // re-created. Stamps.
    static platform::Status edit(qint64 id, const QString& value);
    // For good, with delete records; stamps the edit time.
    static platform::Status deleteList(const QList<WriteMinGanWordBox>& words);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<WriteMinGanWordBox> remote);
};
