/*
 * Checks the page stack: pushing by name, popping with a result, replacing, unwinding and closing.
 * A route table maps names to functions that build a page, and the fixture's builders note what
 * the navigator reports as current while they run. Results travel back through the callback given
 * when a route was opened, and the tests pin when that happens relative to the page's deletion and
 * to the new top of the stack. Observers hear about the same moves through a separate path.
 */
#include "platform/state/navigator.h"
#include "platform/state/route_observer.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace platform::state;

namespace {

// Records what a page could see of its route while it was being built.
struct BuiltWith {
    QString name;
    QVariantMap arguments;
};

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builder asks the navigator for its current route, so it records whether the route is
        // in place before its page exists. The name is captured by value because the builder is
        // called long after the loop variable is gone.
        for (QString name : {"/Home", "/BookDetail", "/EditChapter"}) {
            table.add(name, [this, name] {
                const Route* r = navigator.current();
                built.push_back({r ? r->name : QString(), r ? r->arguments : QVariantMap()});
                return new QLabel(name);
            });
        }
        // A name that is in the table but has no builder, to be told apart from a name the table
        // lacks.
        table.add("/NoPageYet", nullptr);
        navigator.setRouteTable(&table);
        // Each test therefore starts at depth 1, with one entry already in the list of built
        // pages.
        navigator.pushNamed("/Home");
    }

    // Declared before the navigator, which is given its address, so it is destroyed after the
    // navigator.
    RouteTable table;
    Navigator navigator;
    std::vector<BuiltWith> built;
};

// Push is recorded too, so the expected lists also show that subscribing to a route already on the
// stack reports no push.
struct Aware : RouteAware {
    QStringList events;
    void didPush() override { events << "push"; }
    void didPop() override { events << "pop"; }
    void didPushNext() override { events << "pushNext"; }
    void didPopNext() override { events << "popNext"; }
};

} // namespace

TEST_F(NavigatorTest, PageSeesItsArgumentsWhileBuilt)
{
    ASSERT_TRUE(navigator.pushNamed("/BookDetail", {{"bookId", qint64(42)}, {"isGang", true}}));
    // The first entry is the home page from SetUp, the second the page just pushed; the index
    // below depends on it.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].name, "/BookDetail");
    EXPECT_EQ(built[1].arguments.value("bookId").toLongLong(), 42);
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(navigator.currentWidget(), navigator.current()->page);
}

TEST_F(NavigatorTest, ResultReachesCallbackAfterPageIsGone)
{
    QVariant received;
    // Starts as true so that a callback that never ran fails the check below.
    bool pageAliveAtCallback = true;
    QPointer<QWidget> page;
    navigator.pushNamed("/EditChapter", {}, [&](const QVariant& result) {
        received = result;
        pageAliveAtCallback = !page.isNull();
    });
    // The page can be fetched only after the push has returned. The callback holds the pointer by
    // reference and so sees it as it stands at the pop; QPointer turns null when the widget is
    // deleted.
    page = navigator.current()->page;
    EXPECT_TRUE(navigator.pop(QVariant(true)));
    EXPECT_EQ(received, QVariant(true));
    EXPECT_FALSE(pageAliveAtCallback);
    EXPECT_EQ(navigator.current()->name, "/Home");
}

TEST_F(NavigatorTest, RefusesUnknownOrPagelessRoutesAndPoppingTheLastOne)
{
    EXPECT_FALSE(navigator.pushNamed("/Nowhere"));
    EXPECT_FALSE(navigator.pushNamed("/NoPageYet"));
    EXPECT_FALSE(navigator.canPop());
    EXPECT_FALSE(navigator.pop());
    // Refused pushes and the refused pop leave the stack as it was.
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(NavigatorTest, ReplaceAndPopUntilAndOffAll)
{
    navigator.pushNamed("/BookDetail");
    EXPECT_TRUE(navigator.replaceNamed("/EditChapter", {{"chapterId", 7}}));
    // The new route takes the place of the top one, so the depth stays 2.
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(navigator.current()->name, "/EditChapter");
    navigator.pushNamed("/BookDetail");
    // Three routes are stacked here: home, the edit page and the detail page. Two of them go.
    EXPECT_TRUE(navigator.popUntil("/Home"));
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_FALSE(navigator.popUntil("/Missing"));
    navigator.pushNamed("/BookDetail");
    // Clears both routes and puts the new one in their place, so a depth of 1 is left even though
    // home was the bottom route.
    EXPECT_TRUE(navigator.offAllNamed("/EditChapter"));
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.current()->name, "/EditChapter");
}

