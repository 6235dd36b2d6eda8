#pragma once
// The recycle bin page's data: the head bar's mode, the search text, the refresh stamp and whether
// the chapter editor opened the bin. Every list of the bin is handed the pair of search text and
// stamp, and loads again whenever the pair differs from the one it last loaded with.
#include "app/pages/com_service/recycle_bin/recycle_bin_tab.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QString>

struct RecycleBinState {
    TitleBarShowMode mode = TitleBarShowMode::normal;
    QString searchText;
    qint64 refreshStamp = 0; // ms
    bool fromEdit = false;

    RecycleBinQuery query() const { return {searchText, refreshStamp}; }
};
