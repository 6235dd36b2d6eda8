#pragma once
// What the setting-cards tab shows: the book's card types (the selected one flagged), the cards of
// the selected type or, while a search text is set, the book's cards that hold it.
#include "app/database/tables/card_box.h"
#include "app/database/tables/card_type_box.h"

#include <QList>
#include <QString>

struct CardState {
    QList<CardTypeBox> types;
    qint64 selectTypeId = 0;
    QList<CardBox> cards;
    QString searchText;
};
