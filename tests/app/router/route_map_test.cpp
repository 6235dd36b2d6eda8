/*
 * Checks the route table and the functions that open its routes: what lands on the stack, with
 * which arguments, and what reaches the caller's callback when the page closes. The fixture
 * registers an empty widget under each route name, so navigation is tested without building real
 * pages. The functions find the navigator through the global root pointer; a test calls one, reads
 * stack() and topArguments(), and then pops with a result as the page would. The root, the URL
 * opener and the preferences are global, so TearDown resets them.
 */
#include "app/router/route_map.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/utils/event_bus.h"
#include "platform/state/navigator.h"
#include "support/wait_until.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The routes whose pages are part of the program now; the others join as their parts are built.
// (One a line, in the table's order, so that parts built side by side add theirs apart.)
const QStringList kRoutesWithPages{
    "/Home",
    "/About",
    "/CountCalendar",
    "/BookSort",
    "/ModuleManage",
    "/NameHelper",
    "/BookDetail",
    "/RecycleBin",
    "/UserInfo",
    "/DataBackup",
    "/EditChapter",
    "/ChapterHistory",
    "/Web",
    "/WebHelper",
    "/WebManage",
    "/GlobalFont",
    "/MyTarro",
    "/TarroRankingPage",
    "/DailyTaskPage",
    "/Login",
    "/ShortWordManage",
    "/ShortWordOfBookManagePage",
    "/TrashChapter",
    "/JuanSortPage",
    "/ChapterSortPage",
    "/ChooseBookPage",
    "/ChooseJuanPage",
    "/ExportLongPicPage",
    "/SeeGangPage",
    "/SeeGangDetailPage",
    "/UpdateLogPage",
    "/GangSortPage",
    "/MinGanWordManage",
    "/EmailLoginPage",
    "/ResetPwdPage",
    "/EmailRegisterPage",
    "/QrCodeLoginPage",
    "/MoveBookToPage",
    "/MoveGangToPage",
    "/GlobalSearchPage",
    "/NotesPage",
    "/PinZiHomePage",
    "/TimelineEventPage",
    "/PersonGraphPage",
    "/RelationListPage",
    "/AutoReplacePage",
    "/MindmapListPage",
    "/MindMapPage",
    "/DiskFileManagePage",
};

// Every route of the table with a plain page, on a root navigator over a first page.
class RouteMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // Entries are registered whether or not they have a real page. The name is captured by
        // value because the factory runs later, when the list behind this loop is gone.
        for (const auto& entry : RouteMap::getPages(context))
            table.add(entry.name, [name = entry.name] {
                auto* page = new QWidget;
                page->setObjectName(name);
                return page;
            });
        navigator = std::make_unique<platform::state::Navigator>(&table);
        // A floor under the routes being tested: after a pop, or popUntil("/Start"), the stack is
        // expected to end here.
        navigator->pushPage(new QWidget, QStringLiteral("/Start"));
        platform::state::Navigator::setRoot(navigator.get());
    }
    void TearDown() override
    {
        // The global pointer is cleared before the navigator is destroyed, so it never points at a
        // dead object.
        platform::state::Navigator::setRoot(nullptr);
        navigator.reset();
        // Drops an opener set by a test, whose lambda holds references to locals of a test body
        // that has ended.
        RouteMap::setUrlOpener({});
        RvGlobal::reset();
    }

    // Route names from the bottom of the stack to the top, so the page on show comes last.
    QStringList stack() const
    {
        QStringList names;
        for (int i = 0; i < navigator->depth(); ++i)
            names << navigator->routeAt(i)->name;
        return names;
    }
    // Needs at least one route on the stack, which the /Start page from SetUp provides.
    QVariantMap topArguments() const { return navigator->current()->arguments; }

    QTemporaryDir prefs;
    AppContext context;
    // Declared before the navigator, which is given its address, so members are destroyed in the
    // right order even without TearDown.
    platform::state::RouteTable table;
    std::unique_ptr<platform::state::Navigator> navigator;
};

