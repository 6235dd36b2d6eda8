// After a sync run that merged another device's rows, the open screens that show those rows read
// them again: the book detail header, the chapter tree, the outline, the cards and the timelines
// (the pinned panes and the settings totals have tests of their own). A screen that kept its old
// rows would show them, and a sort or move started from it would work on them.
#include "app/config/app_context.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/home/fake_home_sync.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/card_controller.h"
#include "app/pages/my_book/book_detail/timeline_controller.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

using platform::state::Registry;

// Runs real controllers over the test database, with a sync that stays under way until the test
// ends it. That gap is where the test writes the rows a run would have merged.
class HomeSyncRefreshTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        sync = std::make_shared<FakeSync>(log);
        context.neighbours = HomeNeighbours{sync, nullptr, nullptr, nullptr};
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
        ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime, QDateTime::currentMSecsSinceEpoch()).ok());
    }
    void TearDown() override
    {
        // Clearing the registry lets go of the controllers the test put there before the settings
        // and the database they read are taken down.
        Registry::instance().clear();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Adds a top-level book and finds its id by reading the rows back and matching the name, so
    // names must be unique within a test. Returns 0 when no row matches.
    qint64 addBook(const QString& name)
    {
        EXPECT_TRUE(must(WriteBookDao::addBook(name, {}, {}, {}, {}, 0)));
        for (const WriteBookBox& row : must(WriteBookDao::getAllWithPid(0)))
            if (row.name == name)
                return row.id;
        return 0;
    }
    // Another device's change of a stored row, as a merge writes it.
    template <class R, class Change>
    static void merge(R row, Change change)
    {
        // The row came in by value, so the change does not touch the caller's copy or a list held
        // by an open screen.
        change(row);
        // Makes the row newer than the stored one, as another device's later edit would be: a time
        // of 1000 becomes 1001.
        row.updateTime += 1;
        // Written straight to the box under its old id, so the stored row changes while the
        // controllers still hold what they read before.
        must(dao::box<R>().put(row));
    }

    QTemporaryDir prefs;
    Log log = std::make_shared<QStringList>();
    std::shared_ptr<FakeSync> sync;
    AppContext context;
};

TEST_F(HomeSyncRefreshTest, OpenScreensReloadAfterASync)
{
    const qint64 book = addBook(u"长夜"_s);
    // Relies on a new book already having a card type, since first() must not be called on an
    // empty list. The card added later uses this type.
    const qint64 cardType = must(CardTypeDao::getAllCardTypesByBookId(book)).first().id;
    const qint64 timelineType = must(TimeLineTypeDao::add(u"主线"_s, book));
    // Stored before the timeline controller loads, so that it shows this type; the timeline added
    // during the run belongs to the same type and would otherwise not be in its list.
    must(RvSpUtil::setInt(TimelineController::typeKey(book), timelineType));

    // Each controller is registered and loaded once before the run, so that it holds old rows
    // which the end of the sync has to replace.
    auto* detail = Registry::instance().put(new BookDetailController(context, book, false));
    detail->getBookDetail();
    auto* tree = Registry::instance().put(new BookMenuController());
    tree->bookId = book;
    tree->onRefresh();
    auto* outline = Registry::instance().put(new BookGangController());
    outline->setBookId(book);
    outline->onRefresh();
    auto* cards = Registry::instance().put(new CardController());
    cards->bookId = book;
    cards->refreshData();
    auto* timelines = Registry::instance().put(new TimelineController());
    timelines->setBookId(book);
    timelines->refreshData();
    // The starting point: one volume with one chapter, a filled outline, no cards and no
    // timelines. The counts of 1 checked at the end can therefore only come from a second read.
    ASSERT_EQ(tree->state.juanList.size(), 1);
    ASSERT_EQ(tree->state.juanList.first().chapters.value_or(QList<WriteChapterBox>{}).size(), 1);
    ASSERT_FALSE(outline->state.list.isEmpty());
    ASSERT_TRUE(cards->state.cards.isEmpty());
    ASSERT_TRUE(timelines->state.timelines.isEmpty());

    auto* home = new HomeController(context);
    Registry::instance().put(home);
    // Starts the run and leaves it open; the fake reports no end until finishOk(), so the writes
    // below fall inside the run.
    home->oneKeySync(true);
    ASSERT_TRUE(log->contains(u"sync(byHand=1)"_s));
    // What the run merged.
    merge(must(WriteBookDao::getBookById(book)).value(), [](WriteBookBox& b) { b.name = u"长夜（别处改）"_s; });
    const WriteChapterBox chapter = tree->state.juanList.first().chapters->first();
    // Reads the stored row by id and changes that, not the tree's copy, so the tree keeps the old
    // name until it reloads.
    merge(must(WriteChapterDao::getChapterById(chapter.id)).value(),
          [](WriteChapterBox& c) { c.name = u"别处改的章"_s; });
    const WriteChapterBox item = outline->state.list.first();
    merge(must(WriteChapterDao::getChapterById(item.id)).value(),
          [](WriteChapterBox& c) { c.name = u"别处改的设定"_s; });
    // A new card and a new timeline, where the rows above were edits: the reload must pick up
    // added rows as well as changed ones.
    must(CardDao::addCard({}, {}, book, {}, 0, 0, {}, u"别处来的卡片"_s, {}, cardType));
    must(TimeLineDao::add(u"别处来的时间轴"_s, std::nullopt, timelineType, book));

    // The checks follow with no wait and no turn of the event loop, so the reloads have to be done
    // by the time this call returns.
    sync->finishOk();
    EXPECT_EQ(detail->state.book->name, u"长夜（别处改）"_s) << "book detail";
    EXPECT_EQ(tree->state.juanList.first().chapters->first().name, u"别处改的章"_s) << "chapter tree";
    EXPECT_EQ(outline->state.list.first().name, u"别处改的设定"_s) << "outline";
    // An assertion, not an expectation, because the next line calls first(), which needs a row to
    // be there.
    ASSERT_EQ(cards->state.cards.size(), 1) << "cards";
    EXPECT_EQ(cards->state.cards.first().name, u"别处来的卡片"_s);
    ASSERT_EQ(timelines->state.timelines.size(), 1) << "timelines";
    EXPECT_EQ(timelines->state.timelines.first().name, u"别处来的时间轴"_s);
}

} // namespace
