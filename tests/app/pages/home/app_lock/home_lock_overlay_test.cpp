/*
 * Runs the main window with its home page and lock views, and handles it as a person would, by
 * drawing, typing, tabbing and looking at a grabbed picture. A stored code puts an overlay on the
 * home page at start, while a long enough spell away puts a modal route on the window's overlay
 * host, above pushed pages too. Codes and the lock kind are stored before open(), since the
 * start-up lock is already expected when it returns. A lock goes away through the event loop after
 * the right code, so the tests wait for its removal instead of checking at once.
 */
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_page.h"
#include "app/utils/account_util.h"
#include "app/pages/my_book/my_book_page.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "app/utils/write_sp_util.h"
#include "app_lock_fixture.h"
#include "lock_input.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/navigator.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"
#include "../../../utils/memory_credential_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The program's window at start, with the program's lock views.
class HomeLockOverlayTest : public AppLockFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        AppLockFixtureOn<DaoTest>::SetUp();
        Global::titleBarHeight = 34;
        // The neighbours are reset to their defaults and only lockView is taken from the program,
        // so the lock under test is the real one and the rest of the home page's surroundings are
        // not.
        context.neighbours = HomeNeighbours{};
        context.neighbours.lockView = HomeNeighbours::ofProgram().lockView;
        fakes.install();
    }
    // The order is the reverse of open(): MyApp was built on the window's navigator and goes
    // first, then the window. The fake services are withdrawn once neither is left to call them,
    // and the base closes the preferences after that.
    void TearDown() override
    {
        app.reset();
        window.reset();
        platform::desktop::DesktopServices::install(nullptr);
        AppLockFixtureOn<DaoTest>::TearDown();
    }

    // Returns the page on top right after start, or null if that is not a HomePage. It uses EXPECT
    // because the ASSERT macros can't be used in a function that returns a value. When called
    // again in one test, app and window have to be reset first.
    HomePage* open()
    {
        window = std::make_unique<MainWindow>();
        app = std::make_unique<MyApp>(window->navigator(), fakes.services, context, MyApp::Options{});
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return qobject_cast<HomePage*>(window->navigator()->current()->page);
    }
    // Null when no overlay is up and also when the overlay holds the other kind's view, so a
    // non-null result proves both the lock and its kind.
    template <class View>
    View* lockView(HomePage* home) const
    {
        return home->lockOverlay() ? home->lockOverlay()->findChild<View*>() : nullptr;
    }
    // Handles pending events first, so the picture shows the latest state. The file is for a
    // person to look at; the tests here don't compare it with anything.
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("/tmp/pennova_app_lock_%1.png").arg(name)));
    }

    // RGB32 has no transparency, so each pixel reads as fully opaque and can be compared for
    // equality with a plain QColor.
    QImage picture() const
    {
        QCoreApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Whether the colour shows anywhere in the picture, looked for on a fine grid.
    static bool shows(const QImage& picture, const QColor& colour)
    {
        // Steps of 3 hit any solid block of 3 by 3 pixels. The match is exact, so a colour dimmed
        // or blended by something on top does not count as showing.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                if (picture.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    // The timed lock on the window's overlay host, when it is up.
    RvModalRoute* timedLock() const
    {
        // The route is known only by its object name; if the program names it otherwise, the lock
        // looks absent here.
        for (RvModalRoute* route : RvOverlayHost::global()->routes())
            if (route->objectName() == QStringLiteral("timedAppLock"))
                return route;
        return nullptr;
    }
    // A spell away from the window: longer than the timed lock allows.
    void awayAndBack()
    {
        // The clock has to move between the two signals, because the spell away is what the test
        // clock gains from blur to focus: one second more than kTimedLockAfterMs. Nothing really
        // waits.
        Q_EMIT fakes.window->blurred();
        nowMs += HomeController::kTimedLockAfterMs + 1000;
        Q_EMIT fakes.window->focused();
    }
    // What a user can do with the keyboard alone: Tab and Shift+Tab round the window with Space
    // and Enter on whatever takes the focus, and a shortcut of the page beneath.
    static void useTheKeyboard()
    {
        auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            // Looked up again for every key, as the key before may have moved the focus. Without a
            // focus widget the active window gets the key, and without either it is dropped.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (target)
                QTest::keyClick(target, k, mods);
        };
        // Every fifth round goes backwards, which makes 24 steps forward and 6 back. The focus
        // thus crosses the ends of the tab chain's neighbourhood both ways, and Space and Enter
        // are tried at each stop.
        for (int i = 0; i < 30; ++i) {
            key(i % 5 == 4 ? Qt::Key_Backtab : Qt::Key_Tab, i % 5 == 4 ? Qt::ShiftModifier : Qt::NoModifier);
            key(Qt::Key_Space);
            key(Qt::Key_Return);
        }
        key(Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // Whether the widget that has the keyboard lies in the lock.
    static bool keyboardIn(const QWidget* lock)
    {
        const QWidget* focus = QApplication::focusWidget();
        // isAncestorOf does not count the widget itself, hence the separate comparison. No focus
        // anywhere gives false, so a lock that merely lost the keyboard fails the check as well.
        return focus && (focus == lock || lock->isAncestorOf(focus));
    }

    AppContext context;
    fakes::FakeDesktop fakes;
    // Members are destroyed in reverse order, so app goes before the window, the fakes and the
    // context it was given, even if TearDown did not get to reset it.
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

    // The right drawing without its last dot. Four dots are enough to be compared, so the answer
    // is the wrong-code message and not the one for a drawing that is too short.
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
    // Type 1 selects the PIN pad; with nothing stored the gesture pad appears, as in the test
    // above.
    ASSERT_TRUE(RvSpUtil::setInt(HomeController::kAppLockType, 1).ok());
    HomePage* home = open();
    auto* view = lockView<NumberDialogView>(home);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), "验证数字密码");
    typePin(view->pad(), "135790");
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));

    home->controller()->doLock();
    ASSERT_TRUE(waitUntil([&] { return lockView<NumberDialogView>(home) != nullptr; }, 3000));
    // The first view went with its overlay, so the pointer has to be fetched again before it is
    // used.
    view = lockView<NumberDialogView>(home);
    typePin(view->pad(), "975310");
    EXPECT_EQ(view->messageLabel()->text(), "密码错误");
    // The wrong code has been cleared from the field, so these two digits start a new entry, and
    // the 5790 typed below completes 135790.
    typePin(view->pad(), "13");
    save("lock_now_pin");
    typePin(view->pad(), "5790");
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));
    EXPECT_FALSE(home->controller()->isLocked());
}