TEST(RouteMapTable, HoldsTheFortyNineRoutesInOrderAndListsWhichHavePages)
{
    // This test runs without the fixture and so sees the real entries, where an empty entry.page
    // marks a route that has no page.
    AppContext context;
    const auto pages = RouteMap::getPages(context);
    ASSERT_EQ(pages.size(), 49);
    EXPECT_EQ(pages.first().name, "/Home");
    EXPECT_EQ(pages.at(4).name, "/ModuleManage");
    EXPECT_EQ(pages.last().name, "/DiskFileManagePage");
    QStringList withPages;
    for (const auto& entry : pages)
        if (entry.page)
            withPages << entry.name;
    // Both lists are compared in order, so a moved route fails here as well as a missing one. The
    // expected list also has 49 names, which means that every route in the table has a page.
    EXPECT_EQ(withPages, kRoutesWithPages);
    const auto table = RouteMap::routeTable(context);
    EXPECT_EQ(table.names().size(), 49);
    for (const auto& entry : pages)
        if (!entry.page)
            EXPECT_FALSE(table.contains(entry.name)) << "a route without its page pushes nothing: "
                                                     << entry.name.toStdString();
}

TEST_F(RouteMapTest, PushIgnoresTheRouteAlreadyOnTopAndItsCallback)
{
    int returns = 0;
    RouteMap::goBookSortPage(7, [&] { ++returns; });
    // The second callback adds 100 so that the total tells which one ran: 1 for the first alone,
    // 100 for the second alone, 101 for both.
    RouteMap::goBookSortPage(8, [&] { returns += 100; });
    EXPECT_EQ(stack(), (QStringList{"/Start", "/BookSort"}));
    // The ignored request leaves the arguments of the open page alone too: pid is 7, not 8.
    EXPECT_EQ(topArguments().value("pid").toLongLong(), 7);
    navigator->pop();
    EXPECT_EQ(returns, 1) << "only the first request's callback runs, with whatever the page returned";
}

TEST_F(RouteMapTest, DuplicateRoutesMayStandTwice)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        QString route;
    };
    // The functions take different parameters, so each call is wrapped in a closure. The phrase
    // page appears twice because a book id leads to a different route.
    const std::vector<Case> cases = {
        {"global search", [] { RouteMap::goGlobalSearchPage(); }, "/GlobalSearchPage"},
        {"trash chapter", [] { RouteMap::goTrashChapterPage(3, [] {}); }, "/TrashChapter"},
        {"sensitive words", [] { RouteMap::goMinGanWordManagePage(); }, "/MinGanWordManage"},
        {"global phrases", [] { RouteMap::goShortWordManagePage(); }, "/ShortWordManage"},
        {"book phrases", [] { RouteMap::goShortWordManagePage(5, QStringLiteral("书")); }, "/ShortWordOfBookManagePage"},
    };
    for (const auto& c : cases) {
        c.open();
        c.open();
        EXPECT_EQ(stack().count(c.route), 2) << c.name;
        navigator->popUntil("/Start");
    }
    // The contrast to the cases above: a second request for the route on top is dropped.
    RouteMap::goAboutPage();
    RouteMap::goAboutPage();
    EXPECT_EQ(stack().count("/About"), 1);
}

