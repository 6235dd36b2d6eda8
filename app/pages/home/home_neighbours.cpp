#include "app/pages/home/home_neighbours.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/my_book/edit_chapter/editor_on_exit.h"
#include "app/router/route_map.h"

#include <QDebug>

HomeNeighbours HomeNeighbours::ofProgram()
{
    HomeNeighbours neighbours{{}, {}, {}, std::make_shared<StoreLastChapterOpener>()};
    neighbours.lockView = [](int lockType, std::function<void()> onSuccess) -> QWidget* {
        return LockDialogView::create(lockType == 0 ? LockKind::gesture : LockKind::number, LockAction::verifyStart,
                                      std::move(onSuccess));
    };
    neighbours.editor = std::make_shared<RegisteredEditorOnExit>();
    return neighbours;
}

void StoreLastChapterOpener::openLastEditedChapter()
{
    const auto chapter = WriteChapterDao::getLastEditChapter();
    if (!chapter) {
        qWarning().noquote() << "last edited chapter:" << chapter.error();
        return;
    }
    if (chapter.value())
        RouteMap::goEditChapterPage(chapter.value()->id);
}
