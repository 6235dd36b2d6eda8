/*
 * Checks how a page reads typed values from the current route, which carries arguments as variants
 * and parameters as text. RouteEx looks through the navigator it was given, tries the argument
 * first and falls back to the parameter of the same name. An empty optional means absent or
 * unreadable, except that a bool which is present but not true reads as false.
 */
#include "lumenkit/page/route_ex.h"
#include "platform/state/navigator.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// RouteEx keeps the navigator pointer statically while the navigator belongs to the fixture, so
// TearDown must clear it before nav is destroyed.
class RouteExTest : public ::testing::Test {
protected:
    void SetUp() override { RouteEx::setNavigator(&nav); }
    void TearDown() override { RouteEx::setNavigator(nullptr); }
    void push(const QVariantMap& args, const QMap<QString, QString>& params = {})
    {
        // pushPage takes only the arguments. The parameters are written into the new route
        // afterwards, through a const_cast because current() gives a const pointer.
        nav.pushPage(new QWidget, "/page", args);
        const_cast<platform::state::Route*>(nav.current())->parameters = params;
    }
    platform::state::Navigator nav;
};

// Local to this file, so no other test can have registered one and the first lookup is sure to
// find nothing.
class Probe : public QObject {};

} // namespace

TEST_F(RouteExTest, NoRouteGivesNothing)
{
    EXPECT_FALSE(RouteEx::getArg("id").isValid());
    EXPECT_FALSE(RouteEx::getParams("id").has_value());
    EXPECT_FALSE(RouteEx::getArgOrParams<bool>("id").has_value());
}

TEST_F(RouteExTest, BoolIsTrueOnlyForTrueOneAndTrueText)
{
    // The source type matters: the text "1" is true, but the number 1 is not. A value that is
    // present but not understood, such as "yes", gives false, and only an absent name gives no
    // value.
    push({{"argTrue", true}, {"argOne", 1}, {"argText", "true"}, {"argYes", "yes"}}, {{"paramOne", "1"}, {"paramZero", "0"}});
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("argTrue"), true);
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("paramOne"), true);
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("argText"), true);
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("argOne"), false) << "a number 1 is not true";
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("argYes"), false);
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("paramZero"), false);
    EXPECT_EQ(RouteEx::getArgOrParams<bool>("absent"), std::nullopt);
}

TEST_F(RouteExTest, IntegersAndRealsAreParsedFromTheirTextForm)
{
    push({{"text42", "42"}, {"real", 4.9}, {"int3", 3}, {"exp", "1e3"}, {"x", "x"}, {"hex", "0x1F"}},
         {{"abc", "abc"}, {"p12", " 12 "}});
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("text42"), 42);
    // The text form "4.9" is not an integer, so there is no value; it is not cut to 4 as a JSON
    // real would be by the field converters.
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("real"), std::nullopt);
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("abc"), std::nullopt);
    EXPECT_EQ(RouteEx::getArgOrParams<int>("p12"), 12);
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("hex"), 31);
    EXPECT_EQ(RouteEx::getArgOrParams<double>("int3"), 3.0);
    EXPECT_EQ(RouteEx::getArgOrParams<double>("exp"), 1000.0);
    EXPECT_EQ(RouteEx::getArgOrParams<double>("x"), std::nullopt);
    EXPECT_EQ(RouteEx::getArgOrParams<double>("real"), 4.9);
}

TEST_F(RouteExTest, NullArgumentFallsThroughToParametersAndTextStaysText)
{
    // An invalid variant and one holding nullptr both count as null, so the parameter of the same
    // name is used: "7" is parsed to 7 and "p" is returned as it is.
    push({{"id", QVariant()}, {"ptr", QVariant::fromValue(nullptr)}, {"num", 5}}, {{"id", "7"}, {"ptr", "p"}});
    EXPECT_EQ(RouteEx::getArgOrParams<qint64>("id"), 7);
    EXPECT_EQ(RouteEx::getArgOrParams<QString>("ptr"), QString("p"));
    EXPECT_EQ(RouteEx::getArgOrParams<QString>("num"), std::nullopt) << "a number asked for as text";
    EXPECT_EQ(RouteEx::getArg<int>("num"), 5);
    // getArg does not convert: the number 5 is found as int but not as text.
    EXPECT_EQ(RouteEx::getArg<QString>("num"), std::nullopt);
    EXPECT_EQ(RouteEx::getParams("id"), QString("7"));
}

TEST(RouteExFind, FindOrNullNeverFails)
{
    EXPECT_EQ(RouteEx::findOrNull<Probe>(), nullptr);
    auto* p = new Probe;
    platform::state::Registry::instance().put(p);
    EXPECT_EQ(RouteEx::findOrNull<Probe>(), p);
    // The registry is shared by the whole process, so the entry is taken out again.
    platform::state::Registry::instance().remove<Probe>();
}
