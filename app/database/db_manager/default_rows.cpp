/*
 * Runs the start-up steps one after another, each only if the one before succeeded. The first
 * failure goes back to the caller and skips the rest, parent repair included; no transaction is
 * opened here, so steps already done are not undone by it.
 */
#include "app/database/db_manager/default_rows.h"

#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/fast_edit_char_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/tool_bar_dao.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"

platform::Status DefaultRows::createIfNeeded()
{
    TRY(FastEditCharDao::createDefDataIfNeeded());
    TRY(FastEditWordsDao::createDefDataIfNeeded());
    TRY(WebHelperDao::createDefDataIfNeeded());
    TRY(ToolBarDao::createDefDataIfNeeded());
    TRY(AutoReplaceDao::createDefDataIfNeeded());
    TRY(WriteBookDao::resetUnsetPid());
    return WriteChapterDao::resetPid();
}
