// The web helper on a real store: the add and edit checks, batch selection with all-selected and
// the grey delete button, a drag that renumbers every site in one store, a disabled site listed
// only by the management page, the helper page showing the new order when the management page
// returns, the browser getting only http and https addresses, the route "/Web", and dialogs
// answered after their page went. Pictures go to the temporary folder.
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "app/pages/com_service/web_helper/web_helper_controller.h"
#include "app/pages/com_service/web_helper/web_helper_page.h"
#include "app/pages/com_service/web_helper/web_manage_controller.h"
#include "app/pages/com_service/web_helper/web_manage_page.h"
#include "app/pages/com_service/web_helper/web_page.h"
#include "app/router/route_map.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <QLabel>

namespace web_helper_test {

// The tests drive the helper pages through RouteMap and the navigator, or their controllers alone,
// on the store that DaoTest provides. Sites go in through WebHelperDao, the controllers read them
// into their state, and results are checked in that state, in the widgets and in the store. The
// address opener, the click clock and RvGlobal are global, so SetUp installs them for each test
// and TearDown takes them back. The opener only records addresses in opened, and clickMicros
// stands still until a test moves it.
class WebHelperTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        // The settings live in a temporary folder that belongs to this one test.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // With a clock moved by hand, the double-click window does not depend on how fast the
        // machine runs.
        RvMultiClickUtil::setClock([this] { return clickMicros; });
        // Forgets the last click of an earlier test, which could otherwise swallow the first tap
        // of this one.
        RvMultiClickUtil::reset();
        table = RouteMap::routeTable(context);
        // The navigator gets a pointer, so the table is a member and lasts as long as the test.
        navigator->setRouteTable(&table);
        RouteMap::setUrlOpener([this](const QString& url) { opened << url; return true; });
    }
    void TearDown() override
    {
        // Pages close first, while the context, the route table and the settings they may use
        // still exist.
        navigator->closeAll();
        // The opener and the clock capture this fixture, so they must be gone before it is
        // destroyed.
        RouteMap::setUrlOpener({});
        RvMultiClickUtil::setClock({});
        RvMultiClickUtil::reset();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Stores a site without the dialog and its checks. Adding takes no enable flag, so a disabled
    // site is added first and then found by name and updated; names must therefore differ within a
    // test.
    void site(const QString& name, const QString& url, bool enable = true)
    {
        // Each site is stored at its own millisecond.
        ctx.advanceMillis(1);
        must(WebHelperDao::add(name, url));
        if (!enable)
            for (WebHelperBox s : must(WebHelperDao::getAll()))
                if (s.name == name) {
                    s.enable = false;
                    must(WebHelperDao::update(s, false));
                }
    }
    static QStringList names(const QList<WebHelperBox>& sites) { return texts(sites, &WebHelperBox::name); }
    // Null unless such a dialog is on top, which is how the tests wait for it to close.
    VnTwoEditDialog* dialog() const { return top<VnTwoEditDialog>(); }
    // Fills both fields and confirms. The dialog must be open, since the pointer is not checked
    // here.
    void answer(const QString& name, const QString& url)
    {
        dialog()->firstController()->setText(name);
        dialog()->secondController()->setText(url);
        dialog()->confirm();
    }
    // Pushes a route through the operations and returns its page.
    template <class Page>
    Page* shown() const
    {
        // Looks at the current route only, so the caller navigates first. The result is null
        // without a route or when the page has another type.
        return navigator->current() ? qobject_cast<Page*>(navigator->current()->page) : nullptr;
    }

    QTemporaryDir prefs;
    AppContext context;
    platform::state::RouteTable table;
    QStringList opened;
    // In microseconds, so 1000 seconds. Two taps with no change in between are 0 apart and fall
    // into the same window.
    qint64 clickMicros = 1'000'000'000;
};

