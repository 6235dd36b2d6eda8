/*
 * Keeps the user's word list by handing almost all work to helpers shared with other tables: the
 * word list functions, the order and stored-row changes, and the merge by id. What is decided here
 * is little more than that a new word is enabled and an empty one is not added.
 */
#include "app/database/db_manager/write_min_gan_word_dao.h"

#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/db_manager/stored_changes.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;

Status WriteMinGanWordDao::add(const QString& value)
{
    if (value.isEmpty())
        return Status::success();
    WriteMinGanWordBox word;
    word.value = value;
    word.enable = true;
    return dao::word_list::add(word);
}

// No order is requested, so a caller that shows the hand order must sort by sortIndex.
Result<QList<WriteMinGanWordBox>> WriteMinGanWordDao::getAll()
{
    return dao::box<WriteMinGanWordBox>().getAll();
}

Result<QList<WriteMinGanWordBox>> WriteMinGanWordDao::getAllEnabled()
{
    return dao::box<WriteMinGanWordBox>().query(WriteMinGanWordBox_::enable.equals(true)).find();
}

Status WriteMinGanWordDao::update(WriteMinGanWordBox word)
{
    return dao::word_list::update(word, true);
}

Status WriteMinGanWordDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<WriteMinGanWordBox>(ids);
}

// Only value is set, on the row found by id, so an outdated copy held by the caller cannot
// overwrite its other fields, as passing a whole row to update could.
Status WriteMinGanWordDao::edit(qint64 id, const QString& value)
{
    return dao::changeStored<WriteMinGanWordBox>(
        {id}, [&](WriteMinGanWordBox& word, qsizetype) { word.value = value; },
        {platform::objectstore::StringProperty<WriteMinGanWordBox>(&WriteMinGanWordBox::value)});
}

Status WriteMinGanWordDao::updateList(QList<WriteMinGanWordBox> words)
{
    return dao::word_list::updateList(std::move(words));
}

Status WriteMinGanWordDao::deleteList(const QList<WriteMinGanWordBox>& words)
{
    return dao::word_list::removeWithRecords(words, true);
}

platform::Status WriteMinGanWordDao::syncAll(QList<WriteMinGanWordBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