TEST_F(RouteMapTest, ArgumentKeysAndTypes)
{
    RouteMap::goEditChapterPage(11);
    // A QVariantMap keeps its keys sorted, so this order is alphabetical. All three keys are
    // present although only the chapter id was passed.
    EXPECT_EQ(topArguments().keys(), (QStringList{"chapterId", "locationFuBiId", "searchText"}));
    // The stored type is checked because toLongLong() would hide an id that had been put in as a
    // plain int.
    EXPECT_EQ(topArguments().value("chapterId").metaType(), QMetaType::fromType<qint64>());
    // The key exists but holds an invalid variant, so a page has to test the value and not whether
    // the key is there.
    EXPECT_FALSE(RouteEx::getArg("searchText").isValid()) << "an absent search text reads as null";
    navigator->pop();

    RouteMap::goEditChapterPage(11, {}, 99, QStringLiteral("风"));
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("locationFuBiId"), 99);
    EXPECT_EQ(RouteEx::getArgOrParams<QString>("searchText"), QStringLiteral("风"));
    navigator->pop();

    RouteMap::goBookDetailPage(4);
    // Comparing the whole map also catches an extra key. isGang is filled in as false when the
    // caller leaves it out.
    EXPECT_EQ(topArguments(), (QVariantMap{{"bookId", qint64(4)}, {"isGang", false}}));
    navigator->pop();

    RouteMap::goGangSortPage(4, 9, [] {});
    EXPECT_EQ(topArguments(), (QVariantMap{{"bookId", qint64(4)}, {"pid", qint64(9)}}));
    navigator->pop();

    RouteMap::goShortWordManagePage(0, QStringLiteral("dropped"));
    EXPECT_EQ(navigator->current()->name, "/ShortWordManage");
    EXPECT_TRUE(topArguments().isEmpty()) << "book id 0 opens the global page and drops the name";
    navigator->pop();

    MindMapBox map;
    map.id = 3;
    RouteMap::goMindMapPage(map, [] {}, true);
    EXPECT_EQ(topArguments().value("map").value<MindMapBox>().id, 3) << "the record itself, not its id";
    EXPECT_EQ(topArguments().value("fromTrash"), QVariant(true));
    navigator->pop();

    RouteMap::goNotesPage();
    EXPECT_TRUE(topArguments().isEmpty());
}

TEST_F(RouteMapTest, ReplacePutsThePageInPlaceAndTheReplacedPagesReturnRuns)
{
    int loginReturned = 0;
    RouteMap::goLoginPage([&] { ++loginReturned; });
    int returned = 0;
    // Replacing takes the login page off and puts this one in its place, so the depth stays at 2.
    // The login callback runs at that moment, not when the whole login ends.
    RouteMap::goQrCodeLoginPage([&] { ++returned; });
    EXPECT_EQ(stack(), (QStringList{"/Start", "/QrCodeLoginPage"})) << "the login pages never stack";
    EXPECT_EQ(loginReturned, 1) << "the login choice was replaced: its opener hears back";
    EXPECT_EQ(returned, 0);
    RouteMap::goEmailLoginPage();
    EXPECT_EQ(stack(), (QStringList{"/Start", "/EmailLoginPage"}));
    EXPECT_EQ(returned, 1) << "a replaced page's return runs as when it is closed";
    // This page was opened without a callback and both replaced pages have already had theirs, so
    // neither counter moves again.
    navigator->pop();
    EXPECT_EQ(stack(), (QStringList{"/Start"})) << "back goes to the screen that opened the login";
    EXPECT_EQ(loginReturned, 1);
    EXPECT_EQ(returned, 1);
}

TEST_F(RouteMapTest, ResultsReachTheCallbacks)
{
    std::vector<std::optional<qint64>> histories;
    RouteMap::goChapterHistoryPage(1, QStringLiteral("text"), [&](std::optional<qint64> id) { histories.push_back(id); });
    navigator->pop();
    EXPECT_TRUE(histories.empty()) << "leaving without a choice calls nothing";
    RouteMap::goChapterHistoryPage(1, QStringLiteral("text"), [&](std::optional<qint64> id) { histories.push_back(id); });
    EXPECT_EQ(topArguments().value("curText"), QVariant("text"));
    // Stands for the page's own answer. The route function takes historyId out of the map and
    // passes the bare id to the callback.
    navigator->pop(QVariantMap{{"historyId", qint64(77)}});
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0], 77);

    std::vector<std::pair<qint64, qint64>> moves;
    RouteMap::goMoveGangToPage(2, 3, [&](qint64 book, qint64 pid) { moves.emplace_back(book, pid); });
    EXPECT_EQ(topArguments(), (QVariantMap{{"bookId", qint64(2)}, {"gangId", qint64(3)}}));
    // The answer reuses the key bookId with another value, 5 where the argument was 2, so a
    // callback fed from the arguments would be noticed.
    navigator->pop(QVariantMap{{"bookId", qint64(5)}, {"pid", qint64(6)}});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(qint64(5), qint64(6)));

    std::vector<qint64> books;
    RouteMap::goChooseBookPage([&](const WriteBookBox& book) { books.push_back(book.id); });
    // A pop without a result must not reach the callback. The list holding just 12 at the end
    // proves it for this first visit.
    navigator->pop();
    RouteMap::goChooseBookPage([&](const WriteBookBox& book) { books.push_back(book.id); });
    WriteBookBox chosen;
    chosen.id = 12;
    navigator->pop(QVariant::fromValue(chosen));
    EXPECT_EQ(books, (std::vector<qint64>{12}));
}

