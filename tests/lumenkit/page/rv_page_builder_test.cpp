/*
 * Checks the life of a page builder and its controller: who starts it, who shares it, when the
 * view is rebuilt and who closes it. A builder made with true registers its controller by type, or
 * takes the one already registered and drops the one offered; made with false it keeps its own
 * outside the registry. A controller's update() schedules a rebuild for a later turn of the event
 * loop. Closing a controller also hides the loading overlay and cancels its requests.
 */
#include "lumenkit/config/rv_loading_hook.h"
#include "lumenkit/network/cancel_token_group.h"
#include "lumenkit/network/http.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared by all controllers in these tests, so it shows the order and number of starts and closes
// but not which controller they came from.
QStringList g_log;

class BookPageController : public RvPageController {
public:
    int value = 0;

protected:
    void onInit() override { g_log << "init"; }
    void onClose() override
    {
        g_log << "close";
        // The override replaces the base handler, so the call is passed on to keep the base
        // class's own closing work.
        RvPageController::onClose();
    }
};

class OtherPageController : public RvPageController {};

void drain()
{
    // processEvents does not deliver deferred deletions when called outside a running event loop,
    // so they are sent explicitly, and afterwards, to include objects released while handling the
    // first events.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override
    {
        // Registry and hook outlive a test. A controller left registered would be picked up by the
        // next builder of that type, and the dismiss callback refers to a local of the test that
        // set it. Draining last lets pending deletions happen before the next test clears the log.
        platform::state::Registry::instance().clear();
        RvLoadingHook::setDismiss({});
        drain();
    }
    // The label's text is fixed when it is built, so it tells whether a view was rebuilt after
    // value changed.
    static RvPageBuilder<BookPageController>::Builder labelBuilder()
    {
        return [](BookPageController& c) {
            auto* label = new QLabel(QString::number(c.value));
            return label;
        };
    }
    // Rebuilds right here, so a test sees the page before any event is processed.
    struct OpenPageBuilder : RvPageBuilder<BookPageController> {
        using RvPageBuilder::RvPageBuilder;
        using RvPageBuilderBase::rebuild;
    };
    // The cast relies on every builder function in these tests returning a QLabel.
    static QString shown(RvPageBuilderBase& b) { return static_cast<QLabel*>(b.view())->text(); }
};

} // namespace

TEST_F(PageBuilderTest, GlobalPageRegistersItsControllerAndDeletesItWhenDisposed)
{
    auto* controller = new BookPageController;
    auto* page = new RvPageBuilder<BookPageController>(controller, true, labelBuilder());
    // The controller is started in the builder's constructor, before any view is asked for.
    EXPECT_EQ(g_log, QStringList{"init"});
    EXPECT_EQ(platform::state::Registry::instance().findOrNull<BookPageController>(), controller);
    // Neither ensureBuilt nor show was called before, so view() itself has to give a built page.
    EXPECT_EQ(shown(*page), "0");
    delete page;
    EXPECT_EQ(g_log, (QStringList{"init", "close"}));
    EXPECT_FALSE(platform::state::Registry::instance().isRegistered<BookPageController>());
}

// A page that keeps its builder and reads its controller through it, as the program's pages do.
class PageReadingItsController : public QWidget {
public:
    PageReadingItsController()
    {
        // The function reads the controller through _builder, which is assigned only once this
        // constructor call has returned. A build inside the constructor would go through a null
        // pointer. Passing this as the parent makes the page own the builder.
        _builder = new RvPageBuilder<BookPageController>(new BookPageController, true, [this](BookPageController&) {
            return new QLabel(QString::number(controller()->value));
        }, this);
    }
    BookPageController* controller() const { return _builder->controller(); }
    RvPageBuilder<BookPageController>* builder() const { return _builder; }

private:
    RvPageBuilder<BookPageController>* _builder = nullptr;
};

