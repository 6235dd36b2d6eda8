/*
 * Serves two phrase pages from one template over a record type and its DAO, which holds the
 * dialogs, the content check, editing and deletion. The classes at the end supply what differs:
 * how a new phrase is added and, for a book, which phrases are read and how the book is named.
 * submit() therefore goes through add() for a new phrase but calls the DAO directly for an edit,
 * where the record's id is enough.
 */
#include "app/pages/my_book/edit_chapter/word_lists/short_word_manage_controller.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/dao_support.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_lists_editor.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/toast_util.h"

template <class R, class Dao>
void PhraseListOf<R, Dao>::addChar()
{
    // The first field's caret is the one used here, since the content comes first; the title's
    // caret is ignored.
    this->showTwoEditDialog({QStringLiteral("新增快捷短语"), short_word_texts::kContentHint, short_word_texts::kTitleHint, true, false, QString(), QString()},
                            [this](const QString& content, const QString& title, int caret, int) {
                                return submit(std::nullopt, content, title, caret);
                            });
}

template <class R, class Dao>
void PhraseListOf<R, Dao>::editChar(const R& phrase)
{
    this->showTwoEditDialog({QStringLiteral("编辑快捷短语"), short_word_texts::kContentHint, short_word_texts::kTitleHint, true, false, phrase.value, phrase.title},
                            [this, phrase](const QString& content, const QString& title, int caret, int) {
                                // The phrase is captured by value, so the callback does not depend
                                // on the list entry it came from.
                                return submit(phrase, content, title, caret);
                            });
}

template <class R, class Dao>
bool PhraseListOf<R, Dao>::submit(const std::optional<R>& editing, const QString& content, const QString& title,
                                  int caret)
{
    // Only the content is required. It is not trimmed, so a phrase of spaces passes, and an empty
    // title is let through to the DAO.
    if (content.isEmpty()) {
        RvToast::showNormal(short_word_texts::kEmpty);
        return false;
    }
    const qint64 offset = storedCaret(caret, content);
    // Mind the order: the dialog and submit() put content before title, while add() and edit()
    // take the title first. Both are QString, so a swap would compile without complaint.
    if (!editing)
        return this->stored(add(title, content, offset));
    // The title as entered: an empty one stays empty on an edit.
    return this->stored(Dao::edit(editing->id, title, content, offset));
}

template <class R, class Dao>
void PhraseListOf<R, Dao>::updateWords()
{
    // The pointer may be null, and then there is no editor to tell.
    if (WordListsEditor* editor = this->_app.wordListsEditor)
        editor->reloadPhrases();
}

template <class R, class Dao>
WordListController::DeleteTexts PhraseListOf<R, Dao>::deleteTexts() const
{
    return {QStringLiteral("删除快捷短语"), QStringLiteral("确定删除选中的快捷短语吗?")};
}

template <class R, class Dao>
platform::Status PhraseListOf<R, Dao>::remove(const QList<R>& chosen)
{
    const platform::Status removed = Dao::deleteList(chosen);
    // The edit time moves only after a successful deletion.
    if (removed.ok())
        dao::stampEditTime();
    return removed;
}

// The template's bodies are in this source file, where other sources cannot instantiate them.
// These two lines generate the code for both pages; a further record type needs its own line or
// linking fails.
template class PhraseListOf<FastEditWordsBox, FastEditWordsDao>;
template class PhraseListOf<FastEditWordsBoxOfBook, FastEditWordsOfBookDao>;

// ---- The global page ----------------------------------------------------------------------------

ShortWordManageController::ShortWordManageController(AppContext& app, QObject* parent) : PhraseListOf(app, parent) {}

platform::Status ShortWordManageController::add(const QString& title, const QString& value, qint64 caret)
{
    return FastEditWordsDao::add(title, value, caret);
}

// ---- A book's page ------------------------------------------------------------------------------

ShortWordOfBookManageController::ShortWordOfBookManageController(AppContext& app, const QVariantMap& routeArgs,
                                                                 QObject* parent)
    : PhraseListOf(app, parent), _bookId(routeArgs.value(RouteMap::argBookId).toLongLong()),
      _bookName(routeArgs.value(RouteMap::argBookName).toString())
{
}

// A route without a book name yields an empty string, and the line then reads "作品：《》专用短语".
QString ShortWordOfBookManageController::bookLine() const
{
    return QStringLiteral("作品：《") + _bookName + QStringLiteral("》专用短语");
}

platform::Result<QList<FastEditWordsBoxOfBook>> ShortWordOfBookManageController::readList()
{
    return FastEditWordsOfBookDao::getAllOfBook(_bookId);
}

platform::Status ShortWordOfBookManageController::add(const QString& title, const QString& value, qint64 caret)
{
    // The phrase is filed under the same _bookId that readList() asks for.
    return FastEditWordsOfBookDao::add(title, value, caret, _bookId);
}
