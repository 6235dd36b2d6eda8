/*
 * Supplies the home page's default neighbours and the text shown for a failed sync. Sync, update
 * check and writing room start out null, so callers must test them before use.
 */
#include "app/pages/home/home_neighbours.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/my_book/edit_chapter/editor_on_exit.h"
#include "app/router/route_map.h"
#include "app/utils/backup/remote_failure_text.h"

#include <QDebug>

HomeNeighbours HomeNeighbours::ofProgram()
{
    // Positional: the fourth value is lastChapter, so a field added before it in the struct shifts
    // this list.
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
    // A failed read is logged; a successful read that finds no chapter ends silently below.
    if (!chapter) {
        qWarning().noquote() << "last edited chapter:" << chapter.error();
        return;
    }
    if (chapter.value())
        RouteMap::goEditChapterPage(chapter.value()->id);
}

QString SyncFailure::toastText() const
{
    // The match is case-sensitive, and a failure without response text goes straight to the
    // general message.
    if (responseText && responseText->contains(QLatin1String("rate is exhausted")))
        return QStringLiteral("同步失败，坚果云的上传或下载流量已用完，建议切换阿里云盘");
    return QStringLiteral("同步失败，请检查账号是否配置正确，错误信息：") + RemoteFailureText::clean(message);
}
