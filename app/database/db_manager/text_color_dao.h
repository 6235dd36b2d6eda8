#pragma once
// The user's saved text colours of the editor's theme settings.
#include "app/database/tables/text_color_box.h"
#include "platform/core/result.h"

#include <QList>

class TextColorDao {
public:
    // Refused silently when colorString is empty.
    static platform::Status add(const QString& colorString, qint64 colorValue);
    // Oldest first.
    static platform::Result<QList<TextColorBox>> getAll();
    static platform::Status update(TextColorBox color, bool byHand = true);
    // For good, with a delete record; stamps only when byHand.
    static platform::Status remove(const TextColorBox& color, bool byHand = true);

    // Merges another device's saved colours, matched by colorString.
    static platform::Status syncAll(QList<TextColorBox> remote);
};