TEST_F(RouteMapTest, TheLoginPageRunsItsCallbackThenAnnouncesTheAccountChange)
{
    QStringList order;
    auto* bus = EventBusUtils::global();
    QObject context;
    bus->on<LocaleChangeEvent>(&context, [&](LocaleChangeEvent&) { order << "locale"; });
    RouteMap::goLoginPage([&] { order << "callback"; });
    navigator->pop();
    // The event may arrive on a later turn of the event loop, so both entries are awaited before
    // their order is compared.
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"callback", "locale"}));
}

// An editor that does nothing. The test only needs an object for the lookup to return, which is
// how the route function learns that an editor is open.
class OpenEditor : public OpenChapterEditor {
public:
    void removeTag(qint64, bool) override {}
    bool setTextById(const QString&, qint64, bool, const WriteChapterBox&) override { return false; }
    void showHintDialogIfNeeded() override {}
    platform::Status flushPendingSaves() override { return platform::Status::success(); }
};

TEST_F(RouteMapTest, AnOpenEditorRefusesAnotherChapterAndItsCallback)
{
    OpenEditor editor;
    AppDataAccessContext::instance().setOpenEditorLookup([&] { return &editor; });
    bool called = false;
    RouteMap::goEditChapterPage(5, [&] { called = true; });
    // The lookup returns the address of a local object through a global, so it is removed right
    // after the call and ahead of the checks.
    AppDataAccessContext::instance().setOpenEditorLookup({});
    EXPECT_EQ(stack(), (QStringList{"/Start"}));
    EXPECT_FALSE(called);
}

TEST_F(RouteMapTest, WithoutARootNavigatorNothingHappens)
{
    // Only the global pointer is cleared. The navigator itself lives on, which lets stack() show
    // that nothing was pushed.
    platform::state::Navigator::setRoot(nullptr);
    bool called = false;
    RouteMap::goDailyTaskPage([&] { called = true; });
    RouteMap::goEmailRegisterPage();
    EXPECT_EQ(stack(), (QStringList{"/Start"}));
    EXPECT_FALSE(called);
}

TEST_F(RouteMapTest, WebPagesOpenInTheBrowserWithoutARoute)
{
    QString opened;
    // Takes the place of the desktop's browser and reports success, so no program is started by
    // the test.
    RouteMap::setUrlOpener([&](const QString& url) { opened = url; return true; });
    RouteMap::goWebPage(QStringLiteral("标题"), QStringLiteral("https://example.invalid/a"));
    EXPECT_EQ(opened, "https://example.invalid/a");
    EXPECT_EQ(stack(), (QStringList{"/Start"}));
}

TEST_F(RouteMapTest, OnlyWebAddressesAreHandedToTheBrowser)
{
    // The scheme decides: http and https pass in upper or lower case, while other schemes, an
    // empty text and an address without a scheme are dropped.
    const struct {
        const char* url;
        bool opened;
    } rows[] = {
        {"http://127.0.0.1/page?darkmode=false", true},
        {"HTTPS://example.invalid/", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.invalid", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"example.invalid/no-scheme", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        QStringList opened;
        // A new list and opener for each row, so a call counted for one address cannot count for
        // the next.
        RouteMap::setUrlOpener([&](const QString& url) { opened << url; return true; });
        RouteMap::goWebPage(QStringLiteral("标题"), QString::fromUtf8(row.url));
        EXPECT_EQ(opened.size(), row.opened ? 1 : 0);
    }
}

} // namespace
