/*
 * Every move through the categories changes the path and the current id together and then reloads
 * the rows, so the page draws from one consistent `state`.
 */
#include "app/pages/my_book/choose_book_controller.h"

#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "lumenkit/utils/toast_util.h"

void ChooseBookController::onInit()
{
    onRefresh();
}

void ChooseBookController::onRefresh()
{
    auto rows = WriteBookDao::search(QString(), state.currentId);
    if (rows.ok())
        state.rows = std::move(rows).value();
    else
        RvToast::showNormal(rows.error());
    state.coverPath = Global::getCoverImagePath();
    update();
}

void ChooseBookController::addType(const QString& name, qint64 id)
{
    book_type_path::enter(state.path, state.currentId, name, id);
    onRefresh();
}

void ChooseBookController::goType(int crumbIndex)
{
    // Reloads only when goTo reports a move; a refused index costs no read.
    if (book_type_path::goTo(state.path, state.currentId, crumbIndex))
        onRefresh();
}

void ChooseBookController::onBookChosen(const WriteBookBox& book)
{
    auto stored = WriteBookDao::getBookById(book.id);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    std::optional<WriteBookBox> current = std::move(stored).value();
    // A record that is gone or is now a category can't be handed over, so the picker stays open
    // and reloads.
    if (!current || current->isType) {
        onRefresh();
        return;
    }
    Q_EMIT closeRequested(QVariant::fromValue(*current));
}