TEST_F(WebHelperTest, TheDialogChecksNameAndAddressAsTyped)
{
    const struct {
        const char* name;
        QString siteName;
        QString url;
        // The refusal to show, or nullopt when the site is accepted.
        std::optional<QString> toast;
    } rows[] = {
        {"nominal: http", u"站"_s, u"http://a.example"_s, std::nullopt},
        {"nominal: the secure scheme begins with http too", u"站"_s, u"https://a.example"_s, std::nullopt},
        {"robustness: no name", QString(), u"https://a.example"_s, WebManageController::kNoName},
        {"robustness: no address", u"站"_s, QString(), WebManageController::kNoUrl},
        {"robustness: upper-case HTTP", u"站"_s, u"HTTP://A.EXAMPLE"_s, WebManageController::kNotHttp},
        {"robustness: no scheme", u"站"_s, u"www.x"_s, WebManageController::kNotHttp},
        {"edge: a name of spaces is not empty", u"  "_s, u"https://a.example"_s, std::nullopt},
        {"edge: an address of spaces is not empty but not http", u"站"_s, u"   "_s, WebManageController::kNotHttp},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WebManageController::checkSite(row.siteName, row.url), row.toast);
    }
    EXPECT_EQ(WebManageController::kNotHttp, u"网址需要以\"http\"开头"_s);
}

TEST_F(WebHelperTest, AddingAndEditingThroughTheDialog)
{
    site(u"百度"_s, u"https://www.baidu.com/"_s);
    RouteMap::goWebManagePage({});
    auto* page = shown<WebManagePage>();
    ASSERT_NE(page, nullptr);
    WebManageController* c = page->controller();
    // The controller is given time to read the store before the test counts on its list.
    ASSERT_TRUE(waitUntil([&] { return c->state.list.size() == 1; }));

    c->addWeb();
    ASSERT_NE(dialog(), nullptr);
    // A refused address first, to show that the same dialog can be corrected and confirmed again.
    answer(u"素材站"_s, u"HTTP://sucai.example"_s);
    EXPECT_EQ(lastToastText(), WebManageController::kNotHttp);
    ASSERT_NE(dialog(), nullptr) << "refused: the dialog stays open with its texts";
    EXPECT_EQ(dialog()->firstController()->text(), u"素材站"_s);
    answer(u"素材站"_s, u"https://sucai.example"_s);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    ASSERT_EQ(names(c->state.list), (QStringList{u"百度"_s, u"素材站"_s}));
    EXPECT_EQ(c->state.list[1].sortIndex, 1) << "after the stored sites";

    // Outside batch mode a click on a row opens the edit dialog, filled with the stored site.
    page->frame()->clickRow(1, QPoint(20, 10));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->secondController()->text(), u"https://sucai.example"_s);
    saveScreenshot(host.get(), u"web_manage_edit"_s);
    answer(u"素材网"_s, u"http://sucai.example/new"_s);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    // The edited site stays at index 1; it is changed in place, not added anew.
    EXPECT_EQ(c->state.list[1].name, u"素材网"_s);
    EXPECT_EQ(c->state.list[1].url, u"http://sucai.example/new"_s);
    EXPECT_TRUE(page->grab().save(QDir::temp().filePath(u"web_manage.png"_s)));
}

