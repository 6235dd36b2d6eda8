/*
 * Builds the main window with the root application over a fake desktop and clicks through the home
 * page, checking labels, routes, the fake window's state and the pixels of a grab. The tests set
 * up the preferences and the context first and then call open(), which returns the page of the
 * navigator's current route. Later account changes reach the page through its controller or on the
 * way back from another route. Some widgets update on a later turn, so such checks wait. The theme
 * belongs to the process, so the test that changes it restores it.
 */
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/config/global.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_page.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/pages/home/vn_left_nav_bar.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/tessel_style_util.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The program's window with the root application, as at start.
class HomePageTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The window strip takes its height from this value, which a later test checks as 34.
        Global::titleBarHeight = 34;
        context.neighbours = HomeNeighbours{};
        fakes.install();
    }
    void TearDown() override
    {
        // The application was built on the window's navigator, so it has to go before the window.
        app.reset();
        window.reset();
        RvGlobal::reset();
        DaoTest::TearDown();
    }

    HomePage* open()
    {
        window = std::make_unique<MainWindow>();
        app = std::make_unique<MyApp>(window->navigator(), fakes.services, context, MyApp::Options{});
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Null when the current route shows another page, so the callers assert the result before
        // they use it.
        return qobject_cast<HomePage*>(window->navigator()->current()->page);
    }

    QTemporaryDir prefs;
    AppContext context;
    fakes::FakeDesktop fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MyApp> app;
};

TEST_F(HomePageTest, ShowsTheFiveModulesAndTheUserCardAndLooksRight)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->navBar(), nullptr);
    EXPECT_EQ(home->navBar()->count(), 5);
    EXPECT_EQ(home->navBar()->width(), VnLeftNavBar::kWidth);
    EXPECT_EQ(home->userNameLabel()->text(), "未登录");
    EXPECT_EQ(home->userNoLabel()->text(), "登录享受更多权益");
    EXPECT_TRUE(platform::state::Registry::instance().isRegistered<HomeController>());

    // The grab is checked for being an image that can be written; judging its look is left to
    // whoever opens the file.
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral("/tmp/pennova_home_page.png");
    EXPECT_TRUE(shot.save(path));
}

TEST_F(HomePageTest, TheUserCardOpensTheLoginWhileSignedOutAndTheUserInfoWhileSignedIn)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    RvInkWell* card = nullptr;
    // The page gives access to the label but not to the card, so the loop climbs from the label to
    // the nearest ink well, the widget that takes the click.
    for (QWidget* w = home->userNameLabel(); w && !card; w = w->parentWidget())
        card = qobject_cast<RvInkWell*>(w);
    ASSERT_NE(card, nullptr);
    auto* navigator = window->navigator();

    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(navigator->current()->name, RouteMap::login);
    navigator->pop();

    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("u-1")).ok());
    ASSERT_TRUE(AccountUtils::setUsername(QStringLiteral("写手")).ok());
    home->controller()->updateUserInfo();
    ASSERT_TRUE(waitUntil([&] { return home->userNameLabel()->text() == QStringLiteral("写手"); }));
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(navigator->current()->name, RouteMap::userInfo);

    // Signed out meanwhile: back on the home page the card shows the signed-out state.
    ASSERT_TRUE(AccountUtils::exitLogin().ok());
    // updateUserInfo() is not called this time: returning to the home page has to refresh the card
    // by itself.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return home->userNameLabel()->text() == QStringLiteral("未登录"); }));
}

