#pragma once
// The plain state of the recent-edits page: the rows shown, the head bar's mode and the text the
// rows were last loaded for.
#include "app/database/tables/write_chapter_box.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QList>
#include <QString>

struct RecentEditState {
    QList<WriteChapterBox> recentList;
    TitleBarShowMode showMode = TitleBarShowMode::normal;
    QString searchText;
};
