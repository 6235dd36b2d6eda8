// The sync button of the shelf and of recent edits: its due mark, its click with and without a
// home controller, and the spinning the home controller drives around a run.
#include "app/pages/home/home_sync_button.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/pages/home/fake_home_sync.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/my_book/my_book_page.h"
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "app/pages/recent_edit/recent_edit_page.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/config/rv_global.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"

#include <functional>

namespace {

// Pairs a label for the failure trace with a factory, so one test body can run on either page. The
// factory returns a new page built on the fixture's context; open() hands it to the navigator.
struct SyncPage {
    const char* name;
    std::function<QWidget*(AppContext&)> make;
};

const SyncPage kPages[] = {
    {"shelf",
     [](AppContext& context) -> QWidget* {
         // The notice request stays unanswered: no server in these tests.
         return new MyBookPage(context, new MyBookController([](QObject*, auto) {}));
     }},
    {"recent edits", [](AppContext& context) -> QWidget* { return new RecentEditPage(context); }},
};

class HomeSyncButtonTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The fake sync has to be in the context before registerHome() builds a HomeController
        // from it, since the click test reads the run from the log this fake writes.
        context.neighbours = HomeNeighbours{sync};
    }
    void TearDown() override
    {
        // The page goes first, while the navigator and the context it was built on still exist;
        // the settings and the base fixture follow once the controllers are out of the registry.
        closePage();
        platform::state::Registry::instance().remove<HomeController>();
        QCoreApplication::processEvents();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Builds the page, pushes it and waits for its button. A timeout only records a failure and
    // still returns, possibly with null, which is why callers assert on the result before using
    // it.
    HomeSyncButton* open(const SyncPage& kind)
    {
        shown = kind.make(context);
        navigator->pushPage(shown, u"/SyncPage"_s);
        HomeSyncButton* button = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            button = shown->findChild<HomeSyncButton*>();
            return button && button->isVisible();
        }));
        return button;
    }
    // The page goes with its controller, so the next page registers a fresh one.
    void closePage()
    {
        // A test closes its page itself and TearDown calls this again; the null check keeps that
        // second call from popping a route that is not the test's page.
        if (shown)
            navigator->pop();
        shown = nullptr;
        auto& registry = platform::state::Registry::instance();
        // One helper serves both pages, so it waits until neither controller is registered.
        // Opening the next page earlier could find the old controller still in the registry.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !registry.isRegistered<MyBookController>() && !registry.isRegistered<RecentEditController>();
        }));
    }
    void registerHome()
    {
        platform::state::Registry::instance().put(new HomeController(context));
        QCoreApplication::processEvents(); // its ready steps
        // Drops whatever the ready steps logged, so a test can compare the whole log with the one
        // entry its click should add.
        log->clear();
    }

    QTemporaryDir prefs;
    Log log = std::make_shared<QStringList>();
    // Built from log, so it must stay declared below it: member initializers run in declaration
    // order.
    std::shared_ptr<FakeSync> sync = std::make_shared<FakeSync>(log);
    AppContext context;
    QWidget* shown = nullptr;
};

TEST_F(HomeSyncButtonTest, TheDueMarkShowsOnlyWhenASyncIsDueAndTheUserSyncsByHand)
{
    // The four rows cover both flags in full; mark is the state expected on opening, true only
    // when both flags are.
    struct Row {
        const char* what;
        bool needSync;
        bool onlyHandSync;
        bool mark;
    };
    const Row rows[] = {
        {"nominal: due, hand-only", true, true, true},
        {"due, automatic sync runs by itself", true, false, false},
        {"nothing due, hand-only", false, true, false},
        {"nothing due, automatic", false, false, false},
    };
    for (const SyncPage& kind : kPages) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.what);
            // The previous row leaves both flags inverted, so they go back to false before this
            // row's values are set.
            context.sync.setNeedSync(false);
            ASSERT_TRUE(context.settings.setOnlyHandSync(false).ok());
            // Set before the page is built …
            context.sync.setNeedSync(row.needSync);
            ASSERT_TRUE(context.settings.setOnlyHandSync(row.onlyHandSync).ok());
            HomeSyncButton* button = open(kind);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->logo()->showDot(), row.mark);
            EXPECT_EQ(button->button()->inkWell()->toolTip(), u"一键同步"_s);
            // The pointer difference gives the page's index, 0 or 1, for the file name. It needs
            // kind to be a reference into kPages, not a copy.
            if (row.mark)
                host->grab().copy(0, 0, host->width(), 80).save(u"/tmp/sync_head_%1.png"_s.arg(&kind - kPages));
            // … and changed while it is shown.
            context.sync.setNeedSync(!row.needSync);
            // Only the due flag has flipped here. The row "nothing due, hand-only" becomes due and
            // hand-only, so its mark must appear on the open page.
            EXPECT_EQ(button->logo()->showDot(), HomeSyncButton::showsDueMark(!row.needSync, row.onlyHandSync));
            ASSERT_TRUE(context.settings.setOnlyHandSync(!row.onlyHandSync).ok());
            // Now both flags are inverted, so only the row that began with false and false ends
            // with a mark.
            EXPECT_EQ(button->logo()->showDot(), !row.needSync && !row.onlyHandSync);
            closePage();
        }
    }
}

TEST_F(HomeSyncButtonTest, AClickSyncsByHandThroughTheHomeControllerWhichTurnsTheIconDuringTheRun)
{
    for (const SyncPage& kind : kPages) {
        SCOPED_TRACE(kind.name);
        HomeSyncButton* button = open(kind);
        ASSERT_NE(button, nullptr);
        // Without a home controller a click does nothing.
        QTest::mouseClick(button->button()->inkWell(), Qt::LeftButton, {}, button->button()->inkWell()->rect().center());
        EXPECT_TRUE(log->isEmpty()) << log->join(u", "_s).toStdString();
        EXPECT_FALSE(button->logo()->isRunning());

        registerHome();
        QTest::mouseClick(button->button()->inkWell(), Qt::LeftButton, {}, button->button()->inkWell()->rect().center());
        // Comparing the whole list also proves that one click starts one run, and that it is
        // marked as started by hand.
        EXPECT_EQ(*log, QStringList{u"sync(byHand=1)"_s});
        EXPECT_TRUE(button->logo()->isRunning()) << "the icon turns while the run is under way";
        sync->finishOk();
        EXPECT_FALSE(button->logo()->isRunning()) << "and stops when it ends";

        closePage();
        // The next page's first click must again find no home controller, and its empty-log check
        // needs the log cleared as well.
        platform::state::Registry::instance().remove<HomeController>();
        QCoreApplication::processEvents();
        log->clear();
    }
}

} // namespace
