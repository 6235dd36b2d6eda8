/*
 * Checks the layer that a window lays over its pages: modal routes, a loading overlay and toasts.
 * The tests use the fixture's 1280 x 800 host, its page button and its overlay; they push a route
 * or show the loading overlay, send clicks, keys or drags, and read the top route, the geometry or
 * the page's click count. Closing changes the overlay's state at once, while completion callbacks
 * and the removal of the loading widget come on a later turn of the event loop and are waited for.
 */
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include "lumenkit/config/rv_loading_hook.h"
#include "lumenkit/widgets/overlay/rv_keyboard_hold.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "platform/state/controller.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>

namespace {

QWidget* card(int w, int h)
{
    auto* widget = new QWidget;
    widget->setFixedSize(w, h);
    return widget;
}

} // namespace

using OverlayHostTest = OverlayFixture;

TEST_F(OverlayHostTest, GlobalHostIsTheOneOfTheRootNavigatorsWindow)
{
    EXPECT_EQ(RvOverlayHost::global(), overlay);
    EXPECT_EQ(RvOverlayHost::of(page), overlay);
    QWidget stray;
    EXPECT_EQ(RvOverlayHost::of(&stray), nullptr);
}

TEST_F(OverlayHostTest, StacksRoutesBelowLoadingBelowToasts)
{
    // The three are added in the reverse of their stacking order, so the order found below comes
    // from their kind and not from the time of insertion.
    auto* toast = new QLabel(QStringLiteral("toast"));
    overlay->insertToast(toast);
    overlay->showLoading(QStringLiteral("加载中..."));
    auto* route = new RvModalRoute(card(300, 200));
    overlay->push(route);

    // Children paint in order: the last one is on top.
    const auto order = host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const auto at = [&](QWidget* w) { return order.indexOf(w); };
    EXPECT_LT(at(navigator), at(route));
    EXPECT_LT(at(route), at(overlay->loading()));
    EXPECT_LT(at(overlay->loading()), at(toast));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(OverlayHostTest, RouteFollowsTheWindowAndCentresItsCard)
{
    auto* route = new RvModalRoute(card(500, 300));
    overlay->push(route);
    EXPECT_EQ(route->geometry(), host->rect());
    // (1280 - 500) / 2 = 390 and (800 - 300) / 2 = 250; after the resize to 1000 x 700 the same
    // sums give 250 and 200.
    EXPECT_EQ(route->content()->geometry(), QRect(390, 250, 500, 300));
    host->resize(1000, 700);
    EXPECT_EQ(route->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(route->content()->geometry(), QRect(250, 200, 500, 300));
}

TEST_F(OverlayHostTest, BarrierClickClosesOnlyWhenAllowedAndCompletesOnALaterTurn)
{
    for (bool dismissible : {false, true}) {
        auto* route = new RvModalRoute(card(300, 200));
        route->setBarrierDismissible(dismissible);
        int completed = 0;
        route->setOnComplete([&] { ++completed; });
        overlay->push(route);
        clickAt(QPoint(390, 300) - QPoint(300, 0)); // left of the card
        EXPECT_EQ(overlay->topRoute() == nullptr, dismissible);
        EXPECT_EQ(completed, 0); // never within the click
        clickAt(QPoint(640, 400)); // on the card: never closes
        if (dismissible) {
            // The wait also keeps completed in scope until the callback, which holds a reference
            // to it, has run.
            ASSERT_TRUE(waitUntil([&] { return completed == 1; })) << "completed == 1";
        } else {
            EXPECT_EQ(overlay->topRoute(), route);
            route->close();
            route->close();
            ASSERT_TRUE(waitUntil([&] { return completed == 1; })) << "completed == 1";
        }
    }
}

TEST_F(OverlayHostTest, ClicksBelowAModalRouteNeverReachThePage)
{
    QSignalSpy pageClicks(page, &QPushButton::clicked);
    auto* route = new RvModalRoute(card(300, 200));
    route->setBarrierDismissible(false);
    overlay->push(route);
    // The route covers the whole window, so a click far from the card lands on the barrier. With
    // dismissal off it is swallowed and the route stays until close().
    clickAt(QPoint(20, 20));
    EXPECT_EQ(pageClicks.count(), 0);
    route->close();
    clickAt(QPoint(20, 20));
    EXPECT_EQ(pageClicks.count(), 1);
}

// A route that holds the keyboard as its barrier holds the mouse: Tab goes round its own fields,
// Space and shortcuts never reach the page, and a dialog opened over it keeps its keyboard.
TEST_F(OverlayHostTest, ARouteThatHoldsTheKeyboardKeepsItFromThePageBeneath)
{
    QSignalSpy pageClicks(page, &QPushButton::clicked);
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), page);
    QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    // Keys go to the active window only.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // The page gets the focus first, so that the route has to take it away rather than find it
    // free.
    page->setFocus();

    auto* content = card(300, 200);
    auto* first = new QLineEdit(content);
    auto* second = new QLineEdit(content);
    second->move(0, 40);
    auto* route = new RvModalRoute(content);
    route->setBarrierDismissible(false);
    new RvKeyboardHold(route);
    overlay->push(route);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && route->isAncestorOf(QApplication::focusWidget()); }));

    // Six Tabs over two fields go round several times. The set keeps distinct widgets, so one stop
    // outside the route would add a third member. Space follows each Tab because it would press a
    // button that had the focus.
    QSet<QWidget*> focused;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(focused, (QSet<QWidget*>{first, second})) << "Tab goes round the route's own fields";
    page->setFocus(); // a page beneath asking for the focus on its own
    QCoreApplication::processEvents();
    EXPECT_TRUE(route->isAncestorOf(QApplication::focusWidget()));
    // This key is sent straight to the page, whatever has the focus, so keeping the focus inside
    // the route is not enough to pass.
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_EQ(pageClicks.count(), 0);
    EXPECT_EQ(shortcuts, 0);

    struct Case {
        const char* what;
        const QWidget* widget;
        bool over;
    };
    // The later dialog is a route of its own, yet its widgets must count as lying over the first;
    // otherwise the hold would take the keyboard from a dialog opened on top.
    auto* above = new RvModalRoute(card(100, 100));
    overlay->push(above);
    const Case cases[] = {
        {"inside the route", second, true},
        {"the page beneath", page, false},
        {"a dialog opened over it", above->content(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RvKeyboardHold::liesOver(c.widget, route), c.over);
    }
    above->close();
    route->close();
    QCoreApplication::processEvents();
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_EQ(pageClicks.count(), 1) << "the page has its keyboard back";
}