TEST_F(WebHelperTest, BatchSelectionAllSelectedAndTheGreyDeleteButton)
{
    site(u"甲"_s, u"https://a.example"_s);
    site(u"乙"_s, u"https://b.example"_s);
    site(u"丙"_s, u"https://c.example"_s);
    RouteMap::goWebManagePage({});
    auto* page = shown<WebManagePage>();
    ASSERT_NE(page, nullptr);
    WebManageController* c = page->controller();
    ASSERT_TRUE(waitUntil([&] { return c->state.list.size() == 3; }));
    c->startBatchMode();
    ASSERT_TRUE(waitUntil([&] { return page->frame()->batchBar()->isVisible(); }));

    // Nothing picked: "删除" is grey and asks nothing.
    EXPECT_EQ(page->frame()->deleteButton()->background(), RvSmallButton::backgroundFor(true, std::nullopt));
    // The button still takes the tap while grey, but with no pick it must not open the question.
    tap(page->frame()->deleteButton()->inkWell());
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr);

    // One picked: it asks; a second tap within 500 ms of the first is dropped.
    c->editWeb(c->state.list[0]);
    // In batch mode editWeb toggles the row's pick instead of opening the dialog. The button's
    // colour follows the state with a delay, so it is awaited.
    ASSERT_TRUE(waitUntil([&] {
        return page->frame()->deleteButton()->background() != RvSmallButton::backgroundFor(true, std::nullopt);
    }));
    // One microsecond past the window, so the earlier tap on the grey button cannot swallow this
    // one.
    clickMicros += RvMultiClickUtil::kWindowUs + 1;
    tap(page->frame()->deleteButton()->inkWell());
    ASSERT_NE(top<RvConfirmDialog>(), nullptr);
    // Closing the question without an answer deletes nothing and keeps the pick.
    overlay->topRoute()->close();
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() == nullptr; }));
    // The row is still picked and the clock has not moved, so only the click window can be what
    // drops this tap.
    tap(page->frame()->deleteButton()->inkWell());
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "within 500 ms of the last tap";
    // A second call for the same row takes its pick back, so the loop below starts from none.
    c->editWeb(c->state.list[0]);

    for (int i = 0; i < 3; ++i)
        c->editWeb(c->state.list[i]);
    EXPECT_TRUE(c->state.allSelected) << "every row picked one by one";
    EXPECT_EQ(c->state.selectedCount, 3);
    // Dropping one pick of three leaves 2 and must also clear the all-selected mark.
    c->editWeb(c->state.list[1]);
    EXPECT_FALSE(c->state.allSelected);
    EXPECT_EQ(c->state.selectedCount, 2);
    ASSERT_TRUE(waitUntil([&] { return page->frame()->countLabel()->text() == u"已选中 2 条"_s; }));
    page->grab().save(QDir::temp().filePath(u"web_manage_batch.png"_s));

    // Closing batch mode drops every pick.
    c->stopBatchMode();
    EXPECT_EQ(c->state.selectedCount, 0);
    EXPECT_FALSE(c->state.allSelected);
    for (const WebHelperBox& s : c->state.list)
        EXPECT_FALSE(s.selected);

    // Picking all and deleting after the confirmation.
    c->startBatchMode();
    c->selectAll();
    EXPECT_EQ(c->state.selectedCount, 3);
    // Unpicks 甲 again, so only 乙 and 丙 are deleted and 甲 is the one left in the store.
    c->editWeb(c->state.list[0]);
    // This only asks; the deletion follows from the tap on the dialog's right button.
    c->confirmDelete();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return c->state.list.size() == 1; }));
    EXPECT_EQ(names(must(WebHelperDao::getAll())), QStringList{u"甲"_s});
    // A finished deletion also ends batch mode.
    EXPECT_FALSE(c->state.batchMode);
}

TEST_F(WebHelperTest, DraggingTheThirdSiteToTheTopRenumbersAllInOneStore)
{
    site(u"甲"_s, u"https://a.example"_s);
    site(u"乙"_s, u"https://b.example"_s);
    site(u"丙"_s, u"https://c.example"_s);
    RouteMap::goWebHelper();
    // The helper page stays open below the management page, so this pointer is still good after
    // the pop.
    auto* helper = shown<WebHelperPage>();
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(waitUntil([&] { return helper->model()->rowCount() == 3; }));

    tap(helper->manageButton()->findChild<RvInkWell*>());
    auto* manage = shown<WebManagePage>();
    ASSERT_NE(manage, nullptr);
    WebManageController* c = manage->controller();
    ASSERT_TRUE(waitUntil([&] { return c->state.list.size() == 3; }));
    // Storing the three sites may already have raised the counter, so only the difference counts.
    const int stamps = ctx.editStamps;
    // Moves the time on, so the updateTime checked below can only come from the drag.
    ctx.advanceMillis(5);
    // Takes the row at index 2 to index 0: 甲, 乙, 丙 becomes 丙, 甲, 乙.
    manage->frame()->list()->moveRow(2, 0);
    EXPECT_EQ(ctx.editStamps, stamps + 1) << "one store for the whole list";
    const QList<WebHelperBox> stored = must(WebHelperDao::getAll());
    EXPECT_EQ(names(stored), (QStringList{u"丙"_s, u"甲"_s, u"乙"_s}));
    // The two rows that merely moved down are renumbered and stamped as well, all with the same
    // time.
    for (int i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].sortIndex, i);
        EXPECT_EQ(stored[i].updateTime, ctx.currentTimeMillis());
    }

    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return helper->model()->index(0).data().toString() == u"丙"_s; }))
        << "the helper page shows the new order after the management page returns";
    EXPECT_TRUE(helper->grab().save(QDir::temp().filePath(u"web_helper.png"_s)));
}