// A page that opened a route and waits for its result once heard nothing when that route was
// replaced (the login choice replaced by the QR page left its opener waiting for good).
TEST_F(NavigatorTest, AReplacedRoutesCallbackRunsWithoutAResultOnceTheNewRouteStands)
{
    int calls = 0;
    // Starts with a valid value, so an invalid one afterwards proves that the callback wrote it.
    QVariant received(QStringLiteral("untouched"));
    QString topAtCallback;
    QPointer<QWidget> replacedPage;
    navigator.pushNamed("/BookDetail", {}, [&](const QVariant& result) {
        ++calls;
        received = result;
        topAtCallback = navigator.current()->name;
    });
    replacedPage = navigator.current()->page;
    bool newRouteReturned = false;
    ASSERT_TRUE(navigator.replaceNamed("/EditChapter", {}, [&](const QVariant&) { newRouteReturned = true; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received.isValid()) << "a replaced route has no result to give";
    EXPECT_EQ(topAtCallback, "/EditChapter") << "the opener hears back with the new route in place";
    EXPECT_TRUE(replacedPage.isNull());
    // Replacing ends the old route only; the callback handed over with the new route waits for
    // that route's own pop.
    EXPECT_FALSE(newRouteReturned);

    EXPECT_TRUE(navigator.pop(QVariant(5)));
    EXPECT_EQ(calls, 1) << "the replaced route's callback runs once";
    EXPECT_TRUE(newRouteReturned);

    // Only home is left at this point, so a replacement that removed the old route before looking
    // up the name would empty the stack.
    EXPECT_FALSE(navigator.replaceNamed("/Nowhere"));
    EXPECT_EQ(navigator.current()->name, "/Home") << "an unknown name replaces nothing";
}

// The program once left its pages to the window's destructor, after the objects their
// controllers use had ended (the sanitizer run reported the use); it now closes them first.
TEST_F(NavigatorTest, CloseAllDeletesEveryPageNewestFirstAndCallsNoCallback)
{
    bool called = false;
    navigator.pushNamed("/BookDetail", {}, [&](const QVariant&) { called = true; });
    navigator.pushNamed("/EditChapter");
    std::vector<QPointer<QWidget>> pages;
    QStringList deleted;
    for (int i = 0; i < navigator.depth(); ++i) {
        QWidget* page = navigator.routeAt(i)->page;
        pages.emplace_back(page);
        // The name is copied into the handler so that it does not depend on the route still
        // existing when its page dies. The handlers write to a local list, which is sound because
        // closeAll() deletes the pages within this test.
        QObject::connect(page, &QObject::destroyed, [&deleted, name = navigator.routeAt(i)->name] { deleted << name; });
    }
    navigator.closeAll();
    EXPECT_EQ(navigator.depth(), 0);
    EXPECT_EQ(deleted, QStringList({"/EditChapter", "/BookDetail", "/Home"}));
    for (const auto& page : pages)
        EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(called) << "the program is ending: no result is delivered";
}

TEST_F(NavigatorTest, RouteAwareLearnsPushNextAndPopNext)
{
    RouteAwareObserver observer;
    navigator.addObserver(&observer);
    Aware home;
    // The subscription belongs to the route that is on top at this moment, not to the navigator as
    // a whole.
    observer.subscribe(&home, *navigator.current());

    navigator.pushNamed("/BookDetail");
    Aware detail;
    observer.subscribe(&detail, *navigator.current());
    navigator.pushNamed("/EditChapter");
    navigator.pop();
    // Pushing detail told home pushNext, and pushing edit told detail the same. The first pop
    // gives detail popNext; this one gives detail pop and home popNext.
    navigator.pop();

    EXPECT_EQ(home.events, (QStringList{"pushNext", "popNext"}));
    EXPECT_EQ(detail.events, (QStringList{"pushNext", "popNext", "pop"}));
    EXPECT_FALSE(observer.isSubscribed(&detail));   // a popped route forgets its subscribers

    observer.unsubscribe(&home);
    navigator.pushNamed("/BookDetail");
    EXPECT_EQ(home.events.size(), 2);
    // The navigator is a fixture member and outlives the local observer, so the observer must be
    // taken off before this scope ends.
    navigator.removeObserver(&observer);
}
