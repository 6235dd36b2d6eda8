/*
 * Checks how a back step passes from a navigator nested in a list page to the root navigator, and
 * how route-aware objects hear that the page above them was popped. Back from the detail page
 * closes it and hands its result to the callback; once the nested navigator has nothing left to
 * close, the same call pops the route of the list page itself. Observers work only on a navigator
 * they were added to.
 */
#include "app/router/inner_navigator.h"
#include "app/router/page_route_observer.h"

#include "platform/state/navigator.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class Aware : public platform::state::RouteAware {
public:
    void didPopNext() override { ++popNext; }
    int popNext = 0;
};

TEST(InnerNavigatorTest, BackClosesTheDetailFirstThenLeavesTheList)
{
    platform::state::Navigator root;
    // The root is a global pointer to a local object, so the test sets it back to null before it
    // ends.
    platform::state::Navigator::setRoot(&root);
    root.pushPage(new QLabel("home"), QStringLiteral("/Home"));
    InnerNavigatorController controller;
    auto* listPage = new QWidget;
    auto* list = new QLabel("list");
    auto* nested = new InnerNavigator(list, &controller, listPage);
    Q_UNUSED(nested);
    root.pushPage(listPage, QStringLiteral("/MindmapListPage"));
    // The list at the bottom of the nested navigator does not count as something to pop.
    EXPECT_FALSE(controller.canPop());

    auto* detail = new QLabel("detail");
    QVariant returned;
    controller.pushPage(detail, [&](const QVariant& result) { returned = result; });
    EXPECT_TRUE(controller.canPop());

    EXPECT_TRUE(platform::state::Navigator::back(detail, 5));
    EXPECT_EQ(returned, QVariant(5));
    // The depth is still 2, /Home and the list page, because the detail was held by the nested
    // navigator.
    EXPECT_EQ(root.depth(), 2) << "the list page stays";
    EXPECT_FALSE(controller.canPop());

    EXPECT_TRUE(platform::state::Navigator::back(list));
    EXPECT_EQ(root.depth(), 1) << "back again leaves the list page";
    platform::state::Navigator::setRoot(nullptr);
}

TEST(InnerNavigatorTest, PopWithoutTheNestedNavigatorReturnsFalse)
{
    InnerNavigatorController controller;
    EXPECT_FALSE(controller.pop());
    EXPECT_FALSE(controller.canPop());
}

TEST(PageRouteObserverTest, ARouteAwareObjectLearnsWhenThePageAboveIsPopped)
{
    platform::state::Navigator root;
    root.addObserver(&PageRouteObserver::instance().observer());
    auto* home = new QWidget;
    auto* inside = new QWidget(home);
    root.pushPage(home, QStringLiteral("/Home"));
    Aware aware;
    // The widget given here is a child of the page, so the route is found from a widget inside it.
    PageRouteObserver::instance().subscribe(&aware, inside, &root);
    root.pushPage(new QWidget, QStringLiteral("/About"));
    root.pop();
    EXPECT_EQ(aware.popNext, 1);

    // A widget on no route (a dialog's content) subscribes nothing.
    Aware dialog;
    QWidget floating;
    PageRouteObserver::instance().subscribe(&dialog, new QWidget(&floating), &root);
    EXPECT_FALSE(PageRouteObserver::instance().observer().isSubscribed(&dialog));

    // The observer is shared by the whole process while aware and root are locals, so both are
    // detached before they go out of scope.
    PageRouteObserver::instance().unsubscribe(&aware);
    EXPECT_FALSE(PageRouteObserver::instance().observer().isSubscribed(&aware));
    root.removeObserver(&PageRouteObserver::instance().observer());
}

} // namespace
