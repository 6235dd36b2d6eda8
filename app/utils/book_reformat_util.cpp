/*
 * Typesets the stored chapters of one book in three steps. The open editor's pending text is
 * saved, one transaction rewrites the chapters that autoFormat changes, and the editor is then
 * handed the new texts. The list of changed chapters carries the result from the transaction to
 * the editor step.
 */
#include "app/utils/book_reformat_util.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/utils/write_count_util.h"
#include "platform/core/result_try.h"

using platform::Result;
using platform::Status;

Result<QList<qint64>> BookReformatUtil::reformatBook(qint64 bookId, const WriteFormatUtil::Options& options)
{
    // What the author typed but the editor has not saved yet is stored first, so it is typeset and
    // then shown, instead of being replaced by the typeset stored text.
    if (OpenChapterEditor* editor = dao::context().openChapterEditor()) {
        if (const Status flushed = editor->flushPendingSaves(); !flushed.ok())
            return platform::Error{flushed.error()};
    }
    QList<WriteChapterBox> changed;
    TRY(dao::inTransaction([&]() -> Status {
        LET(chapters, WriteChapterDao::getAllChapter(bookId));
        for (WriteChapterBox& chapter : chapters) {
            QString text = WriteFormatUtil::autoFormat(chapter.content, options);
            if (text == chapter.content)
                continue;
            // The content is replaced first because both counts are taken from it.
            chapter.content = std::move(text);
            chapter.charCount = WriteTextCountUtil::charCount(chapter.content);
            chapter.textCount = WriteTextCountUtil::textCount(chapter.content);
            TRY(WriteChapterDao::update(&chapter, true));
            // Moved only after the update, which still needs the whole chapter.
            changed.append(std::move(chapter));
        }
        return Status::success();
    }));

    // Reached only when the transaction succeeded, so the editor is not given text that was rolled
    // back.
    QList<qint64> ids;
    ids.reserve(changed.size());
    for (const WriteChapterBox& chapter : changed) {
        ids.append(chapter.id);
        // There may be no open editor, in which case the stored text is all that changes.
        if (OpenChapterEditor* editor = dao::context().openChapterEditor())
            editor->setTextById(chapter.content, chapter.id, true, chapter);
    }
    return ids;
}