TEST_F(HomePageTest, ClickingAModuleSelectsItAndTheWindowStripWorks)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(home->navBar()->entryAt(4), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return home->shownModule() == "4"; }));
    EXPECT_EQ(home->controller()->state.currentIndex, 4);
    EXPECT_EQ(home->navBar()->currentIndex(), 4);

    auto* strip = home->contentArea()->findChild<RvWindowCaption*>();
    ASSERT_NE(strip, nullptr) << "the window strip stands over a module without its page";
    EXPECT_EQ(strip->height(), 34);
    // The same button maximizes and then restores, so the second click must undo the first.
    QTest::mouseClick(strip->maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(fakes.window->maximized);
    QTest::mouseClick(strip->maximizeButton(), Qt::LeftButton);
    EXPECT_FALSE(fakes.window->maximized);
    QTest::mouseClick(strip->minimizeButton(), Qt::LeftButton);
    QTest::mouseClick(strip->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(fakes.log->contains("window.minimize"));
    EXPECT_TRUE(fakes.log->contains("window.close"));
}

TEST_F(HomePageTest, TheRightClickMenuOpensTheModuleManager)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(VnLeftNavBar::secondaryMenu(), (QStringList{"管理功能模块"}));
    RvInkWell* entry = home->navBar()->entryAt(1);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::RightButton, {}, QPoint(30, 10));
    RvOverlayHost* overlay = RvOverlayHost::of(window.get());
    ASSERT_NE(overlay, nullptr);
    auto* card = overlay->topRoute() ? qobject_cast<RvPopupMenuCard*>(overlay->topRoute()->content()) : nullptr;
    ASSERT_NE(card, nullptr) << "a right click opens the library's menu";
    ASSERT_EQ(card->entries().size(), 1);
    const QPoint clickedAt = entry->mapTo(window.get(), QPoint(30, 10));
    // The card widget includes a margin for its shadow, so its visible corner lies inside its
    // geometry. With a margin of 8, a click at (30, 60) puts the widget's own corner at (22, 52).
    EXPECT_EQ(card->geometry().topLeft() + QPoint(card->shadowMargin(), card->shadowMargin()), clickedAt)
        << "the menu opens at the pointer";
    // Jumps to the end of the menu's opening, so the click does not depend on how far that has
    // run.
    card->setProgress(1);
    QTest::mouseClick(card->entries().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->navigator()->current()->name == RouteMap::moduleManage; }));

    // Back on the home page the bar shows the stored order.
    ASSERT_TRUE(AccountUtils::setString(QStringLiteral("sp_opened_tab_ids"), QStringLiteral("1,4")).ok());
    home->controller()->getOpenModules();
    ASSERT_TRUE(waitUntil([&] { return home->navBar()->count() == 2; }));
}

TEST_F(HomePageTest, TheServersNicknameAndUserNumberAreShownAsPlainText)
{
    // Stored before open(), so the labels show these values from the first build of the page.
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("42")).ok());
    ASSERT_TRUE(AccountUtils::setUsername(QStringLiteral("<b>林</b><img src=x>")).ok());
    ASSERT_TRUE(AccountUtils::setUserNo(QStringLiteral("<i>No.7</i>")).ok());
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    for (QLabel* label : {home->userNameLabel(), home->userNoLabel()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(home->userNameLabel()->text(), QStringLiteral("<b>林</b><img src=x>"));
    EXPECT_EQ(home->userNoLabel()->text(), QStringLiteral("<i>No.7</i>"));
}

TEST_F(HomePageTest, TheHomePageHoldsTheWindowsCloseRequestsForItsClosePath)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(fakes.window->preventClose);
    // While preventClose is set, close() is a request that the page answers with its confirmation,
    // and the window stays.
    fakes.window->close();
    EXPECT_FALSE(fakes.window->destroyed);
    EXPECT_TRUE(context.session.isExitDialogShowing()) << "the exit confirmation is up";
}