// Unlocking at start with a WebDAV account saved: the sixth digit runs the home page's ready steps,
// which need the WebDAV password from the credential store. Whatever that store does (answers,
// refuses, cannot be reached, has no secret service, never answers), the key press that unlocks
// ends before anything else runs, the lock overlay goes later, and the ready steps go on from the
// store's answer. Under the sanitizer build a use of the deleted PIN field shows here.
class UnlockWithCredentialStoreTest : public HomeLockOverlayTest {
protected:
    // Declared before the override that refers to it, so on destruction the override is lifted
    // while the store still exists.
    MemoryCredentialStore credentials;
    CredentialStore::Override useCredentials{credentials};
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
        // A QPointer turns null when its widget is deleted, so it can still be read after the
        // unlock, where a plain pointer would dangle.
        QPointer<QWidget> overlay(home->lockOverlay());
        QPointer<QLineEdit> field(view->pad()->field());

        typePin(view->pad(), u"12345"_s);
        // The last digit goes straight to the field, so the two checks below run directly after
        // the key press that completes the code, before the test handles further events.
        QTest::keyClick(field.data(), Qt::Key_6);
        // The key press that unlocked has returned: only now may its field go.
        EXPECT_TRUE(field) << "the PIN field was deleted under its own key press";
        EXPECT_TRUE(overlay);

        // Both conditions are needed: the home page may let go of its pointer before the overlay
        // widget itself is deleted.
        ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr && !overlay; }, 5000))
            << "the unlock completes whatever the store does";
        EXPECT_FALSE(home->controller()->isLocked());
        EXPECT_TRUE(waitUntil([&] { return credentials.asked.contains(u"read"_s); }))
            << "the ready steps asked for the password";

        // The next row's open() replaces window before app. Without this the old window would be
        // destroyed while the old MyApp still stood on its navigator.
        app.reset();
        window.reset();
    }
}

// A page pushed over the home page (the editor, say): one colour that no lock picture has, a
// button and a shortcut.
class PushedPage : public QWidget {
public:
    static inline const QColor kColour = QColor(255, 0, 255);
    PushedPage()
    {
        // A plain child widget does not paint its palette's background unless told to; without
        // this the colour would not be there to look for.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kColour);
        setPalette(p);
        button = new QPushButton(QStringLiteral("写作"), this);
        auto* column = new QVBoxLayout(this);
        column->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
        // The button and the shortcut share one counter, so a count of 0 shows that neither was
        // reached.
        QObject::connect(button, &QPushButton::clicked, [this] { ++used; });
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++used; });
    }
    QPushButton* button;
    int used = 0;
};

