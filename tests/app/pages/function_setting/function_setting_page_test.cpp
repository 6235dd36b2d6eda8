// The settings tab as the author sees it: its cards and rows, the rows that follow a stored app-lock
// code, clicks on rows, the totals' detail dialog and the theme picker, and a picture of the tab.
#include "app/pages/function_setting/function_setting_page.h"
#include "settings_fixture.h"

#include "app/pages/function_setting/function_setting_controller.h"
#include "app/pages/function_setting/login/account_widgets.h"
#include "app/router/route_map.h"
#include "app/pages/function_setting/theme_choice_grid.h"
#include "app/pages/home/home_module_pages.h"
#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_setting_item_view.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QScrollArea>

namespace {

// Each test gets one book with a live chapter, an outline row and a trashed chapter. Their counts
// all differ, so a row counted in the wrong place shows in the totals.
class FunctionSettingPageTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Keeps the page's first start from recounting, which would replace 12345 with the count
        // of a four-character text.
        ASSERT_TRUE(RvSpUtil::setBool(FunctionSettingController::kHasResetCharCount, true).ok());
        const qint64 book = must(WriteBookDao::importBook(u"长夜"_s, 0));
        putRow(book, u"夜色深沉"_s, false, false, 12345, 12000);
        putRow(book, u"大纲"_s, true, false, 20, 20);
        putRow(book, u"废稿"_s, false, true, 7, 7);
    }
    // Builds the page through the home module table rather than its constructor, so the entry for
    // module 4 is tested too. The result is null if another page comes back, hence the check in
    // the callers.
    FunctionSettingPage* show()
    {
        auto* built = HomeModulePages::build(u"4"_s, context);
        auto* shown = qobject_cast<FunctionSettingPage*>(built);
        // ASSERT cannot be used in a function that returns a value, so this only records the
        // failure.
        EXPECT_NE(shown, nullptr) << "module 4 is the settings tab";
        navigator->pushPage(built, u"/Settings"_s);
        // Lets queued events such as layout run before a test looks at the page or taps it.
        QCoreApplication::processEvents();
        return shown;
    }
    // Finds the row by its title and taps its inner surface. If the row is missing, the ASSERT
    // ends only this helper and the test goes on.
    static void tapRow(FunctionSettingPage* page, const QString& title)
    {
        VnSettingItemView* row = page->row(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        tap(row->row()->surface());
    }
    // The rows' titles in their order on the page.
    static QStringList rowTitles(FunctionSettingPage* page)
    {
        QStringList titles;
        // isVisibleTo(page) asks whether a row would show once the page does, so hidden rows drop
        // out whether or not a window is on screen. The object name carries the row's title.
        for (auto* row : page->findChildren<VnSettingItemView*>())
            if (row->isVisibleTo(page))
                titles << row->objectName();
        return titles;
    }
};

// Pins the whole tab without a lock code: totals, row order, and the buttons that show or hide.
// Adding or moving a row means changing the list here.
TEST_F(FunctionSettingPageTest, TheTabShowsItsTotalsAndItsRowsInOrder)
{
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    QStringList totals;
    for (QLabel* number : page->totals())
        totals << number->text();
    // One book, one live chapter, 12345 characters. The outline's 20 and the trashed chapter's 7
    // are left out, and 12000 would mean the other counting rule.
    EXPECT_EQ(totals, (QStringList{u"1"_s, u"1"_s, u"12345"_s})) << "live chapters by the character rule";
    EXPECT_EQ(rowTitles(page),
              (QStringList{u"深色模式"_s, u"主题风格"_s, u"全局字体"_s, u"全局字体加粗"_s, u"全局字体缩放"_s,
                           u"应用锁"_s, u"每日任务达标后自动领取奖励"_s, u"启动软件进入上次编辑的章节"_s,
                           u"模块管理"_s, u"数据云备份与多端同步设置"_s, u"更换数据存储目录"_s, u"推荐给好友"_s,
                           u"用户协议"_s, u"隐私政策"_s, u"检查更新"_s, u"关于"_s}))
        << "without a lock code the auto-lock row is absent";
    EXPECT_FALSE(page->lockNowButton()->isVisibleTo(page));
    EXPECT_TRUE(page->fullScreenButton()->isVisibleTo(page));
    EXPECT_FALSE(page->switchOf(u"应用锁"_s)->value());
    // The label shows the platform's own separators, so the stored path is converted before
    // comparing.
    EXPECT_EQ(page->storageFolderLabel()->text(), QDir::toNativeSeparators(WriteSpUtil::getSavePath()));

    // Page and host get the same tall size so that the picture below takes in more of the tab than
    // a default window would.
    page->resize(900, 1400);
    host->resize(900, 1400);
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->grab().save(u"/tmp/function_setting_page.png"_s));
}

