/*
 * Loads a book's marks into state.marks and carries out the actions asked for on a mark. doneFuBi
 * and deleteFuBi write to the database, reload the list and then tell an open chapter editor. The
 * editor is asked for anew at each call, so the path taken follows whether one is open at that
 * moment.
 */
#include "app/pages/my_book/book_detail/fu_bi_controller.h"

#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/book_detail/biao_ji_opt.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "app/router/route_map.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using platform::Status;

FuBiController::FuBiController(std::function<PlanningEditor*()> editor, QObject* parent)
    : PlanningTabController(std::move(editor), parent)
{
    // The route takes the callback second and the mark id last, unlike this signature.
    openEditor = [](qint64 chapterId, qint64 markId, std::function<void()> returned) {
        RouteMap::goEditChapterPage(chapterId, std::move(returned), markId);
    };
}

void FuBiController::tellEditor() const
{
    if (PlanningEditor* open = editor())
        open->updateBiaoJi(true);
}

void FuBiController::refreshData()
{
    if (bookId == 0)
        return;
    auto marks = FuBiDao::getAllFuBisByBookId(bookId, state.searchText);
    // A failed load keeps the earlier marks and sends no update().
    if (!marks.ok()) {
        RvToast::showNormal(marks.error());
        return;
    }
    state.marks = marks.value();
    update();
}

void FuBiController::setSearchText(const QString& text)
{
    // Stored even while the book id is 0, so the first real load already filters by it.
    state.searchText = text;
    refreshData();
}

Status FuBiController::doneFuBi(FuBiBox mark)
{
    // A value of 1 becomes 0 and any other becomes 1; the parameter is a copy, so the caller's
    // mark stays as it was.
    mark.isDone = mark.isDone == 1 ? 0 : 1;
    mark.updateTime = Tools::currentTimeMillis();
    // The status is held until the end because the reload runs after a failed write too, which
    // brings the list back to what is stored.
    Status stored = FuBiDao::update(mark);
    refreshData();
    tellEditor();
    return stored;
}

Status FuBiController::deleteFuBi(const FuBiBox& mark)
{
    Status removed = FuBiDao::deleteFuBi(mark.id);
    refreshData();
    tellEditor();
    return removed;
}

void FuBiController::editBiaoJi(const FuBiBox& mark)
{
    if (PlanningEditor* open = editor()) {
        open->editBiaoJi(mark);
        return;
    }
    editBiaoJi2(mark);
}

void FuBiController::editBiaoJi2(const FuBiBox& mark)
{
    // The dialog's callbacks may run after this controller is gone.
    QPointer<FuBiController> self(this);
    BiaoJiOpt::editBiaoJiDialog(
        mark,
        [self](const FuBiBox& gone) {
            if (!self)
                return;
            if (const Status removed = self->deleteFuBi(gone); !removed.ok())
                RvToast::showNormal(removed.error());
        },
        [self] {
            if (self)
                self->refreshData();
        });
}

void FuBiController::locationFuBi(const FuBiBox& mark)
{
    if (PlanningEditor* open = editor()) {
        open->locationFuBi(mark);
        return;
    }
    if (!openEditor)
        return;
    QPointer<FuBiController> self(this);
    openEditor(mark.chapterId, mark.id, [self] {
        if (self)
            self->refreshData();
    });
}