TEST_F(HomeLockOverlayTest, ATimedLockCoversEveryPageOfTheWindowAsTheUserSeesIt)
{
    ASSERT_TRUE(AppLockCode::set("135790").ok());
    ASSERT_TRUE(RvSpUtil::setInt(HomeController::kAppLockType, 1).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoAppLock(true).ok());
    HomePage* home = open();
    ASSERT_NE(lockView<NumberDialogView>(home), nullptr) << "the start-up lock";
    // The start-up lock is opened first, so that whatever lock appears later can only be the timed
    // one.
    typePin(lockView<NumberDialogView>(home)->pad(), "135790");
    ASSERT_TRUE(waitUntil([&] { return home->lockOverlay() == nullptr; }, 3000));

    auto* page = new PushedPage;
    window->navigator()->pushPage(page, QStringLiteral("/Pushed"));
    // Leaves the focus on a button beneath the coming lock, the worst case: if the lock did not
    // take the keyboard, the first Space could press it.
    page->button->setFocus();
    // The control for the check under the lock: the colour must be visible now, or its absence
    // later would prove nothing.
    ASSERT_TRUE(shows(picture(), PushedPage::kColour));

    awayAndBack();
    ASSERT_TRUE(waitUntil([&] { return timedLock() != nullptr; }, 3000)) << "the lock is over the pushed page";
    RvModalRoute* lock = timedLock();
    auto* view = lock->findChild<NumberDialogView*>();
    ASSERT_NE(view, nullptr) << "the stored kind's pad";
    EXPECT_TRUE(context.session.isAppLockShowing());
    EXPECT_FALSE(home->controller()->isLocked()) << "the start-up lock stays down";
    const QImage shot = picture();
    save("timed_over_pushed_page");
    EXPECT_FALSE(shows(shot, PushedPage::kColour)) << "nothing of the page shows clearly";
    // The lock's box is 400 by 550 and centred, so in a window of 1280 by 800 its corner is at
    // (440, 125). The pixel tested lies 20 in from the lower left corner, at (460, 654).
    const QRect box(QPoint((window->width() - 400) / 2, (window->height() - 550) / 2), QSize(400, 550));
    EXPECT_EQ(shot.pixelColor(box.left() + 20, box.bottom() - 20), QColor(Qt::white)) << "the box is on top";
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(box.contains(QRect(view->mapTo(window.get(), QPoint(0, 0)), view->size())));

    // Nothing beneath takes the keyboard (ALockHoldsTheKeyboard).
    useTheKeyboard();
    EXPECT_EQ(page->used, 0);
    EXPECT_TRUE(keyboardIn(lock));
    EXPECT_EQ(window->navigator()->current()->page, page);
    // Comparing the whole list shows both that the lock is still up and that no key opened another
    // dialog over or under it.
    EXPECT_EQ(RvOverlayHost::global()->routes(), QList<RvModalRoute*>{lock});

    typePin(view->pad(), "000000");
    EXPECT_EQ(view->messageLabel()->text(), "密码错误");
    typePin(view->pad(), "135790");
    ASSERT_TRUE(waitUntil([&] { return timedLock() == nullptr; }, 3000));
    EXPECT_FALSE(context.session.isAppLockShowing());
    EXPECT_EQ(home->controller()->state.blurTime, 0);
    EXPECT_TRUE(shows(picture(), PushedPage::kColour)) << "the page is back";
    EXPECT_EQ(page->used, 0);
}

TEST_F(HomeLockOverlayTest, NothingUnderTheStartUpLockTakesTheKeyboard)
{
    ASSERT_TRUE(AppLockCode::set("01258").ok());
    HomePage* home = open();
    ASSERT_NE(home->lockOverlay(), nullptr);
    int used = 0;
    // The lock's own buttons are left out, since the keys may well press those; each of the others
    // adds to the count.
    for (auto* button : home->findChildren<QAbstractButton*>())
        if (!home->lockOverlay()->isAncestorOf(button))
            QObject::connect(button, &QAbstractButton::clicked, [&used] { ++used; });
    auto* shelf = home->findChild<MyBookPage*>();
    // Makes sure there is something to protect: without the shelf and its add button, a count of 0
    // would say little.
    ASSERT_NE(shelf, nullptr) << "the shelf is the first module";
    ASSERT_NE(shelf->addButton(), nullptr);
    const int depth = window->navigator()->depth();

    useTheKeyboard();
    EXPECT_EQ(used, 0) << "no button beneath was pressed (the shelf's add button among them)";
    EXPECT_TRUE(keyboardIn(home->lockOverlay()));
    EXPECT_TRUE(RvOverlayHost::global()->routes().isEmpty()) << "no dialog opened";
    EXPECT_EQ(window->navigator()->depth(), depth) << "no page pushed";
    EXPECT_TRUE(home->controller()->isLocked());
}

} // namespace
