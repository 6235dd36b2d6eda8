// The sync merge fed the record lists of another device's backup document ({"WriteBookBox": [...],
// ...}), on a temporary store. It may refuse a list; it must not crash or loop, and a list it
// refuses leaves the store exactly as it was (no half-merged store).
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "platform/objectstore/box.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/fast_edit_char_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/sync_remote_list.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/db_manager/tool_bar_dao.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/database/object_box.h"
#include "app/database/tables/all_record_types.h"
#include "app/objectbox_model.h"
#include "fuzz/fuzz_input.h"
#include "support/fake_data_access_context.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace {

using Snapshot = std::vector<std::vector<platform::objectstore::Row>>;

// Gives one record type's content as encoded rows. Encoding turns records of unrelated types into
// the same Row type, so they fit in one Snapshot and can be compared with ==.
template <class R>
std::vector<platform::objectstore::Row> rowsOf()
{
    std::vector<platform::objectstore::Row> rows;
    // A failed read ends the run instead of giving an empty list, since two failed reads would
    // otherwise compare equal and hide a change.
    auto all = dao::box<R>().getAll();
    if (!all)
        fuzzFailure("the store cannot be read", all.error());
    for (const R& record : *all)
        rows.push_back(platform::objectstore::Query<R>::encode(record));
    return rows;
}

// The tuple pointer only carries the record types for deduction. It is null and never
// dereferenced, so no record is built.
template <class... R>
Snapshot snapshot(std::tuple<R...>*)
{
    // A braced list is evaluated left to right, so entry i belongs to the i-th type of the tuple
    // and two snapshots line up type by type.
    return {rowsOf<R>()...};
}

Snapshot snapshot() { return snapshot(static_cast<AllRecordTypes*>(nullptr)); }

// One step of the merge: `key` is the field looked up in the backup document, and `run` merges the
// array found there.
struct Merge {
    QString key;
    std::function<platform::Status(const QJsonArray&)> run;
};

// R is deduced from the parameter of `syncAll`, so the key, the type the items are read as and the
// function that stores them cannot disagree.
template <class R>
Merge mergeOf(platform::Status (*syncAll)(QList<R>))
{
    return {R::binding().entity.name, [syncAll](const QJsonArray& items) { return SyncRemoteList::merge<R>(items, syncAll); }};
}

// In the order in which the parents come before what hangs from them.
const std::vector<Merge>& merges()
{
    // Built on the first call and kept for later inputs. That works because an entry holds a name
    // and a function pointer, nothing tied to one input's store.
    static const std::vector<Merge> all = {
        mergeOf(&WriteBookDao::syncAll), mergeOf(&WriteJuanDao::syncAll), mergeOf(&WriteChapterDao::syncAll),
        mergeOf(&WriteDayRecordDao::syncAll), mergeOf(&WriteMinGanWordDao::syncAll), mergeOf(&NoteDao::syncAll),
        mergeOf(&FuBiDao::syncAll), mergeOf(&CardTypeDao::syncAll), mergeOf(&CardDao::syncAll),
        mergeOf(&TimeLineTypeDao::syncAll), mergeOf(&TimeLineDao::syncAll), mergeOf(&TimeLineEventDao::syncAll),
        mergeOf(&RelationDao::syncAll), mergeOf(&RelationNodeDao::syncAll), mergeOf(&RelationLinkDao::syncAll),
        mergeOf(&MindMapTypeDao::syncAll), mergeOf(&MindMapDao::syncAll), mergeOf(&MindMapNodeDao::syncAll),
        mergeOf(&AutoReplaceDao::syncAll), mergeOf(&FastEditCharDao::syncAll), mergeOf(&FastEditWordsDao::syncAll),
        mergeOf(&FastEditWordsOfBookDao::syncAll), mergeOf(&ToolBarDao::syncAll), mergeOf(&WebHelperDao::syncAll),
        mergeOf(&BgColorDao::syncAll), mergeOf(&TextColorDao::syncAll),
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromRawData does not copy the bytes. They are parsed within this statement, while the
    // fuzzer's buffer is still alive.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject backup = document.object();

    // A new folder for each input, so no record carries over and a failure can be repeated from
    // its input alone.
    QTemporaryDir folder(scratchTemplate());
    FakeDataAccessContext context;
    auto store = openStore(folder.path());
    if (!store)
        fuzzFailure("a new store does not open", store.error());
    setObjectBox(std::make_shared<ObjectBox>(std::move(store).value()));
    for (int round = 0; round < 2; ++round) {  // the second round merges into what the first stored
        for (const Merge& merge : merges()) {
            // A missing key gives an undefined value, which is skipped like any other non-array.
            // An empty array is still merged.
            const QJsonValue list = backup.value(merge.key);
            if (!list.isArray())
                continue;
            // Taken before each merge, not once a round, because earlier lists may have been
            // accepted and changed the store. It covers every record type, so a refused list that
            // altered another type's rows is caught too.
            const Snapshot before = snapshot();
            const platform::Status status = merge.run(list.toArray());
            if (!status.ok())
                FUZZ_CHECK(snapshot() == before, merge.key + QStringLiteral(": ") + status.error());
        }
    }
    // Uninstalls the store while `folder` still exists, as its destructor removes the directory on
    // return.
    setObjectBox(nullptr);
    return 0;
}
