/*
 * Turns each operation on a book's phrases into one call of the shared word-list helpers, with the
 * row type and its query fields as template arguments. Reads come back in hand order; bookId
 * narrows them to one book, and enable to the phrases switched on. One helper removes both a
 * single phrase and a list, and syncAll hands its rows to a merge keyed by content, not by id.
 */
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"

#include "app/database/db_manager/sync_merge_content_key.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;
using WB = FastEditWordsBoxOfBook_;

Status FastEditWordsOfBookDao::add(const QString& title, const QString& value, qint64 cursorIndex, qint64 bookId)
{
    if (value.isEmpty())
        return Status::success();
    FastEditWordsBoxOfBook phrase;
    phrase.title = title.isEmpty() ? value : title;
    phrase.value = value;
    phrase.cursorIndex = cursorIndex;
    phrase.bookId = bookId;
    phrase.enable = true;
    // The place in the hand order is not set above; the shared add decides it.
    return dao::word_list::add(phrase);
}

Result<QList<FastEditWordsBoxOfBook>> FastEditWordsOfBookDao::getAll()
{
    return dao::word_list::findInHandOrder<FastEditWordsBoxOfBook, WB>();
}

Result<QList<FastEditWordsBoxOfBook>> FastEditWordsOfBookDao::getAllOfBook(qint64 bookId)
{
    return dao::word_list::findInHandOrder<FastEditWordsBoxOfBook, WB>(WB::bookId.equals(bookId));
}

Result<QList<FastEditWordsBoxOfBook>> FastEditWordsOfBookDao::getAllEnabled(qint64 bookId)
{
    return dao::word_list::findInHandOrder<FastEditWordsBoxOfBook, WB>(WB::bookId.equals(bookId)
                                                                        && WB::enable.equals(true));
}

Status FastEditWordsOfBookDao::update(FastEditWordsBoxOfBook phrase, bool byHand)
{
    return dao::word_list::update(phrase, byHand);
}

Status FastEditWordsOfBookDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<FastEditWordsBoxOfBook>(ids);
}

Status FastEditWordsOfBookDao::edit(qint64 id, const QString& title, const QString& value, qint64 cursorIndex)
{
    return dao::word_list::editPhrase<FastEditWordsBoxOfBook>(id, title, value, cursorIndex);
}

Status FastEditWordsOfBookDao::remove(const FastEditWordsBoxOfBook& phrase, bool byHand)
{
    // The row type is spelled out because the compiler cannot deduce it from a braced one-element
    // list.
    return dao::word_list::removeWithRecords<FastEditWordsBoxOfBook>({phrase}, byHand);
}

Status FastEditWordsOfBookDao::deleteList(const QList<FastEditWordsBoxOfBook>& phrases)
{
    // The false is byHand: removing a list does not count as an edit by hand.
    return dao::word_list::removeWithRecords(phrases, false);
}

platform::Status FastEditWordsOfBookDao::syncAll(QList<FastEditWordsBoxOfBook> remote)
{
    return SyncMergeContentKey::merge(std::move(remote));
}
