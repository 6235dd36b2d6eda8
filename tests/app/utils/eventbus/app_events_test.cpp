/*
 * Fires application events on the global bus and checks which listeners receive them, with what
 * payload and in what order. Firing does not call a handler at once, so the delivery tests
 * subscribe first, fire, wait until the expected number of entries has arrived and only then
 * compare them. The bus outlives a single test body, which is why the fixture calls destroy after
 * each test.
 */
#include "app/utils/eventbus/font_bold_change_event.h"
#include "support/wait_until.h"
#include "app/utils/eventbus/font_size_change_event.h"
#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "app/utils/eventbus/tts_event.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class AppEventsTest : public ::testing::Test {
protected:
    // GoogleTest calls this while context still exists, since members go only with the fixture's
    // destructor.
    void TearDown() override { EventFactory::destroy(); }
    QObject context;
};

// Regression: a shared instance whose payload is overwritten at each fire delivered the second
// payload twice when two events of one type were fired in the same turn.
TEST_F(AppEventsTest, TwoFiresInOneTurnDeliverBothPayloadsInOrder)
{
    std::vector<double> scales;
    EventBusUtils::global()->on<FontSizeChangeEvent>(&context, [&](FontSizeChangeEvent& e) { scales.push_back(e.scale); });
    ASSERT_TRUE(EventBusUtils::global()->fire(FontSizeChangeEvent::getInstance(1.5)).ok());
    ASSERT_TRUE(EventBusUtils::global()->fire(FontSizeChangeEvent::getInstance(1.0)).ok());
    EXPECT_TRUE(scales.empty()) << "delivery is asynchronous";
    ASSERT_TRUE(waitUntil([&] { return scales.size() == size_t(2); })) << "scales.size() == size_t(2)";
    EXPECT_EQ(scales, (std::vector<double>{1.5, 1.0}));
}

TEST_F(AppEventsTest, EachPayloadTypeReachesOnlyItsListeners)
{
    QStringList seen;
    auto* bus = EventBusUtils::global();
    bus->on<TtsEvent>(&context, [&](TtsEvent& e) { seen << "tts:" + e.text; });
    bus->on<KeyVoiceEvent>(&context, [&](KeyVoiceEvent& e) { seen << "key:" + e.keyLabel; });
    bus->on<FontBoldChangeEvent>(&context, [&](FontBoldChangeEvent& e) { seen << QString("bold:%1").arg(e.bold); });
    bus->on<ThemeChangeEvent>(&context, [&](ThemeChangeEvent&) { seen << "theme"; });
    ASSERT_TRUE(bus->fire(TtsEvent::getInstance("好")).ok());
    ASSERT_TRUE(bus->fire(KeyVoiceEvent::getInstance("Space")).ok());
    ASSERT_TRUE(bus->fire(FontBoldChangeEvent::getInstance(true)).ok());
    ASSERT_TRUE(bus->fire(TtsEvent::getInstance("你好")).ok());
    // Firing with no listener must still report ok.
    ASSERT_TRUE(bus->fire(LocaleChangeEvent::getInstance()).ok());
    // Five events are fired but four entries expected: nothing here listens for LocaleChangeEvent,
    // and the theme listener must stay silent.
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 4; })) << "seen.size() == 4";
    // Order holds across types too: the second TtsEvent arrives after the key and bold events
    // fired between the two.
    EXPECT_EQ(seen, (QStringList{"tts:好", "key:Space", "bold:1", "tts:你好"}));
}

TEST_F(AppEventsTest, EventsWithoutPayloadAreOneInstance)
{
    // Comparing get() compares addresses, so an equal but separate object would fail.
    EXPECT_EQ(LocaleChangeEvent::getInstance().get(), LocaleChangeEvent::getInstance().get());
    EXPECT_EQ(ThemeChangeEvent::getInstance().get(), ThemeChangeEvent::getInstance().get());
}

} // namespace
