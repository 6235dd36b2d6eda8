/*
 * Loads the categories of one level into the state, walks the tree level by level, and on move()
 * stores the reached level as the record's parent. Entering a level or going back through the path
 * sets state.targetId first and then calls onRefresh(), because the query reads that id.
 * closeRequested is emitted unless reading or saving the record failed.
 */
#include "app/pages/my_book/move_book_to_controller.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/toast_util.h"

MoveBookToController::MoveBookToController(qint64 bookId, QObject* parent) : RvPageController(parent)
{
    state.bookId = bookId;
}

void MoveBookToController::onInit()
{
    onRefresh();
}

void MoveBookToController::onRefresh()
{
    // A failed read leaves the earlier categories in the state; update() still runs after the
    // toast.
    auto categories = WriteBookDao::getAllType(state.bookId, state.targetId);
    if (categories.ok())
        state.categories = std::move(categories).value();
    else
        RvToast::showNormal(categories.error());
    update();
}

void MoveBookToController::addType(const QString& name, qint64 id)
{
    book_type_path::enter(state.path, state.targetId, name, id);
    onRefresh();
}

void MoveBookToController::goType(int crumbIndex)
{
    if (book_type_path::goTo(state.path, state.targetId, crumbIndex))
        onRefresh();
}

void MoveBookToController::move()
{
    auto stored = WriteBookDao::getBookById(state.bookId);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    if (std::optional<WriteBookBox> record = std::move(stored).value()) {
        record->pid = state.targetId;
        record->updateTime = ToolsClock::currentTimeMillis();
        const platform::Status saved = WriteBookDao::update(&*record);
        if (!saved.ok()) {
            RvToast::showNormal(saved.error());
            onRefresh();
            return;
        }
    }
    Q_EMIT closeRequested({});
}
