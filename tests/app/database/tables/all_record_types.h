#pragma once
// Every record type of the store model, in entity-id order, for tests that cover them all.
#include "app/database/tables/fast_edit_char_box.h"
#include "app/database/tables/fast_edit_words_box.h"
#include "app/database/tables/toolbar_box.h"
#include "app/database/tables/web_helper_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_chapter_history_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/database/tables/write_min_gan_word_box.h"
#include "app/database/tables/write_day_record_box.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/search_record_box.h"
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "app/database/tables/note_box.h"
#include "app/database/tables/fu_bi_box.h"
#include "app/database/tables/role_box.h"
#include "app/database/tables/role_item_box.h"
#include "app/database/tables/role_template_item_box.h"
#include "app/database/tables/bg_color_box.h"
#include "app/database/tables/text_color_box.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/card_type_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/time_line_type_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/auto_replace_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/mind_map_type_box.h"
#include <tuple>

using AllRecordTypes = std::tuple<FastEditCharBox,
    FastEditWordsBox,
    ToolbarBox,
    WebHelperBox,
    WriteBookBox,
    WriteChapterBox,
    WriteChapterHistoryBox,
    WriteJuanBox,
    WriteMinGanWordBox,
    WriteDayRecordBox,
    LocalDeleteRecordBox,
    SearchRecordBox,
    FastEditWordsBoxOfBook,
    NoteBox,
    FuBiBox,
    RoleBox,
    RoleItemBox,
    RoleTemplateItemBox,
    BgColorBox,
    TextColorBox,
    CardBox,
    CardTypeBox,
    TimeLineBox,
    TimeLineEventBox,
    TimeLineTypeBox,
    RelationBox,
    RelationLinkBox,
    RelationNodeBox,
    AutoReplaceBox,
    MindMapBox,
    MindMapNodeBox,
    MindMapTypeBox>;
