#pragma once
// The user's saved bg colours of the editor's theme settings.
#include "app/database/tables/bg_color_box.h"
#include "platform/core/result.h"

#include <QList>

class BgColorDao {
public:
    // Refused silently when colorString is empty.
    static platform::Status add(const QString& colorString, qint64 colorValue);
    // Oldest first.
    static platform::Result<QList<BgColorBox>> getAll();
    static platform::Status update(BgColorBox color, bool byHand = true);
    // For good, with a delete record; stamps only when byHand.
    static platform::Status remove(const BgColorBox& color, bool byHand = true);

    // Merges another device's saved colours, matched by colorString.
    static platform::Status syncAll(QList<BgColorBox> remote);
};