TEST_F(WebHelperTest, ADisabledSiteIsListedOnlyByTheManagementPage)
{
    site(u"开着"_s, u"https://a.example"_s);
    site(u"别的设备关掉的"_s, u"https://b.example"_s, false);
    // The controllers run without a page here, and their lists are filled as soon as start
    // returns.
    WebHelperController helper;
    helper.start();
    EXPECT_EQ(names(helper.state.sites), QStringList{u"开着"_s});
    WebManageController manage(context);
    manage.start();
    EXPECT_EQ(names(manage.state.list), (QStringList{u"开着"_s, u"别的设备关掉的"_s}));
}

TEST_F(WebHelperTest, TheBrowserGetsOnlyWebAddresses)
{
    // The store takes any address, so sites that the dialog would refuse can still be in the list,
    // and opening has to check again.
    site(u"好的"_s, u"https://ok.example/a"_s);
    site(u"脚本"_s, u"javascript:alert(1)"_s);
    site(u"文件"_s, u"file:///etc/passwd"_s);
    // Begins with "http" but is no http address, so a check of the first four letters would not be
    // enough here.
    site(u"像网址"_s, u"httpfoo"_s);
    WebHelperController helper;
    helper.start();
    ASSERT_EQ(helper.state.sites.size(), 4);
    for (const WebHelperBox& s : helper.state.sites) {
        SCOPED_TRACE(s.url.toStdString());
        // Drops what the previous site opened, so each site is judged alone.
        opened.clear();
        helper.openSite(s);
        const bool web = s.name == u"好的"_s;
        EXPECT_EQ(opened, web ? QStringList{s.url} : QStringList{});
        if (!web)
            EXPECT_EQ(lastToastText(), RouteMap::kOnlyWebAddresses);
    }
}

TEST_F(WebHelperTest, TheWebRouteHandsItsAddressToTheBrowserWhenReady)
{
    // The address travels as a route argument, and the page opens it later, from the event loop.
    ASSERT_TRUE(navigator->pushNamed(RouteMap::web, {{RouteMap::argUrl, u"https://ok.example/web"_s}}));
    auto* page = shown<WebPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(opened.isEmpty()) << "not before the page is ready";
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{u"https://ok.example/web"_s});
    EXPECT_EQ(page->addressLabel()->text(), u"https://ok.example/web"_s);
    EXPECT_EQ(page->controller()->state.progress, 0);
    EXPECT_FALSE(page->controller()->state.flag);
    navigator->pop();
    // The first page's controller must be gone from the registry before the same route opens
    // again, so the second page works with its own address.
    ASSERT_TRUE(waitUntil([] { return !platform::state::Registry::instance().isRegistered<WebController>(); }));

    ASSERT_TRUE(navigator->pushNamed(RouteMap::web, {{RouteMap::argUrl, u"javascript:alert(1)"_s}}));
    opened.clear();
    // Nothing opens for this address, so the toast is the only sign that the page has dealt with
    // it.
    ASSERT_TRUE(waitUntil([&] { return lastToastText() == RouteMap::kOnlyWebAddresses; }));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebHelperTest, ADialogAnsweredAfterItsPageWentStoresItsOwnCopy)
{
    site(u"旧名"_s, u"https://old.example"_s);
    // Both passes share one store. The first adds 后加 behind 旧名; the second edits the first site,
    // 旧名, into 新名, which gives the two names checked at the end.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit" : "add");
        RouteMap::goWebManagePage({});
        auto* page = shown<WebManagePage>();
        ASSERT_NE(page, nullptr);
        WebManageController* c = page->controller();
        ASSERT_TRUE(waitUntil([&] { return !c->state.list.isEmpty(); }));
        if (editing)
            c->editWeb(c->state.list.first());
        else
            c->addWeb();
        // The page goes while its dialog stays open on the overlay.
        navigator->pop();
        // Waits until the controller is really gone, so the answer cannot reach it and the dialog
        // must store by itself.
        ASSERT_TRUE(
            waitUntil([] { return !platform::state::Registry::instance().isRegistered<WebManageController>(); }));
        ASSERT_NE(dialog(), nullptr);
        answer(editing ? u"新名"_s : u"后加"_s, editing ? u"https://new.example"_s : u"https://later.example"_s);
        ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    }
    EXPECT_EQ(names(must(WebHelperDao::getAll())), (QStringList{u"新名"_s, u"后加"_s}));
}

} // namespace web_helper_test
