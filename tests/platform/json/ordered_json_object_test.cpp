// The ordered JSON object: key order, every value kind, nesting, and 64-bit integers.
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using platform::json::OrderedJsonObject;

namespace {

// Builds ordered JSON objects and compares their serialized text byte for byte, so a change in key
// order, escaping or number format fails a test. Some results are also read back through Qt's own
// JSON types to show that the text or the converted object keeps its values.
TEST(OrderedJsonObject, KeepsInsertionOrderAndEveryKey)
{
    OrderedJsonObject o;
    o.insert("zeta", 1);
    o.insert("alpha", QJsonValue());
    o.insert("mid", QStringLiteral("中文 \"quoted\"\n"));
    o.insert("flag", false);
    // QJsonObject would drop a key given an undefined value; here the key stays and is written as
    // null.
    o.insert("undefined", QJsonValue(QJsonValue::Undefined));
    o.insert("zeta", 2); // replaced where it stands
    EXPECT_EQ(o.keys(), (QStringList{"zeta", "alpha", "mid", "flag", "undefined"}));
    EXPECT_EQ(o.toJson(),
              QByteArray(R"({"zeta":2,"alpha":null,"mid":"中文 \"quoted\"\n","flag":false,"undefined":null})"));
    const QJsonObject parsed = o.toJsonObject();
    EXPECT_EQ(parsed.value("mid").toString(), QStringLiteral("中文 \"quoted\"\n"));
    EXPECT_TRUE(parsed.value("alpha").isNull());
}

TEST(OrderedJsonObject, IntegersAbove2To53SurviveARoundTrip)
{
    const qint64 big = 9007199254740993LL; // 2^53 + 1: not representable as a double
    OrderedJsonObject o;
    o.insert("id", big);
    o.insert("min", std::numeric_limits<qint64>::min());
    EXPECT_EQ(o.toJson(), QByteArray(R"({"id":9007199254740993,"min":-9223372036854775808})"));
    const QJsonObject parsed = QJsonDocument::fromJson(o.toJson()).object();
    EXPECT_EQ(parsed.value("id").toInteger(), big);
    EXPECT_EQ(parsed.value("min").toInteger(), std::numeric_limits<qint64>::min());
}

TEST(OrderedJsonObject, NestsObjectsAndArrays)
{
    OrderedJsonObject inner;
    // Put in as b, then a, so sorting the keys of a nested object would show.
    inner.insert("b", 1);
    inner.insert("a", 2);
    OrderedJsonObject outer;
    outer.insert("list", QJsonValue());
    // Replaces the null in place with ready-made JSON text, so "list" stays ahead of "one".
    outer.insertRaw("list", platform::json::jsonArrayText({inner, inner}));
    outer.insert("one", inner);
    EXPECT_EQ(outer.toJson(), QByteArray(R"({"list":[{"b":1,"a":2},{"b":1,"a":2}],"one":{"b":1,"a":2}})"));
    EXPECT_EQ(platform::json::jsonArrayText({}), QByteArray("[]"));
    EXPECT_EQ(OrderedJsonObject().toJson(), QByteArray("{}"));
}

} // namespace
