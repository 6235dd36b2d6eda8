/*
 * Exercises the shared event bus: a listener is registered under a context object, an event is
 * fired as a shared pointer, and nothing arrives until the Qt event loop runs. The tests therefore
 * subscribe, fire, drain and only then compare what was heard. The bus is global state that would
 * carry listeners from one test into the next, so the fixture destroys it after each test.
 */
#include "lumenkit/utils/event_bus.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct LocaleEvent : BusEvent {
    QString locale;
};
struct ThemeEvent : BusEvent {
    int theme = 0;
};
struct NightThemeEvent : ThemeEvent {};

// Several passes are made so that events posted while an earlier pass was being handled are also
// delivered before the caller compares results.
void drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class EventBusTest : public ::testing::Test {
protected:
    // The test body's locals are already gone here, and the listener lambdas hold references to
    // them. Destroying the bus first drops what is still queued, so the drain cannot run those
    // lambdas.
    void TearDown() override
    {
        EventFactory::destroy();
        drain();
    }
    // As a fixture member it outlives both the test body and TearDown, so in these tests it is the
    // destroyed bus, not a dying context, that ends its subscriptions.
    QObject context;
};

} // namespace

TEST_F(EventBusTest, DeliveryIsLaterInFiringOrderAndFilteredByType)
{
    auto* bus = EventBusUtils::global();
    QStringList log;
    bus->on<LocaleEvent>(&context, [&](LocaleEvent& e) { log << "locale:" + e.locale; });
    bus->on<ThemeEvent>(&context, [&](ThemeEvent& e) { log << "theme:" + QString::number(e.theme); });
    bus->onAll(&context, [&](BusEvent&) { log << "any"; });

    auto locale = std::make_shared<LocaleEvent>();
    locale->locale = "en";
    // Listeners are matched against the type of the fired object, so this one must reach the
    // listener registered for its base ThemeEvent.
    auto theme = std::make_shared<NightThemeEvent>();
    theme->theme = 2;
    ASSERT_TRUE(bus->fire(locale).ok());
    ASSERT_TRUE(bus->fire(theme).ok());
    EXPECT_TRUE(log.isEmpty()) << "never inside fire";
    drain();
    // A derived theme event reaches the theme listener; the locale listener never sees it.
    EXPECT_EQ(log, (QStringList{"locale:en", "any", "theme:2", "any"}));
}

TEST_F(EventBusTest, ReusedInstanceShowsThePayloadAtDeliveryTime)
{
    auto* bus = EventBusUtils::global();
    QStringList seen;
    bus->on<LocaleEvent>(&context, [&](LocaleEvent& e) { seen << e.locale; });
    auto shared = std::make_shared<LocaleEvent>();
    shared->locale = "zh";
    ASSERT_TRUE(bus->fire(shared).ok());
    // The queue holds the pointer, not a copy. Both deliveries happen after this write, so "zh" is
    // never seen; a sender that needs both values must fire two instances.
    shared->locale = "en";
    ASSERT_TRUE(bus->fire(shared).ok());
    drain();
    EXPECT_EQ(seen, (QStringList{"en", "en"}));
}

TEST_F(EventBusTest, LateSubscriberCancelledAndDestroyedContextsMissEvents)
{
    auto* bus = EventBusUtils::global();
    int early = 0, late = 0, cancelled = 0, gone = 0;
    bus->on<LocaleEvent>(&context, [&](LocaleEvent&) { ++early; });
    auto sub = bus->on<LocaleEvent>(&context, [&](LocaleEvent&) { ++cancelled; });
    auto* shortLived = new QObject;
    bus->on<LocaleEvent>(shortLived, [&](LocaleEvent&) { ++gone; });

    ASSERT_TRUE(bus->fire(std::make_shared<LocaleEvent>()).ok());
    // Added between fire and delivery: an event goes only to listeners that existed when it was
    // fired. Cancelling, or deleting the context, still takes effect on an event that is already
    // queued.
    bus->on<LocaleEvent>(&context, [&](LocaleEvent&) { ++late; });
    sub.cancel();
    delete shortLived;
    drain();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(gone, 0);
    EXPECT_FALSE(sub.isActive());
}

TEST_F(EventBusTest, DestroyGivesANewEmptyBusAndTheOldOneRefusesFires)
{
    auto* old = EventBusUtils::global();
    int heard = 0;
    old->on<LocaleEvent>(&context, [&](LocaleEvent&) { ++heard; });
    ASSERT_TRUE(old->fire(std::make_shared<LocaleEvent>()).ok());
    EventFactory::destroy();
    auto* fresh = EventBusUtils::global();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->listenerCount(), 0);
    // The old pointer stays usable after destroy(), and the caller learns that the bus is closed
    // from the failed status.
    EXPECT_FALSE(old->fire(std::make_shared<LocaleEvent>()).ok());
    drain();
    EXPECT_EQ(heard, 0) << "closing drops what was still queued";
}

// A closed bus was once dropped by every holder while references kept across destroy() still
// used it (the sanitizer run reported it as a leak); closed buses are kept for the process.
TEST_F(EventBusTest, ClosedBusesStayHeldForTheReferencesKeptAcrossDestroy)
{
    std::vector<EventBus*> closed;
    for (int i = 0; i < 3; ++i) {
        // Each pass gets a new bus because the previous one was closed, so three closed buses are
        // alive together when the second loop uses them.
        closed.push_back(EventBusUtils::global());
        EventFactory::destroy();
    }
    for (EventBus* bus : closed) {
        EXPECT_EQ(bus->listenerCount(), 0);
        EXPECT_FALSE(bus->fire(std::make_shared<LocaleEvent>()).ok());
    }
}
