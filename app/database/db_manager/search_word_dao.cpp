/*
 * Keeps the search history with one record per word, listed by ascending sortIndex and, among
 * equals, newest first. The lookup and the save share a transaction, so that the same word is not
 * added twice.
 */
#include "app/database/db_manager/search_word_dao.h"

#include "app/database/db_manager/dao_support.h"

platform::Status SearchWordDao::addSearchWord(const QString& word)
{
    if (word.isEmpty())
        return platform::Status::success();
    auto box = dao::box<SearchRecordBox>();
    return dao::inTransaction([&]() -> platform::Status {
        LET(found, box.query(SearchRecordBox_::searchWord.equals(word)).findFirst());
        SearchRecordBox record;
        if (found) {
            record = *found;
            // A repeated word moves to the front: with A, B, C at 0, 1, 2, searching B again gives
            // B, A, C, since B now shares 0 with A but is newer.
            record.sortIndex = 0;
        } else {
            record.id = ToolsClock::nanoTime();
            record.searchWord = word;
            LET(count, box.count());
            record.sortIndex = count;
        }
        record.createTime = ToolsClock::currentTimeMillis();
        TRY(box.put(record));
        return platform::Status::success();
    });
}

platform::Result<QList<SearchRecordBox>> SearchWordDao::getAll()
{
    return dao::box<SearchRecordBox>()
        .query()
        .order(SearchRecordBox_::sortIndex, dao::kAsc)
        .order(SearchRecordBox_::createTime, dao::kDesc)
        .find();
}

platform::Status SearchWordDao::removeAll()
{
    TRY(dao::box<SearchRecordBox>().removeAll());
    return platform::Status::success();
}
