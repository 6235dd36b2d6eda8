/*
 * Turns trashed chapters or outline items into list rows and carries out the view, restore and
 * delete actions on them. A load reads at once and a search answers later; both hand their records
 * to take, which replaces the rows and emits rowsChanged. Restore and delete first ask the user,
 * then change the store and emit reloadWanted. The controller does not reload by itself: whoever
 * follows that signal has to call load or search again.
 */
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/router/route_map.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;
using platform::Status;

QString ChapterTrashRow::timeText() const
{
    return Tools::getFriendlyTimeSpanByNow(deleteTime) + u" 加入废纸篓"_s;
}

ChapterTrashRow ChapterTrashRow::of(const WriteChapterBox& record, qint64 showType)
{
    // The values follow the field order of the struct. The empty string is the preview, which
    // readPreviews fetches separately.
    return {record.id, record.name, QString(), RecordHelpers::getCount(record, showType), record.deleteTime};
}

ChapterTrashController::ChapterTrashController(bool isGang, bool fromEdit, QObject* parent)
    : QObject(parent), _isGang(isGang), _fromEdit(fromEdit)
{
}

QString ChapterTrashController::kindWord() const { return _isGang ? u"大纲"_s : u"章节"_s; }

void ChapterTrashController::load(const QString& searchText)
{
    // Counting a load too makes the answer of a search still under way outdated, even if this read
    // then fails.
    ++_asked;
    auto read = WriteChapterDao::getTrashList(searchText, _isGang);
    if (!read.ok()) {
        RvToast::showNormal(read.error());
        return;
    }
    take(read.value());
}

void ChapterTrashController::search(const QString& searchText)
{
    const quint64 asked = ++_asked;
    WriteChapterDao::findTrashList(searchText, _isGang, this,
                                   [this, asked](platform::Result<QList<WriteChapterBox>> read) {
                                       // If a search for "a" was number 1 and one for "ab" is
                                       // number 2, the answer to number 1 finds _asked at 2 and is
                                       // dropped, along with any error it carries.
                                       if (asked != _asked)
                                           return;
                                       if (!read.ok()) {
                                           RvToast::showNormal(read.error());
                                           return;
                                       }
                                       take(read.value());
                                   });
}

void ChapterTrashController::take(const QList<WriteChapterBox>& records)
{
    // Read once for the whole list, so that every row is counted in the same way.
    const qint64 showType = WriteSpUtil::getTextCountShowType();
    QList<ChapterTrashRow> rows;
    rows.reserve(records.size());
    for (const WriteChapterBox& record : records)
        rows.append(ChapterTrashRow::of(record, showType));
    // The rows are replaced before the signal, so a listener that calls rows() gets the new ones.
    _rows = std::move(rows);
    Q_EMIT rowsChanged();
}

QHash<qint64, QString> ChapterTrashController::readPreviews(const QList<qint64>& ids) const
{
    auto read = WriteChapterDao::previewsOf(ids);
    if (!read.ok()) {
        // The cards show no preview; the list itself was read.
        qWarning().noquote() << "recycle bin previews:" << read.error();
        // An empty result is not told apart from chapters without text by the caller; the log line
        // is the only trace of the failure.
        return {};
    }
    return std::move(read).value();
}

void ChapterTrashController::goDetail(qint64 id)
{
    QPointer<ChapterTrashController> self(this);
    RouteMap::goTrashChapterPage(id, [self] {
        // The page may close after this controller is gone, and then no reload is asked for.
        if (self)
            Q_EMIT self->reloadWanted();
    });
}

void ChapterTrashController::restoreTo(qint64 id)
{
    QPointer<ChapterTrashController> self(this);
    const bool isGang = _isGang;
    chapter_trash::chooseTarget(isGang, [self, id](const chapter_trash::Target& target) {
        if (self) {
            self->restoreChosen(id, target);
            return;
        }
        // The list went meanwhile: the answer is stored all the same.
        platform::ignoreResult(chapter_trash::restore(id, target), "no list is left to report to");
    });
}

void ChapterTrashController::restoreChosen(qint64 id, const chapter_trash::Target& target)
{
    // A failed restore ends here: no success toast, no editor refresh and no change of page, only
    // what failed() does.
    if (const Status done = chapter_trash::restore(id, target); !done.ok()) {
        failed(done);
        return;
    }
    Q_EMIT reloadWanted();
    RvToast::showSuccess(chapter_trash::kRestored);
    if (_fromEdit)
        refreshEditorList();
    else
        RouteMap::goBookDetailPage(target.bookId, {}, _isGang);
}

void ChapterTrashController::refreshEditorList()
{
    auto& registry = platform::state::Registry::instance();
    if (_isGang) {
        // The lookup gives null when no such list is registered, and there is then nothing to
        // refresh.
        if (auto* gang = registry.findOrNull<BookGangController>())
            gang->onRefresh();
    } else if (auto* tree = registry.findOrNull<BookMenuController>()) {
        tree->onRefresh();
    }
}

void ChapterTrashController::deleteForever(qint64 id)
{
    QPointer<ChapterTrashController> self(this);
    RvConfirmDialogOptions options;
    options.title = u"删除"_s + kindWord();
    RvDialog::showConfirmDialog(u"确定 永久删除 该"_s + kindWord() + u"么？(不可撤回)"_s,
                                [self, id] {
                                    if (self) {
                                        self->deleteConfirmed(id);
                                        return;
                                    }
                                    platform::ignoreResult(WriteChapterDao::deleteChapter(id),
                                                           "no list is left to report to");
                                },
                                options);
}

void ChapterTrashController::deleteConfirmed(qint64 id)
{
    if (const Status done = WriteChapterDao::deleteChapter(id); !done.ok()) {
        failed(done);
        return;
    }
    Q_EMIT reloadWanted();
    RvToast::showNormal(kDeleted);
}

void ChapterTrashController::failed(const Status& status)
{
    // The error text itself tells the cases apart: a status equal to kMissing is shown as such,
    // and any other error becomes the general kFailed text. Rewording the error at its source
    // without the constant would lose the distinction.
    RvToast::showNormal(status.error() == chapter_trash::kMissing ? chapter_trash::kMissing : chapter_trash::kFailed);
    // The list reloads after a failure too, so a record that has vanished meanwhile does not stay
    // on as a row.
    Q_EMIT reloadWanted();
}
