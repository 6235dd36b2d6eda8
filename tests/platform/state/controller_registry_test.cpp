/*
 * Checks how controllers live in the process-wide registry, how they report updates, and how an Rx
 * value reports changes. Controllers under test append their life-cycle steps to a log owned by
 * the fixture, and the tests compare that log in order. Initialisation happens inside the call
 * that starts a controller, while readiness and deletion wait for the event loop, so tests drain
 * events before looking for them. The registry outlives each test and is emptied in between.
 */
#include "platform/state/controller.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

using namespace platform::state;

namespace {

// Writes one word per life-cycle hook, so both the order and the number of calls can be read from
// the log.
class RecordingController : public Controller {
public:
    explicit RecordingController(QStringList* log) : _log(log) {}
    ~RecordingController() override { _log->append("destroyed"); }

protected:
    void onInit() override { _log->append("init"); }
    void onReady() override { _log->append("ready"); }
    void onClose() override { _log->append("close"); }

private:
    // Not owned. The destructor still writes to it, so the log must outlive the controller,
    // deferred deletion included.
    QStringList* _log;
};

// Derives from the other class on purpose: a registry that matched by base class would confuse the
// two.
class OtherController : public RecordingController {
    using RecordingController::RecordingController;
};

// Runs one turn of the event loop by hand. Deferred deletions are sent explicitly because
// processEvents does not deliver them when no event loop is running; they come second, so queued
// calls reach a controller before it is deleted.
void drainEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Controllers still registered would leak into the next test. Draining here also lets
        // their destructors run while the log member still exists.
        Registry::instance().clear();
        drainEvents();
    }
    QStringList log;
};

} // namespace

TEST_F(RegistryTest, LifeCycleRunsInitNowReadyNextTurnCloseOnce)
{
    auto* c = new RecordingController(&log);
    Registry::instance().put(c);
    EXPECT_EQ(log, QStringList{"init"});
    drainEvents();
    EXPECT_EQ(log, (QStringList{"init", "ready"}));

    c->start();   // a second start does nothing
    drainEvents();
    EXPECT_EQ(log.count("init"), 1);

    EXPECT_TRUE(Registry::instance().remove<RecordingController>());
    // The type is free again at once, although the object itself is closed and deleted by the time
    // events are drained.
    EXPECT_FALSE(Registry::instance().isRegistered<RecordingController>());
    drainEvents();
    EXPECT_EQ(log, (QStringList{"init", "ready", "close", "destroyed"}));
}

TEST_F(RegistryTest, ReadyIsSkippedWhenClosedBeforeNextTurn)
{
    // Lives on the stack and is never registered. The log holds no "destroyed" after the drain, so
    // dispose() closes a controller without deleting it.
    RecordingController c(&log);
    c.start();
    c.dispose();
    c.dispose();
    drainEvents();
    EXPECT_EQ(log, (QStringList{"init", "close"}));
}

TEST_F(RegistryTest, PutKeepsTheRegisteredInstanceOfAType)
{
    auto* first = new RecordingController(&log);
    auto* second = new RecordingController(&log);
    EXPECT_EQ(Registry::instance().put(first), first);
    // Callers must go on with the returned pointer, since the one they offered may be deleted.
    EXPECT_EQ(Registry::instance().put(second), first);
    drainEvents();
    EXPECT_EQ(log.count("init"), 1);          // the offered second one is never started
    EXPECT_EQ(log.count("destroyed"), 1);     // and is discarded
    EXPECT_EQ(Registry::instance().find<RecordingController>(), first);
}

TEST_F(RegistryTest, ReleaseEndsTheRegistrationAndLeavesTheInstanceToItsOwner)
{
    RecordingController owned(&log);
    QSignalSpy closed(&owned, &Controller::closed);
    Registry::instance().put(&owned);
    EXPECT_EQ(Registry::instance().release<RecordingController>(), &owned);
    EXPECT_FALSE(Registry::instance().isRegistered<RecordingController>());
    EXPECT_EQ(Registry::instance().release<RecordingController>(), nullptr);
    drainEvents();
    EXPECT_FALSE(owned.isClosed());
    EXPECT_EQ(log, (QStringList{"init", "ready"})) << "neither closed nor deleted";
    EXPECT_EQ(Registry::instance().put(&owned), &owned) << "it may be registered again";
    // Registering again does not initialise again: the controller remembers that it was started.
    EXPECT_EQ(log.count("init"), 1);
    owned.dispose();
    EXPECT_EQ(closed.size(), 1) << "closing reports once";
    owned.dispose();
    EXPECT_EQ(closed.size(), 1);
    // The controller was put back above and dies with this scope, before TearDown runs. Without
    // this release, clear() would reach a destroyed object.
    Registry::instance().release<RecordingController>();
}

TEST_F(RegistryTest, TypesAreKeptApartAndMissingTypesReadAsNull)
{
    EXPECT_FALSE(Registry::instance().isRegistered<OtherController>());
    EXPECT_EQ(Registry::instance().findOrNull<OtherController>(), nullptr);
    EXPECT_FALSE(Registry::instance().remove<OtherController>());

    auto* base = Registry::instance().put(new RecordingController(&log));
    auto* other = Registry::instance().put(new OtherController(&log));
    EXPECT_NE(static_cast<RecordingController*>(other), base);
    EXPECT_EQ(Registry::instance().find<OtherController>(), other);
    EXPECT_EQ(Registry::instance().find<RecordingController>(), base);
}

TEST_F(RegistryTest, UpdateReachesListenersUntilRemoved)
{
    RecordingController c(&log);
    int a = 0, b = 0;
    auto removeA = c.addListener([&] { ++a; });
    auto removeB = c.addListener([&] { ++b; });
    QSignalSpy spy(&c, &Controller::updated);
    c.update();
    removeA();
    c.update();
    // The first listener heard only the update before its removal; the second heard both, as did
    // the signal.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(spy.count(), 2);
    removeB();
    EXPECT_EQ(c.listenerCount(), 0);
    c.update();   // no listener: nothing happens
}

TEST_F(RegistryTest, RemoverOutlivingItsControllerIsHarmless)
{
    // Declared outside the block so that it is called after the controller has been destroyed.
    Controller::Remover remover;
    {
        RecordingController c(&log);
        remover = c.addListener([] {});
    }
    remover();
}

TEST(Rx, NotifiesOnlyOnChange)
{
    Rx<int> value(1);
    QObject context;
    int changes = 0;
    value.watch(&context, [&] { ++changes; });
    // Assigning the value already held is silent. The change to 2 and the modification to 3 are
    // reported, which makes two.
    value = 1;
    value = 2;
    value.modify([](int& v) { v += 1; });
    EXPECT_EQ(value(), 3);
    EXPECT_EQ(changes, 2);
}