TEST_F(PageBuilderTest, APageReadingItsOwnControllerInItsFirstBuildFindsItBecauseTheBuilderDoesNotBuildInItsConstructor)
{
    {
        PageReadingItsController page;
        EXPECT_EQ(page.builder()->buildCount(), 0) << "nothing built while the page was being made";
        page.builder()->ensureBuilt();
        EXPECT_EQ(shown(*page.builder()), "0");
        page.builder()->ensureBuilt();
        EXPECT_EQ(page.builder()->buildCount(), 1) << "the first build runs once";
    }
    // Lets what the first page left behind go before a second controller of the same type is
    // registered.
    drain();
    {
        PageReadingItsController page;
        page.show();
        // No events were processed since show(), so the build must happen as part of showing and
        // not on a later turn.
        EXPECT_EQ(page.builder()->buildCount(), 1) << "built before it was first shown";
        EXPECT_EQ(shown(*page.builder()), "0");
    }
}

TEST_F(PageBuilderTest, UpdatesCoalesceIntoOneRebuildOnTheNextTurn)
{
    auto* controller = new BookPageController;
    RvPageBuilder<BookPageController> page(controller, true, labelBuilder());
    page.ensureBuilt();
    const int before = page.buildCount();
    controller->value = 5;
    // Two updates before the loop turns must cost one rebuild: the count rises by exactly 1, and
    // the label then shows the latest value, 5.
    controller->update();
    controller->update();
    EXPECT_EQ(shown(page), "0") << "rebuilt on the next turn, not inside update()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.rebuildPending(); }, 2000));
    EXPECT_EQ(page.buildCount(), before + 1);
    EXPECT_EQ(shown(page), "5");
}

TEST_F(PageBuilderTest, ARebuiltViewIsShownAtOnceAndTheOldOneHidden)
{
    auto* controller = new BookPageController;
    OpenPageBuilder page(controller, true, labelBuilder());
    page.resize(200, 100);
    page.show();
    // isVisible() on a child is true only when its parents are shown too, so the window has to be
    // up before the views are compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The old view may be deleted at once or later; a QPointer becomes null on deletion, so the
    // last check accepts both.
    QPointer<QWidget> old = page.view();
    ASSERT_TRUE(old && old->isVisible());
    controller->value = 7;
    page.rebuild();
    ASSERT_NE(page.view(), old.data());
    EXPECT_TRUE(page.view()->isVisible()) << "no frame without a page between the two views";
    EXPECT_TRUE(!old || !old->isVisible()) << "the old view is not painted over the new one";
}

TEST_F(PageBuilderTest, AViewBuiltHiddenStaysHidden)
{
    auto* controller = new BookPageController;
    OpenPageBuilder page(controller, true, [](BookPageController&) {
        auto* label = new QLabel(QStringLiteral("hidden"));
        // An explicit hide() keeps Qt from showing the child along with its parent. The builder's
        // own showing of a new view must respect it as well.
        label->hide();
        return label;
    });
    page.resize(200, 100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.rebuild();
    // Gives a show that was merely postponed the chance to happen before the check.
    drain();
    EXPECT_FALSE(page.view()->isVisible());
}

TEST_F(PageBuilderTest, RebuiltPageKeepsItsControllerAndDropsTheOfferedOneUnstarted)
{
    auto* first = new BookPageController;
    RvPageBuilder<BookPageController> page(first, true, labelBuilder());
    QPointer<BookPageController> second = new BookPageController;
    // Only the new function is taken over; the running controller stays, so its state survives the
    // page being configured again. The view does not have to change until the next update.
    page.reconfigure(second, true, [](BookPageController& c) { return new QLabel("v2:" + QString::number(c.value)); });
    EXPECT_EQ(page.controller(), first);
    EXPECT_FALSE(second->isStarted());
    first->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(page) == "v2:0"; }, 2000)) << "the new builder is used";
    drain();
    EXPECT_TRUE(second.isNull()) << "the dropped controller is freed";
    // A single "init" and no "close": the dropped controller was neither started nor closed before
    // it was freed.
    EXPECT_EQ(g_log, QStringList{"init"});
}

