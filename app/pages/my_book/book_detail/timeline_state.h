#pragma once
// The timelines tab's data: the book's types in hand order, the selected type (0: none), the
// timelines listed (the selected type's, or with a search text the matches of every type) and
// the search text. A plain struct owned by TimelineController.
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_type_box.h"

#include <QList>
#include <QString>

struct TimelineState {
    QList<TimeLineTypeBox> types;
    qint64 selectedTypeId = 0;
    QList<TimeLineBox> timelines;
    QString searchText;
};
