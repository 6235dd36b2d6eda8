#pragma once
// The words entered in the global search. A word searched again moves to the front; a new word
// goes after the others. Stays on this device and never stamps the edit time.
#include "app/database/tables/search_record_box.h"
#include "platform/core/result.h"

#include <QList>

class SearchWordDao {
public:
    static platform::Status addSearchWord(const QString& word);
    // sortIndex ascending, then the newest first.
    static platform::Result<QList<SearchRecordBox>> getAll();
    static platform::Status removeAll();
};