TEST_F(PageBuilderTest, TwoBuildersShareTheRegisteredInstanceAndTheFirstDisposedDeletesIt)
{
    auto* shared = new BookPageController;
    auto* a = new RvPageBuilder<BookPageController>(shared, true, labelBuilder());
    auto* offered = new BookPageController;
    auto* b = new RvPageBuilder<BookPageController>(offered, true, labelBuilder());
    // A controller of this type is already registered, so the second builder uses that one and the
    // offered one is not started.
    EXPECT_EQ(b->controller(), shared);
    EXPECT_EQ(g_log, QStringList{"init"});
    delete a;
    EXPECT_EQ(g_log, (QStringList{"init", "close"}));
    drain();
    // Without shareRegistration the first builder to go closes the controller for both. The
    // remaining one must then answer null and not keep a pointer to a deleted object.
    EXPECT_EQ(b->controller(), nullptr);
    delete b;  // nothing registered, nothing attached: no second close
    EXPECT_EQ(g_log, (QStringList{"init", "close"}));
}

TEST_F(PageBuilderTest, SharingCopiesKeepTheRegisteredControllerUntilTheLastOneGoes)
{
    // Three copies of one page, as a route pushed with duplicates allowed; the upper ones close
    // first, in either order, and the copy left keeps showing and rebuilding.
    for (bool lowerFirst : {false, true}) {
        SCOPED_TRACE(lowerFirst);
        // SetUp runs once per test and not once per pass, so each pass clears the log itself.
        g_log.clear();
        auto* shared = new BookPageController;
        auto* lower = new OpenPageBuilder(shared, true, labelBuilder());
        lower->shareRegistration();
        lower->shareRegistration(); // a second call counts once
        auto* middle = new OpenPageBuilder(new BookPageController, true, labelBuilder());
        middle->shareRegistration();
        auto* upper = new OpenPageBuilder(new BookPageController, true, labelBuilder());
        upper->shareRegistration();
        EXPECT_EQ(middle->controller(), shared);
        EXPECT_EQ(upper->controller(), shared);

        delete upper;
        // After the swap "middle" names the copy that brought the controller, so the next delete
        // removes the original owner. The rest of the pass works on "lower", whichever copy that
        // now is.
        if (lowerFirst)
            std::swap(lower, middle);
        delete middle;
        drain();
        // Two of three sharing copies are gone and nothing was closed. This would fail if the
        // first copy took the controller with it, or if the double call above had been counted
        // wrongly low.
        EXPECT_EQ(g_log, QStringList{"init"});
        ASSERT_EQ(lower->controller(), shared);
        EXPECT_TRUE(platform::state::Registry::instance().isRegistered<BookPageController>());
        shared->value = 7;
        shared->update();
        // Rebuilt directly, so the label can be checked without waiting for the turn that update()
        // asked for.
        lower->rebuild();
        EXPECT_EQ(shown(*lower), QStringLiteral("7"));

        delete lower;
        EXPECT_EQ(g_log, (QStringList{"init", "close"}));
        EXPECT_FALSE(platform::state::Registry::instance().isRegistered<BookPageController>());
        drain();
    }
}