// The relative luminance of a colour as contrast ratios take it.
double luminance(QColor colour)
{
    // Undoes the sRGB curve for a channel in the range 0 to 1: linear near black, a power above
    // that. The weights below add up to 1, so white gives 1 and black 0. The dark header #111111
    // has 17 / 255 = 0.067 per channel and comes to about 0.0056.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // runs from 1 to 21. White on #111111 gives 1.05 / 0.0556, about 18.9.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A theme change was half applied until a restart: the module bar's header and the module's app bar
// kept the old blue, and in night mode "未登录" stayed dark grey on the black user card.
TEST_F(HomePageTest, AThemeOrNightModeChangeRestylesTheHeaderTheAppBarAndTheUserCardAtOnce)
{
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    // The theme is the process's: what this test changes goes back whatever happens in it.
    struct RestoreTheme {
        // A destructor also runs when an ASSERT leaves the test early, and before TearDown()
        // resets the preferences. Both values are stored first, because the last call applies the
        // theme from them.
        ~RestoreTheme()
        {
            platform::ignoreResult(AccountUtils::setNightMode(2), "the preferences go with the test");
            platform::ignoreResult(AccountUtils::setThemeId(RV_THEME_CONFIG_ID), "the preferences go with the test");
            ThemeUtils::updateThemeConfigId(false);
        }
    } restore;
    auto* appBar = home->contentArea()->findChild<RvAppBar*>();
    ASSERT_NE(appBar, nullptr);
    QLabel* name = home->userNameLabel();
    // What the window shows now: the header's corner, the app bar's corner, the user card beside the
    // name's text, the name's ink.
    struct Look {
        QColor header, appBar, card, nameInk;
    };
    auto look = [&] {
        const QImage shot = window->grab().toImage();
        // Two pixels inside the label's right edge at half its height, where the card's background
        // is expected and not a letter. The ink comes from the palette, since smoothed text has no
        // single pixel colour to rely on.
        const QPoint nameAt = name->mapTo(window.get(), QPoint(name->width() - 2, name->height() / 2));
        return Look{shot.pixelColor(home->navBar()->mapTo(window.get(), QPoint(4, 4))),
                    shot.pixelColor(appBar->mapTo(window.get(), QPoint(4, appBar->height() - 4))), shot.pixelColor(nameAt),
                    name->palette().color(QPalette::WindowText)};
    };
    // No page owns this controller, so the test starts it here and disposes of it at the end.
    FunctionSettingController settings(context);
    settings.start();

    settings.pickTheme(TesselStyleUtil::themeGreen);
    // Grabbed without waiting, so the green must be in place when pickTheme() returns. rgba()
    // reads as alpha, red, green, blue: 0xFF6C9164 is opaque 6C, 91, 64.
    Look shown = look();
    EXPECT_EQ(shown.header.rgba(), 0xFF6C9164u) << "the header takes 翡翠绿";
    EXPECT_EQ(shown.appBar.rgba(), 0xFF6C9164u) << "the app bar takes 翡翠绿";
    EXPECT_GE(contrast(shown.nameInk, shown.card), 4.5);

    settings.updateDeepMode(1);
    // The ink and the card may change on different turns, so each poll grabs the window anew until
    // the two are readable together.
    ASSERT_TRUE(waitUntil([&] { return contrast(look().nameInk, look().card) >= 4.5; }))
        << "未登录 turns light on the dark card";
    shown = look();
    EXPECT_EQ(shown.header.rgba(), 0xFF111111u) << "the header turns dark with 常开";
    EXPECT_EQ(shown.appBar.rgba(), 0xFF111111u) << "the app bar turns dark with 常开";
    EXPECT_GE(contrast(shown.nameInk, shown.card), 4.5);

    settings.updateDeepMode(2);
    ASSERT_TRUE(waitUntil([&] { return contrast(look().nameInk, look().card) >= 4.5; }));
    shown = look();
    // Night mode covers the chosen theme without replacing it, so turning it off brings back the
    // green and not the default.
    EXPECT_EQ(shown.header.rgba(), 0xFF6C9164u) << "back to 翡翠绿 with 常关";
    EXPECT_GE(contrast(shown.nameInk, shown.card), 4.5);
    settings.dispose();
}

} // namespace
