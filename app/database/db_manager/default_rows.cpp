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
    DAO_TRY(FastEditCharDao::createDefDataIfNeeded());
    DAO_TRY(FastEditWordsDao::createDefDataIfNeeded());
    DAO_TRY(WebHelperDao::createDefDataIfNeeded());
    DAO_TRY(ToolBarDao::createDefDataIfNeeded());
    DAO_TRY(AutoReplaceDao::createDefDataIfNeeded());
    DAO_TRY(WriteBookDao::resetUnsetPid());
    return WriteChapterDao::resetPid();
}
