// The editor controller's side of the whole-book find and replace dialog: its five callbacks and
// the one rule by which each new text is written back. A chapter open in an editor pane takes the
// text there and is stored by that pane's own save; any other chapter is stored at once with its
// new counts. Replacing in the whole book works on each chapter's current text and is one
// transaction: when the store refuses part-way, no chapter changes, neither stored nor in an open
// pane, and the author is told.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_count_util.h"

#include <QPointer>
#include <QSet>

using platform::Status;

namespace edit_chapter_controller_replace {

const QString kReplaceFailed = QStringLiteral("替换失败，未修改任何章节，请重试");

// The record as stored with a new text: content, update time and both counts.
void withText(WriteChapterBox& record, const QString& text)
{
    record.content = text;
    record.updateTime = ToolsClock::currentTimeMillis();
    record.charCount = WriteTextCountUtil::charCount(text);
    record.textCount = WriteTextCountUtil::textCount(text);
}

} // namespace edit_chapter_controller_replace

using namespace edit_chapter_controller_replace;

bool EditChapterController::isOpenInPane(qint64 chapterId) const
{
    if (state.chapter && state.chapter->id == chapterId)
        return true;
    if (state.floatingChapter && state.floatingChapter->id == chapterId)
        return true;
    for (EditChapterPinnedPane* pane : {_fixLeft, _fixRight})
        if (pane && pane->chapterId() == chapterId)
            return true;
    return false;
}

Status EditChapterController::setChapterText(WriteChapterBox& record, const QString& text)
{
    if (setTextById(text, record.id, false, record)) {
        record.content = text;
        return Status::success();
    }
    WriteChapterBox changed = record;
    withText(changed, text);
    if (const Status stored = WriteChapterDao::update(&changed); !stored.ok()) {
        qWarning("search and replace: %s", qPrintable(stored.error()));
        toast(kSaveFailed);
        return stored;
    }
    record = changed;
    if (EditorChapterTree* chapters = tree())
        chapters->updateSelectionQty(record.id, record.charCount, record.textCount);
    return Status::success();
}

Status EditChapterController::replaceOneMatch(WriteChapterBox& record, int start, int end, const QString& replacement)
{
    const int from = std::clamp(start, 0, int(record.content.size()));
    const int to = std::clamp(end, from, int(record.content.size()));
    QString text = record.content;
    text.replace(from, to - from, replacement);
    return setChapterText(record, text);
}

Status EditChapterController::replaceInChapter(WriteChapterBox& record, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return Status::success();
    QString text = record.content;
    text.replace(find, replacement);
    return setChapterText(record, text);
}

Status EditChapterController::replaceInBook(QList<WriteChapterBox>& records, const QString& find,
                                            const QString& replacement)
{
    if (find.isEmpty())
        return Status::success();
    // Each chapter is replaced in its text as it stands now, not in the copy the dialog read at its
    // search: what the panes show is stored first and every row is read again inside the store's
    // transaction. The open chapters take their new text only once the store has the rest.
    QList<qint64> ids;
    QSet<qint64> open;
    for (const WriteChapterBox& record : std::as_const(records)) {
        ids.append(record.id);
        if (isOpenInPane(record.id))
            open.insert(record.id);
    }
    Status status = flushPendingSaves();
    platform::Result<QList<WriteChapterBox>> changed = QList<WriteChapterBox>();
    if (status.ok()) {
        changed = WriteChapterDao::replaceInTexts(ids, find, replacement, open);
        if (!changed.ok())
            status = platform::Error{changed.error()};
    }
    if (!status.ok()) {
        qWarning("replace in the whole book: %s", qPrintable(status.error()));
        toast(kReplaceFailed);
        return status;
    }
    for (const WriteChapterBox& row : changed.value()) {
        const qsizetype at = ids.indexOf(row.id);
        if (open.contains(row.id)) {
            setTextById(row.content, row.id, false, row);
            records[at].content = row.content;
        } else {
            records[at] = row;
        }
    }
    if (EditorChapterTree* chapters = tree())
        chapters->onRefresh();
    return Status::success();
}

EditChapterController::FullBookSearchCallbacks EditChapterController::fullBookSearchCallbacks()
{
    // The dialog may outlive the editor: a callback into a closed editor does nothing.
    QPointer<EditChapterController> self(this);
    FullBookSearchCallbacks callbacks;
    callbacks.openChapter = [self](qint64 id) {
        if (self)
            self->changeChapter(id);
    };
    callbacks.replaceOne = [self](WriteChapterBox& record, int start, int end, const QString& replacement) {
        if (self)
            platform::ignoreResult(self->replaceOneMatch(record, start, end, replacement), "the author was told");
    };
    callbacks.replaceInBook = [self](QList<WriteChapterBox>& records, const QString& find, const QString& replacement) {
        if (self)
            platform::ignoreResult(self->replaceInBook(records, find, replacement), "the author was told");
    };
    callbacks.replaceInChapter = [self](WriteChapterBox& record, const QString& find, const QString& replacement) {
        if (self)
            platform::ignoreResult(self->replaceInChapter(record, find, replacement), "the author was told");
    };
    callbacks.setText = [self](WriteChapterBox& record, const QString& text) {
        if (self)
            platform::ignoreResult(self->setChapterText(record, text), "the author was told");
    };
    return callbacks;
}
