#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_page.h"
#include "app/utils/write_sp_util.h"
#include "app_lock_fixture.h"
#include "lock_input.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/navigator.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

#include <QLabel>

namespace {

// The program's window at start, with the program's lock views.
class HomeLockOverlayTest : public AppLockFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        AppLockFixtureOn<DaoTest>::SetUp();
        Global::titleBarHeight = 34;
        context.neighbours = HomeNeighbours{};
        context.neighbours.lockView = HomeNeighbours::ofProgram().lockView;
        fakes.install();
    }
    void TearDown() override
    {
        app.reset();
        window.reset();
        platform::desktop::DesktopServices::install(nullptr);
        AppLockFixtureOn<DaoTest>::TearDown();
    }

    HomePage* open()
    {
        window = std::make_unique<MainWindow>();
        app = std::make_unique<MyApp>(window->navigator(), fakes.services, context, MyApp::Options{});
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return qobject_cast<HomePage*>(window->navigator()->current()->page);
    }
    template <class View>
    View* lockView(HomePage* home) const
    {
        return home->lockOverlay() ? home->lockOverlay()->findChild<View*>() : nullptr;
    }
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("/tmp/pennova_app_lock_%1.png").arg(name)));
    }

    AppContext context;
    fakes::FakeDesktop fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MyApp> app;
};

TEST_F(HomeLockOverlayTest, AStoredGestureLocksAtStartUntilItIsDrawn)
{
    ASSERT_TRUE(AppLockCode::set("01258").ok());
    HomePage* home = open();
    ASSERT_NE(home, nullptr);
    auto* view = lockView<GestureDialogView>(home);
    ASSERT_NE(view, nullptr) << "the gesture kind is the default";
    EXPECT_EQ(view->titleLabel()->text(), "验证手势密码");
    EXPECT_EQ(view->pad()->size(), QSize(320, 320));
    save("start_gesture");

    drawGesture(view->pad(), {0, 1, 2, 5});
    EXPECT_EQ(view->messageLabel()->text(), "手势验证错误");
    EXPECT_TRUE(view->pad()->isError());
    save("start_gesture_wrong");
    EXPECT_TRUE(home->controller()->isLocked());
    drawGesture(view->pad(), {0, 1, 2, 5, 8});
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));
    EXPECT_FALSE(home->controller()->isLocked());
}

TEST_F(HomeLockOverlayTest, AStoredPinLocksAtStartAndLockNowBringsItBack)
{
    ASSERT_TRUE(AppLockCode::set("135790").ok());
    ASSERT_TRUE(RvSpUtil::setInt(HomeController::kAppLockType, 1).ok());
    HomePage* home = open();
    auto* view = lockView<NumberDialogView>(home);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), "验证数字密码");
    typePin(view->pad(), "135790");
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));

    home->controller()->doLock();
    ASSERT_TRUE(waitUntil([&] { return lockView<NumberDialogView>(home) != nullptr; }, 3000));
    view = lockView<NumberDialogView>(home);
    typePin(view->pad(), "975310");
    EXPECT_EQ(view->messageLabel()->text(), "密码错误");
    typePin(view->pad(), "13");
    save("lock_now_pin");
    typePin(view->pad(), "5790");
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));
    EXPECT_FALSE(home->controller()->isLocked());
}

} // namespace