TEST_F(OverlayHostTest, LoadingSwallowsClicksAndIsSingle)
{
    QSignalSpy pageClicks(page, &QPushButton::clicked);
    overlay->showLoading(QStringLiteral("one"));
    overlay->showLoading(QStringLiteral("two"));
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("two"));
    clickAt(QPoint(20, 20));
    EXPECT_EQ(pageClicks.count(), 0);
    overlay->closeLoading();
    EXPECT_EQ(overlay->loading(), nullptr);
    // loading() is null at once, but the widget leaves the host later. Counting the children also
    // shows that neither of the two showLoading() calls left an overlay behind.
    ASSERT_TRUE(waitUntil([&] { return host->findChildren<RvLoadingOverlay*>().size() == 0; })) << "host->findChildren<RvLoadingOverlay*>().size() == 0";
    overlay->closeLoading(); // nothing shown: nothing happens
    clickAt(QPoint(20, 20));
    EXPECT_EQ(pageClicks.count(), 1);
}

TEST_F(OverlayHostTest, ProgressUpdatesOneOverlayThatStillSwallowsClicks)
{
    QSignalSpy pageClicks(page, &QPushButton::clicked);
    overlay->showProgress(0.25, QStringLiteral("下载中"));
    RvLoadingOverlay* shown = overlay->loading();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->progress(), std::optional<double>(0.25));
    // 1.5 is cut to the upper end, 1.0, and the overlay stays the same object, so the pointer
    // taken at the first step can still be used for the checks that follow.
    overlay->showProgress(1.5, QStringLiteral("快好了"));
    EXPECT_EQ(overlay->loading(), shown) << "a progress step updates the overlay on screen";
    EXPECT_EQ(shown->message(), QStringLiteral("快好了"));
    EXPECT_EQ(shown->progress(), std::optional<double>(1.0));
    clickAt(QPoint(20, 20));
    EXPECT_EQ(pageClicks.count(), 0);
    saveScreenshot(host.get(), QStringLiteral("loading_progress"));

    // The plain form replaces it with the turning indicator again.
    overlay->showLoading(QStringLiteral("加载中..."));
    EXPECT_FALSE(overlay->loading()->progress().has_value());
    overlay->closeLoading();
    EXPECT_EQ(overlay->loading(), nullptr);
}