TEST_F(PageBuilderTest, LocalControllerIsStartedHereNeverRegisteredAndClosedOnce)
{
    auto* controller = new BookPageController;
    auto* page = new RvPageBuilder<BookPageController>(controller, false, labelBuilder());
    EXPECT_TRUE(controller->isStarted());
    EXPECT_FALSE(platform::state::Registry::instance().isRegistered<BookPageController>());
    QPointer<BookPageController> guard(controller);
    delete page;
    EXPECT_EQ(g_log, (QStringList{"init", "close"}));
    // Checked without draining: a local controller is deleted together with its page, not later.
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PageBuilderTest, APageWithItsOwnControllerDoesNotUnregisterAnotherPagesController)
{
    // The same screen in two places: one registered by type, one with a controller of its own;
    // either may close first.
    for (const bool localFirst : {true, false}) {
        SCOPED_TRACE(localFirst ? "the local page closes first" : "the registered page closes first");
        g_log.clear();
        auto* registered = new BookPageController;
        // Both controllers have the same type but only this one is in the registry. Closing the
        // local page must not remove the entry just because the type matches.
        auto* global = new RvPageBuilder<BookPageController>(registered, true, labelBuilder());
        auto* own = new BookPageController;
        auto* local = new RvPageBuilder<BookPageController>(own, false, labelBuilder());
        QPointer<BookPageController> registeredGuard(registered);
        QPointer<BookPageController> ownGuard(own);
        auto& registry = platform::state::Registry::instance();
        if (localFirst) {
            delete local;
            drain();
            EXPECT_TRUE(ownGuard.isNull());
            ASSERT_TRUE(registeredGuard);
            EXPECT_EQ(registry.findOrNull<BookPageController>(), registered);
            EXPECT_EQ(global->controller(), registered);
            delete global;
        } else {
            delete global;
            // Drained before the checks, so a deletion that was put off would also be seen, for
            // the right controller as well as the wrong one.
            drain();
            EXPECT_TRUE(registeredGuard.isNull());
            ASSERT_TRUE(ownGuard);
            EXPECT_FALSE(own->isClosed());
            EXPECT_EQ(local->controller(), own);
            delete local;
        }
        drain();
        EXPECT_EQ(g_log, (QStringList{"init", "init", "close", "close"}));
        EXPECT_FALSE(registry.isRegistered<BookPageController>());
    }
}

TEST_F(PageBuilderTest, UpdateWithoutBuildersDoesNothing)
{
    // Lives on the stack, with no builder and never started, so update() has nobody to tell and
    // must cope with an empty list.
    BookPageController c;
    c.update();
    EXPECT_EQ(c.listenerCount(), 0);
}

TEST_F(PageBuilderTest, TagIsTheClassNameSharedByInstancesAndNamesTheTokenGroup)
{
    BookPageController a, b;
    EXPECT_EQ(a.tag(), b.tag());
    // Compared by its ending, because the class sits in an unnamed namespace and the tag may carry
    // a qualifier before the name.
    EXPECT_TRUE(a.tag().endsWith("BookPageController")) << a.tag().toStdString();
    EXPECT_NE(a.tag(), OtherPageController().tag());
    // The tag is the same for all instances of a class, so their requests are filed in one group.
    EXPECT_EQ(CancelTokenEx::groupName(a.createCancelToken()), a.tag());
}

TEST_F(PageBuilderTest, CloseHidesTheOverlayAndCancelsTheControllersRequestGroup)
{
    int dismissed = 0;
    RvLoadingHook::setDismiss([&] { ++dismissed; });
    auto* controller = new BookPageController;
    auto token = controller->createCancelToken();
    auto unrelated = CancelTokenEx::get("SomeoneElse");
    Http http;
    // File the tokens the way the client does for requests in flight.
    platform::http::Request r;
    r.path = "http://127.0.0.1:9/never";
    r.cancelToken = token;
    QObject context;
    bool cancelled = false;
    // The test does not turn the event loop between this call and the deletion of the page, so the
    // cancel comes before a refused connection could be reported.
    http.request(r, &context, [&](const platform::http::Outcome& o) { cancelled = o.error.isCancel(); });
    auto* page = new RvPageBuilder<BookPageController>(controller, true, labelBuilder());
    // Deleting the page closes its controller, which calls the dismiss hook once and closes the
    // group named by its tag. The token's reason shows that the cancel came that way.
    delete page;
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(token->isCancelled());
    EXPECT_EQ(token->reason(), "close group:" + controller->tag());
    EXPECT_FALSE(unrelated->isCancelled());
    // The token is cancelled at once, but the outcome comes through the event loop. Waiting also
    // lets the callback run while the local it writes to still exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled; }, 5000));
}
