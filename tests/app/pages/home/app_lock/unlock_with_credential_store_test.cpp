// Unlocking at start with a WebDAV account saved: the sixth digit runs the home page's ready steps,
// which need the WebDAV password from the credential store. Whatever that store does (answers,
// refuses, cannot be reached, has no secret service, never answers), the key press that unlocks
// ends before anything else runs, the lock overlay goes later, and the ready steps go on from the
// store's answer. Under the sanitizer build a use of the deleted PIN field shows here.
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_page.h"
#include "app/utils/account_util.h"
#include "app_lock_fixture.h"
#include "lock_input.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/navigator.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"
#include "../../../utils/memory_credential_store.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

class UnlockWithCredentialStoreTest : public AppLockFixtureOn<DaoTest> {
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

    MemoryCredentialStore credentials;
    CredentialStore::Override useCredentials{credentials};
    AppContext context;
    fakes::FakeDesktop fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MyApp> app;
};

TEST_F(UnlockWithCredentialStoreTest, AUnlockNeverRunsTheCredentialStoreInsideItsKeyPress)
{
    using B = MemoryCredentialStore::Behaviour;
    const struct {
        const char* name;
        B behaviour;
        bool passwordKept;
    } rows[] = {
        {"nominal: the store answers with the password", B::Answers, true},
        {"nominal: the store answers, no password kept", B::Answers, false},
        {"robustness: no credential store can be reached", B::Unreachable, false},
        {"robustness: a session bus without a secret service", B::NoSecretService, false},
        {"robustness: the store refuses access", B::Refuses, false},
        {"robustness: the store never answers", B::NeverAnswers, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        credentials.reset();
        credentials.behaviour = row.behaviour;
        // Far longer than the unlock may take: a store that never answers must not hold it.
        credentials.setAnswerTimeoutMs(60000);
        if (row.passwordKept)
            credentials.secrets.insert(AccountUtils::kWebdavPwd, u"p"_s);
        ASSERT_TRUE(AppLockCode::set("123456").ok());
        ASSERT_TRUE(RvSpUtil::setInt(HomeController::kAppLockType, 1).ok());
        ASSERT_TRUE(AccountUtils::setDavWebdavUrl(u"http://127.0.0.1:9/"_s).ok());
        ASSERT_TRUE(AccountUtils::setWebdavUsername(u"a"_s).ok());
        // As the program's start does, before the window.
        AccountUtils::loadSecretsAtStartup();

        HomePage* home = open();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->lockOverlay());
        auto* view = home->lockOverlay()->findChild<NumberDialogView*>();
        ASSERT_NE(view, nullptr);
        QPointer<QWidget> overlay(home->lockOverlay());
        QPointer<QLineEdit> field(view->pad()->field());

        typePin(view->pad(), u"12345"_s);
        QTest::keyClick(field.data(), Qt::Key_6);
        // The key press that unlocked has returned: only now may its field go.
        EXPECT_TRUE(field) << "the PIN field was deleted under its own key press";
        EXPECT_TRUE(overlay);

        ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr && !overlay; }, 5000))
            << "the unlock completes whatever the store does";
        EXPECT_FALSE(home->controller()->isLocked());
        EXPECT_TRUE(waitUntil([&] { return credentials.asked.contains(u"read"_s); }))
            << "the ready steps asked for the password";

        app.reset();
        window.reset();
    }
}

} // namespace
