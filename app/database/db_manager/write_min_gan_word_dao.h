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
    // For good, with delete records; stamps the edit time.
    static platform::Status deleteList(const QList<WriteMinGanWordBox>& words);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<WriteMinGanWordBox> remote);
};
