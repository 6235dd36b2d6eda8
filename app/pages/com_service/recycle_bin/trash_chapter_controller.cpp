/*
 * Drives the view of one trashed record: it loads the record once, then copies, restores or
 * deletes it. restore and deleteForever only ask the user; restoreChosen and deleteConfirmed do
 * the work and close the view on success. If the view has gone by the time the answer comes, the
 * callback carries out the store operation itself with a copied id. An empty state.chapter means
 * that nothing was loaded and turns the user's three actions into no-ops.
 */
#include "app/pages/com_service/recycle_bin/trash_chapter_controller.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using platform::Status;

TrashChapterController::TrashChapterController(qint64 chapterId, QObject* parent)
    : RvPageController(parent), _chapterId(chapterId)
{
}

// update comes last so that listeners find the count type, the record and the look all set. A
// failed initData does not stop the rest.
void TrashChapterController::onInit()
{
    state.countType = WriteSpUtil::getTextCountShowType();
    initData();
    state.look = editor_text_look::PageLook::fromPreferences(ThemeUtils::isDarkMode());
    update();
}

void TrashChapterController::initData()
{
    auto read = WriteChapterDao::getChapterById(_chapterId);
    // A store error and an absent record are treated alike: the same toast, and state.chapter
    // stays empty.
    if (!read.ok() || !read.value()) {
        RvToast::showNormal(chapter_trash::kMissing);
        return;
    }
    state.chapter = std::move(read).value();
    // Must follow the assignment above, as it counts the stored chapter.
    state.countText = RecordHelpers::getCount(*state.chapter);
}

void TrashChapterController::oneKeyCopy()
{
    if (!state.chapter)
        return;
    Tools::copyString(state.chapter->content);
    RvToast::showNormal(kCopied);
}

void TrashChapterController::restore()
{
    // Without a record isGang would answer false, and the picker would open as if for a chapter.
    if (!state.chapter)
        return;
    QPointer<TrashChapterController> self(this);
    const qint64 id = _chapterId;
    chapter_trash::chooseTarget(isGang(), [self, id](const chapter_trash::Target& target) {
        if (self) {
            self->restoreChosen(target);
            return;
        }
        // The user has already chosen, so the restore still happens; its status is dropped because
        // no view can show it.
        platform::ignoreResult(chapter_trash::restore(id, target), "the view is closed: nothing is left to show");
    });
}

void TrashChapterController::restoreChosen(const chapter_trash::Target& target)
{
    // On failure the view stays open, so the user can try again. A missing record has its own
    // message; other errors become the general one.
    if (const Status done = chapter_trash::restore(_chapterId, target); !done.ok()) {
        RvToast::showNormal(done.error() == chapter_trash::kMissing ? chapter_trash::kMissing : chapter_trash::kFailed);
        return;
    }
    RvToast::showSuccess(chapter_trash::kRestored);
    // Both values are copied before closing, so the follow-up navigation does not touch this
    // controller, which may be gone by then.
    const bool gang = isGang();
    const qint64 bookId = target.bookId;
    close([bookId, gang] { RouteMap::goBookDetailPage(bookId, {}, gang); });
}

void TrashChapterController::deleteForever()
{
    if (!state.chapter)
        return;
    QPointer<TrashChapterController> self(this);
    const qint64 id = _chapterId;
    RvConfirmDialogOptions options;
    options.title = u"永久删除"_s;
    RvDialog::showConfirmDialog(u"确定将本章节永久删除么？"_s,
                                [self, id] {
                                    // With the view open the deletion goes through
                                    // deleteConfirmed, which also shows the toast and closes.
                                    if (self) {
                                        self->deleteConfirmed();
                                        return;
                                    }
                                    platform::ignoreResult(WriteChapterDao::deleteChapter(id),
                                                           "the view is closed: nothing is left to show");
                                },
                                options);
}

void TrashChapterController::deleteConfirmed()
{
    if (const Status done = WriteChapterDao::deleteChapter(_chapterId); !done.ok()) {
        RvToast::showNormal(chapter_trash::kFailed);
        return;
    }
    RvToast::showNormal(kDeleted);
    close();
}

// With no closePage installed, then runs at once, so a restore still leads to the book's page;
// with neither set nothing happens.
void TrashChapterController::close(std::function<void()> then)
{
    if (closePage)
        closePage(std::move(then));
    else if (then)
        then();
}
