#include "app/pages/home/home_neighbours.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/router/route_map.h"

#include <QDebug>

HomeNeighbours HomeNeighbours::ofProgram()
{
    return HomeNeighbours{{}, {}, {}, std::make_shared<StoreLastChapterOpener>()};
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
