/*
 * Runs one merge test against the syncAll of every planning record type listed here. SyncAllOf
 * pairs a data-access class with its record type, so the typed test can reach both through one
 * parameter. The body touches just id and updateTime, which lets a single set of rules be checked
 * for all of them: the later update time wins, and a delete record keeps a row out.
 */
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "dao_test_fixture.h"

namespace {

// One row of the table: a planning record type and the syncAll of its data-access class.
template <class Dao, class R>
struct SyncAllOf {
    using Record = R;
    static platform::Status syncAll(QList<R> remote) { return Dao::syncAll(std::move(remote)); }
};

template <class Case>
class PlanningSyncAllTest : public DaoTest {};

using PlanningDaos = ::testing::Types<
    SyncAllOf<NoteDao, NoteBox>, SyncAllOf<FuBiDao, FuBiBox>, SyncAllOf<CardTypeDao, CardTypeBox>,
    SyncAllOf<CardDao, CardBox>, SyncAllOf<TimeLineTypeDao, TimeLineTypeBox>, SyncAllOf<TimeLineDao, TimeLineBox>,
    SyncAllOf<TimeLineEventDao, TimeLineEventBox>, SyncAllOf<RelationDao, RelationBox>,
    SyncAllOf<RelationNodeDao, RelationNodeBox>, SyncAllOf<RelationLinkDao, RelationLinkBox>,
    SyncAllOf<MindMapDao, MindMapBox>, SyncAllOf<MindMapTypeDao, MindMapTypeBox>,
    SyncAllOf<MindMapNodeDao, MindMapNodeBox>>;
// A further record type joins the test by being added to PlanningDaos; it needs an id, an
// updateTime and a syncAll taking a list.
TYPED_TEST_SUITE(PlanningSyncAllTest, PlanningDaos);

TYPED_TEST(PlanningSyncAllTest, TakesNewerAndUnknownRowsButNoneADeleteRecordHolds)
{
    using R = typename TypeParam::Record;
    auto row = [this](qint64 updateTime) {
        R r{};
        r.id = this->ctx.nanoTime();
        r.updateTime = updateTime;
        return r;
    };
    R older = row(100);
    R newer = row(100);
    R same = row(100);
    // The base class depends on the template parameter, so box has to be reached through
    // this->template for the compiler to parse it.
    ASSERT_TRUE(this->template box<R>().put(older).ok());
    ASSERT_TRUE(this->template box<R>().put(newer).ok());
    ASSERT_TRUE(this->template box<R>().put(same).ok());
    // Neither gone nor fresh has a local row, and their times are close and low. The delete record
    // is what separates them, not their age.
    const R gone = row(5);
    must(LocalDeleteRecordDao::addRecord(gone.id));
    const R fresh = row(7);

    R olderRemote = older;
    olderRemote.updateTime = 200;
    R newerRemote = newer;
    newerRemote.updateTime = 50;
    // Against a local time of 100 the remote rows bring 200, 50 and 100, which covers later,
    // earlier and equal in one merge.
    must(TypeParam::syncAll({olderRemote, newerRemote, same, gone, fresh}));

    auto updateTimeOf = [this](qint64 id) {
        // A missing row yields the default updateTime, so the comparison fails without
        // dereferencing an empty optional.
        return must(this->template box<R>().get(id)).value_or(R{}).updateTime;
    };
    EXPECT_EQ(updateTimeOf(older.id), 200) << "the newer remote row replaces the local one";
    EXPECT_EQ(updateTimeOf(newer.id), 100) << "an older remote row is dropped";
    EXPECT_EQ(updateTimeOf(same.id), 100);
    EXPECT_FALSE(must(this->template box<R>().contains(gone.id))) << "a delete record keeps it out";
    EXPECT_EQ(updateTimeOf(fresh.id), 7);
    EXPECT_EQ(this->ctx.editStamps, 0) << "a merge alone does not make an upload due";
}

} // namespace
