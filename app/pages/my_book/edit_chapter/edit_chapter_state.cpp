#include "app/pages/my_book/edit_chapter/edit_chapter_state.h"

#include "app/pages/my_book/edit_chapter/menu_config_store.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

EditChapterState::EditChapterState(const QVariantMap& routeArgs)
{
    stayStartTime = ToolsClock::currentTimeMillis();
    floatingScale = RvSpUtil::getDouble(QStringLiteral("scale_floating"), 1.0);
    routeChapterId = routeArgs.value(QStringLiteral("chapterId")).toLongLong();
    searchText = routeArgs.value(QStringLiteral("searchText")).toString();
    autoChapterQty = WriteSpUtil::getAutoChapterQty();
    hideSaveIndicator = WriteSpUtil::isHideSaveIndicator();
    chapterTargetQty = WriteSpUtil::getChapterTargetQty();
    actionMenus = MenuConfigStore::load();
    isMenuReverse = MenuConfigStore::isReverse();
    isMenuShowText = MenuConfigStore::isShowText();
}

qint64 EditChapterState::currentBookId() const
{
    if (chapter)
        return chapter->bookId;
    if (floatingChapter)
        return floatingChapter->bookId;
    if (book)
        return book->id;
    return 1;
}