// Goes through the widgets, from the tap on a row to the preference and back to the drawn switch.
TEST_F(FunctionSettingPageTest, ARowClickFlipsItsSwitchAndItsPreference)
{
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    const struct {
        QString title;
        std::function<bool()> stored;
    } rows[] = {
        {u"全局字体加粗"_s, [] { return RvSpUtil::getBool(FunctionSettingController::kGlobalFontBold, false); }},
        {u"每日任务达标后自动领取奖励"_s, [] { return RvSpUtil::getBool(FunctionSettingController::kAutoGetTask, true); }},
        {u"启动软件进入上次编辑的章节"_s, [] { return WriteSpUtil::isAutoOpenLastChapter(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title.toStdString());
        // Taken from the preference, so the same steps serve switches that start on and those that
        // start off.
        const bool before = r.stored();
        EXPECT_EQ(page->switchOf(r.title)->value(), before);
        tapRow(page, r.title);
        EXPECT_EQ(r.stored(), !before);
        // The preference has changed by the time the tap returns, but the drawn switch may follow
        // later, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return page->switchOf(r.title)->value() == !before; }));
    }
}

TEST_F(FunctionSettingPageTest, TheLockRowsFollowTheStoredCode)
{
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    // What the lock's dialog does once a code was set, and then removed.
    auto lockDialogStores = [&](const QString& code) {
        // The code is stored first, because update() makes the page read it again.
        ASSERT_TRUE(WriteSpUtil::setAppLockPwd(code).ok());
        page->controller()->update();
    };
    lockDialogStores(u"code"_s);
    // Once the switch has followed the code, the auto-lock row and the lock button are checked
    // without a further wait.
    ASSERT_TRUE(waitUntil([&] { return page->switchOf(u"应用锁"_s)->value(); }));
    EXPECT_TRUE(page->row(u"切换到其他应用 30 秒后自动上锁"_s)->isVisibleTo(page));
    EXPECT_TRUE(page->lockNowButton()->isVisibleTo(page));

    // This row exists for the author only while a code is stored, so its switch has to be tried
    // before the code is removed.
    tapRow(page, u"切换到其他应用 30 秒后自动上锁"_s);
    EXPECT_TRUE(WriteSpUtil::getAutoAppLock());

    // Storing an empty code stands for removing the lock, and both rows must go again.
    lockDialogStores(QString());
    ASSERT_TRUE(waitUntil([&] { return !page->switchOf(u"应用锁"_s)->value(); }));
    EXPECT_FALSE(page->row(u"切换到其他应用 30 秒后自动上锁"_s)->isVisibleTo(page));
    EXPECT_FALSE(page->lockNowButton()->isVisibleTo(page));
}

TEST_F(FunctionSettingPageTest, TheFullScreenButtonFlipsTheWindowEachTime)
{
    // Installed before the page is built, so the button acts on the fake window and the test can
    // read its state.
    fakes::FakeDesktop desktop;
    desktop.install();
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    // The tap goes to the ink well inside the button, the part that takes clicks.
    auto* button = page->fullScreenButton()->findChild<RvInkWell*>();
    ASSERT_NE(button, nullptr);
    tap(button);
    EXPECT_TRUE(desktop.window->isFullScreen());
    // The second tap shows that the button reads the window's state and does not just turn full
    // screen on.
    tap(button);
    EXPECT_FALSE(desktop.window->isFullScreen());
}

TEST_F(FunctionSettingPageTest, TheTotalsOpenTheirDetailAndTheThemeRowItsPicker)
{
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    // Tile 0 holds the books and tile 1 the chapters. The first is tapped while nothing is open,
    // so any message dialog found would be its own.
    tap(page->totalTile(0));
    EXPECT_EQ(top<RvMsgDialog>(), nullptr) << "the book count opens nothing";
    tap(page->totalTile(1));
    auto* dialog = top<RvMsgDialog>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(u"详细信息"_s));
    // The labels are joined before searching, so it does not matter how the dialog splits its
    // text. The outline's 20 characters appear here although the tab's total leaves them out.
    EXPECT_TRUE(texts.join(u'\n').contains(u"二、我的作品\n章节数：1\n大纲数：1\n章节字数：12345\n大纲字数：20"_s));
    page->grab().save(u"/tmp/function_setting_detail.png"_s);
    host->grab().save(u"/tmp/function_setting_detail.png"_s);
}

TEST_F(FunctionSettingPageTest, AThemeTileStoresItsThemeAndTheSheetStaysOpen)
{
    FunctionSettingPage* page = show();
    ASSERT_NE(page, nullptr);
    tapRow(page, u"主题风格"_s);
    QCoreApplication::processEvents();
    // Searched from the host, because the sheet lies over the page and is not one of its children.
    auto grids = host->findChildren<ThemeChoiceGrid*>();
    ASSERT_EQ(grids.size(), 1);
    // Checked before at(5), which needs at least six tiles.
    ASSERT_EQ(grids.front()->tiles().size(), 12);
    host->grab().save(u"/tmp/function_setting_themes.png"_s);
    // Index 5 is the sixth tile, the green theme. Changing the order of the tiles means changing
    // this index.
    tap(grids.front()->tiles().at(5));
    EXPECT_EQ(AccountUtils::getThemeId(), u"themeGreen"_s);
    // Polls until the row's last label, which holds the current theme's name, shows the new
    // choice.
    ASSERT_TRUE(waitUntil([&] {
        auto* name = page->row(u"主题风格"_s)->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively);
        return name && page->row(u"主题风格"_s)->findChildren<QLabel*>().last()->text() == u"翡翠绿"_s;
    }));
    EXPECT_EQ(host->findChildren<ThemeChoiceGrid*>().size(), 1) << "the sheet stays open";
}

// Opens the policy from both places and compares the two addresses, so changing only one of them
// fails.
TEST_F(FunctionSettingPageTest, TheSettingsTabAndTheLoginPagesOpenOnePrivacyPolicyPage)
{
    QStringList opened;
    // The replacement records the address and reports success, so no browser opens during the
    // test.
    RouteMap::setUrlOpener([&opened](const QString& url) { opened << url; return true; });
    tapRow(show(), u"隐私政策"_s);
    // What the login pages' consent link runs (pressed on the real link in the login flow test).
    AccountWidgets::openPrivacyPolicy();
    // Cleared before the first ASSERT. The opener is shared by the program and refers to a local
    // list, so an early return must not leave it installed.
    RouteMap::setUrlOpener({});
    // Asserted because both entries are indexed below.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_TRUE(opened[0].contains(u"/Orvex/PennovaPrivacy"_s)) << opened[0].toStdString();
}

} // namespace
