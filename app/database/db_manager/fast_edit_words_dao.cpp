/*
 * Keeps the editor's phrases, each a title, a text and a cursor index. Adding fills in the row
 * here, while ordering, editing and removal go to helpers shared with other lists; the byHand flag
 * is passed through to them unchanged.
 */
#include "app/database/db_manager/fast_edit_words_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;
using W = FastEditWordsBox_;

Status FastEditWordsDao::add(const QString& title, const QString& value, qint64 cursorIndex)
{
    if (value.isEmpty())
        return Status::success();
    FastEditWordsBox phrase;
    // A phrase always has a title to show: title "" with value "abc" is stored with "abc" as both.
    phrase.title = title.isEmpty() ? value : title;
    phrase.value = value;
    phrase.cursorIndex = cursorIndex;
    phrase.enable = true;
    return dao::word_list::add(phrase);
}

Result<qint64> FastEditWordsDao::count()
{
    return dao::box<FastEditWordsBox>().count();
}

Result<QList<FastEditWordsBox>> FastEditWordsDao::getAll()
{
    return dao::word_list::findInHandOrder<FastEditWordsBox, W>();
}

Result<QList<FastEditWordsBox>> FastEditWordsDao::getAllEnabled()
{
    return dao::word_list::findInHandOrder<FastEditWordsBox, W>(W::enable.equals(true));
}

Status FastEditWordsDao::update(FastEditWordsBox phrase, bool byHand)
{
    return dao::word_list::update(phrase, byHand);
}

Status FastEditWordsDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<FastEditWordsBox>(ids);
}

Status FastEditWordsDao::edit(qint64 id, const QString& title, const QString& value, qint64 cursorIndex)
{
    return dao::word_list::editPhrase<FastEditWordsBox>(id, title, value, cursorIndex);
}

Status FastEditWordsDao::remove(const FastEditWordsBox& phrase, bool byHand)
{
    // Wrapped in a list of one, so single and bulk removal share one path; deleteList differs in
    // passing byHand as false.
    return dao::word_list::removeWithRecords<FastEditWordsBox>({phrase}, byHand);
}

Status FastEditWordsDao::deleteList(const QList<FastEditWordsBox>& phrases)
{
    return dao::word_list::removeWithRecords(phrases, false);
}

Status FastEditWordsDao::createDefDataIfNeeded()
{
    LET(n, count());
    // Disabled phrases count too, so a table holding only those gets no default.
    if (n > 0)
        return Status::success();
    // The cursor index 2 equals the length of the value, two ideographic spaces.
    return add(QStringLiteral("缩进"), QStringLiteral("\u3000\u3000"), 2);
}

platform::Status FastEditWordsDao::syncAll(QList<FastEditWordsBox> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
