/*
 * Loads the volumes of the book given at construction and hands the picked one back as listed,
 * without reading it again.
 */
#include "app/pages/my_book/choose_juan_controller.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/utils/toast_util.h"

ChooseJuanController::ChooseJuanController(qint64 bookId, QObject* parent) : RvPageController(parent)
{
    // Has to be set before onInit runs, as the first load already asks for this id.
    state.bookId = bookId;
}

void ChooseJuanController::onInit()
{
    onRefresh();
}

void ChooseJuanController::onRefresh()
{
    auto volumes = WriteJuanDao::getAllByBookId(state.bookId, false);
    if (volumes.ok())
        state.volumes = std::move(volumes).value();
    else
        RvToast::showNormal(volumes.error());
    update();
}

void ChooseJuanController::onJuanChosen(const WriteJuanBox& volume)
{
    Q_EMIT closeRequested(QVariant::fromValue(volume));
}
