/*
 * Fills a new editor state from the route arguments and stored preferences, and derives two values
 * from what it holds: a usable zoom and the id of the book being worked on.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_state.h"

#include "app/pages/my_book/edit_chapter/menu_config_store.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <algorithm>
#include <cmath>

EditChapterState::EditChapterState(const QVariantMap& routeArgs)
{
    stayStartTime = ToolsClock::currentTimeMillis();
    floatingScale = floatingScaleOf(RvSpUtil::getDouble(QStringLiteral("scale_floating"), kFloatingScaleMin));
    // A missing or non-numeric chapterId ends up as 0, because the conversion of an invalid
    // variant yields 0.
    routeChapterId = routeArgs.value(QStringLiteral("chapterId")).toLongLong();
    searchText = routeArgs.value(QStringLiteral("searchText")).toString();
    autoChapterQty = WriteSpUtil::getAutoChapterQty();
    hideSaveIndicator = WriteSpUtil::isHideSaveIndicator();
    chapterTargetQty = WriteSpUtil::getChapterTargetQty();
    actionMenus = MenuConfigStore::load();
    isMenuReverse = MenuConfigStore::isReverse();
    isMenuShowText = MenuConfigStore::isShowText();
}

double EditChapterState::floatingScaleOf(double stored)
{
    // An edited preferences file may hold anything: what the zoom buttons offer is what is used.
    if (!std::isfinite(stored))
        return kFloatingScaleMin;
    // The finite check has to come first, since clamp would pass NaN through. So 7.5 becomes 5.0
    // and 0.2 becomes 1.0, while infinity gives 1.0, not 5.0.
    return std::clamp(stored, kFloatingScaleMin, kFloatingScaleMax);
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
