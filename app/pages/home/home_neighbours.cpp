#include "app/pages/home/home_neighbours.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/router/route_map.h"

#include <QDebug>

HomeNeighbours& HomeNeighbours::current()
{
    static HomeNeighbours neighbours{{}, {}, {}, std::make_shared<StoreLastChapterOpener>()};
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
