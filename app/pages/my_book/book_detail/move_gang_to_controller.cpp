/*
 * Walks the folders of a chosen book and moves one outline row into the folder reached. Entering a
 * folder, tapping a crumb and choosing a book change the place held in the state and then call
 * onRefresh, which reads the folders there and rebuilds the title. The move itself reads the row
 * afresh before it writes.
 */
#include "app/pages/my_book/book_detail/move_gang_to_controller.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/toast_util.h"

using namespace Qt::StringLiterals;

MoveGangToController::MoveGangToController(const QVariantMap& routeArgs, QObject* parent) : RvPageController(parent)
{
    state.bookId = routeArgs.value(RouteMap::argBookId).toLongLong();
    state.gangId = routeArgs.value(RouteMap::argGangId).toLongLong();
}

void MoveGangToController::onInit()
{
    auto books = WriteBookDao::getAll(true);
    if (books.ok())
        state.books = std::move(books).value();
    else
        RvToast::showNormal(books.error());
    if (!state.books.isEmpty()) {
        // The first book stands in when no offered book has the route's id, and it is then also
        // the target of a move.
        state.chooseBook = state.books.first();
        for (const WriteBookBox& book : std::as_const(state.books)) {
            if (book.id == state.bookId) {
                state.chooseBook = book;
                break;
            }
        }
    }
    onRefresh();
}

void MoveGangToController::onRefresh()
{
    auto types = WriteChapterDao::getAllGangType(state.targetBookId(), state.typeId, state.gangId);
    if (types.ok())
        state.types = std::move(types).value();
    else
        RvToast::showNormal(types.error());
    state.title = u"移动到《"_s + (state.chooseBook ? state.chooseBook->name : QString()) + u"》的“"_s + state.typeName
                  + u"”"_s;
    update();
}

void MoveGangToController::addType(const QString& name, qint64 id)
{
    // typeId is handed over with the path but typeName is not, so the name is set separately,
    // before onRefresh puts it in the title.
    crumb_path::enter(state.path, state.typeId, BookGangType{id, name});
    state.typeName = name;
    onRefresh();
}

void MoveGangToController::goType(int crumbIndex)
{
    if (!crumb_path::goTo(state.path, state.typeId, crumbIndex))
        return;
    state.typeName = state.typeId == 0 ? MoveGangToState::kRootName : state.path.last().name;
    onRefresh();
}

void MoveGangToController::onSelectBook(const WriteBookBox& book)
{
    state.chooseBook = book;
    // Folder ids belong to the book left behind, so id, name and path all go back to the top level
    // together.
    state.typeId = 0;
    state.typeName = MoveGangToState::kRootName;
    state.path = {BookGangType::root()};
    onRefresh();
}

void MoveGangToController::move()
{
    // The row may have been deleted while the page was open; in that case nothing is written and
    // the page closes with an invalid value.
    auto stored = WriteChapterDao::getChapterById(state.gangId);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    std::optional<WriteChapterBox> row = std::move(stored).value();
    if (!row) {
        Q_EMIT closeRequested({});
        return;
    }
    const qint64 bookId = state.targetBookId();
    // A failed write keeps the page open, so the move can be tried again.
    if (const platform::Status moved = WriteChapterDao::moveGangToType(*row, bookId, state.typeId); !moved.ok()) {
        RvToast::showNormal(moved.error());
        return;
    }
    Q_EMIT closeRequested(QVariantMap{{RouteMap::resultBookId, bookId}, {RouteMap::resultPid, state.typeId}});
}