TEST_F(OverlayHostTest, ClosingPageHookHidesTheLoadingOverlay)
{
    overlay->showLoading(QStringLiteral("x"));
    RvLoadingHook::dismiss();
    EXPECT_EQ(overlay->loading(), nullptr);
}

TEST_F(OverlayHostTest, SheetStandsAtTheBottomWithinItsMaximumWidth)
{
    auto* content = new QWidget;
    content->setFixedHeight(200);
    auto* route = new RvModalRoute(content, RvModalRoute::Placement::Bottom);
    route->setMaxContentWidth(450);
    overlay->push(route);
    // The width is 450 of 1280, which leaves 415 on either side; the top is 800 - 200 = 600.
    EXPECT_EQ(content->geometry(), QRect(415, 600, 450, 200));
}

TEST_F(OverlayHostTest, DraggingASheetDownClosesIt)
{
    auto* content = new QWidget;
    content->setFixedHeight(200);
    auto* route = new RvModalRoute(content, RvModalRoute::Placement::Bottom);
    overlay->push(route);
    int completed = 0;
    route->setOnComplete([&] { ++completed; });
    // A short drag springs back.
    QTest::mousePress(route, Qt::LeftButton, {}, QPoint(640, 650));
    // The move has NoButton as its cause and LeftButton as held, which is how Qt reports a drag.
    // 40 px of travel take the sheet from 600 to 640, and the release sends it back.
    QMouseEvent shortMove(QEvent::MouseMove, QPointF(640, 690), route->mapToGlobal(QPointF(640, 690)), Qt::NoButton,
                          Qt::LeftButton, {});
    QApplication::sendEvent(route, &shortMove);
    EXPECT_EQ(content->y(), 640);
    QTest::mouseRelease(route, Qt::LeftButton, {}, QPoint(640, 690));
    EXPECT_EQ(content->y(), 600);
    EXPECT_FALSE(route->isClosed());

    QTest::mousePress(route, Qt::LeftButton, {}, QPoint(640, 610));
    // Here the pointer travels from 610 to 760. These 150 px on a sheet 200 high are enough for
    // the release to close it, where 40 were not.
    QMouseEvent longMove(QEvent::MouseMove, QPointF(640, 760), route->mapToGlobal(QPointF(640, 760)), Qt::NoButton,
                         Qt::LeftButton, {});
    QApplication::sendEvent(route, &longMove);
    QTest::mouseRelease(route, Qt::LeftButton, {}, QPoint(640, 760));
    EXPECT_EQ(overlay->topRoute(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return completed == 1; })) << "completed == 1";
}

// A dialog opened for a page goes with the page: when its owner is deleted or, a screen's
// controller, closed; an owner closed before the dialog opened closes it at once.
TEST_F(OverlayHostTest, ARouteClosesWithItsOwner)
{
    using platform::state::Controller;
    // How the owner ends in the loop: deleted, disposed but still allocated, or left alone because
    // it was disposed earlier.
    enum class End { Delete, Dispose, Nothing };
    struct Row {
        const char* what;
        bool controller;
        bool closedBefore;
        End end;
    };
    const Row rows[] = {
        {"a plain owner deleted", false, false, End::Delete},
        {"a controller closed", true, false, End::Dispose},
        {"a controller deleted", true, false, End::Delete},
        {"a controller already closed", true, true, End::Nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The casts to Controller hold because the rows that dispose, before or after the push,
        // have controller set. A new row must keep to that.
        QObject* owner = row.controller ? new Controller : new QObject;
        if (row.closedBefore)
            static_cast<Controller*>(owner)->dispose();
        auto* route = new RvModalRoute(card(300, 200));
        // The spy is set up before closeWith(), which may close the route on the spot; the count
        // of 1 covers that case too.
        QSignalSpy closed(route, &RvModalRoute::closed);
        overlay->push(route);
        route->closeWith(owner);
        EXPECT_EQ(route->isClosed(), row.closedBefore);
        if (row.end == End::Dispose)
            static_cast<Controller*>(owner)->dispose();
        if (row.end == End::Delete)
            delete owner;
        EXPECT_EQ(closed.size(), 1);
        EXPECT_EQ(overlay->topRoute(), nullptr);
        // The owner has no parent to free it, so the rows that did not end with its deletion
        // delete it here.
        if (row.end != End::Delete)
            delete owner;
    }

    auto* kept = new RvModalRoute(card(300, 200));
    overlay->push(kept);
    kept->closeWith(nullptr);
    EXPECT_FALSE(kept->isClosed()) << "no owner: the route stays until closed";
    kept->close();
}
