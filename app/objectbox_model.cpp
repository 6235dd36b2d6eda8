/*
 * Builds the description of the record types that the store is opened with. Each type supplies its
 * own entity through binding(), and this code joins them in a fixed order and adds the last ids
 * used. The model is built once and shared, and openStore passes it on together with the folder,
 * so a change to a type's binding reaches the store through here.
 */
#include "app/objectbox_model.h"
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

const platform::objectstore::Model& getObjectBoxModel()
{
    // The lambda runs on the first call only, and initialisation of a local static is thread-safe
    // in C++; later calls return the same object, so callers can keep the reference.
    static const platform::objectstore::Model model = [] {
        platform::objectstore::Model m;
        // The order matches the entity ids, with FastEditCharBox as 1 and MindMapTypeBox as 32, so
        // a new type belongs at the end; including its header alone does not add it to the model.
        m.entities = {
            FastEditCharBox::binding().entity,
            FastEditWordsBox::binding().entity,
            ToolbarBox::binding().entity,
            WebHelperBox::binding().entity,
            WriteBookBox::binding().entity,
            WriteChapterBox::binding().entity,
            WriteChapterHistoryBox::binding().entity,
            WriteJuanBox::binding().entity,
            WriteMinGanWordBox::binding().entity,
            WriteDayRecordBox::binding().entity,
            LocalDeleteRecordBox::binding().entity,
            SearchRecordBox::binding().entity,
            FastEditWordsBoxOfBook::binding().entity,
            NoteBox::binding().entity,
            FuBiBox::binding().entity,
            RoleBox::binding().entity,
            RoleItemBox::binding().entity,
            RoleTemplateItemBox::binding().entity,
            BgColorBox::binding().entity,
            TextColorBox::binding().entity,
            CardBox::binding().entity,
            CardTypeBox::binding().entity,
            TimeLineBox::binding().entity,
            TimeLineEventBox::binding().entity,
            TimeLineTypeBox::binding().entity,
            RelationBox::binding().entity,
            RelationLinkBox::binding().entity,
            RelationNodeBox::binding().entity,
            AutoReplaceBox::binding().entity,
            MindMapBox::binding().entity,
            MindMapNodeBox::binding().entity,
            MindMapTypeBox::binding().entity,
        };
        // Has to agree with the list above: 32 entries, last id 32. Adding a 33rd type means
        // raising this to 33 and setting the uid below to that type's uid.
        m.lastEntityId = 32;
        m.lastEntityUid = 182077675474136797u;
        // No index and no relation has ever existed.
        m.lastIndexId = 0;
        m.lastIndexUid = 0;
        m.lastRelationId = 0;
        m.lastRelationUid = 0;
        return m;
    }();
    return model;
}

platform::Result<std::unique_ptr<platform::objectstore::Store>> openStore(const QString& directory)
{
    // The caller becomes the owner of the opened store through the unique_ptr; a failure to open
    // comes back in the Result, unchanged.
    return platform::objectstore::Store::open(directory, getObjectBoxModel());
}
