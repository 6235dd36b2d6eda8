// The generic JSON form of records, on a small record type that has every kind of field.
#include "app/database/tables/record_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace record_json_test {

using namespace platform::objectstore;

// The nine stored members are listed again in binding(); shown is not, so it is neither written
// nor read. The values given here and the JSON defaults are separate rules: direction starts empty
// on a new Sample but becomes "right" when a JSON object lacks the key.
struct Sample {
    qint64 id = 0;
    QString name;
    bool enable = true;
    std::optional<QString> remark;
    std::optional<qint64> chapterId;
    qint64 sortIndex = 0;
    std::optional<qint64> lastFloatingId = 0;
    bool hideJuan = false;
    QString direction;
    qint64 shown = 42; // in memory only

    // The binding is a function-local static, built on the first call and shared by later ones. A
    // row pairs a key with its property id, uid and member, and may add the rule for a missing
    // key. The 9 and 19 passed first match the id and uid of the last row, direction.
    static const EntityBinding<Sample>& binding()
    {
        static const EntityBinding<Sample> b = makeBinding<Sample>(1, 11, "Sample", 9, 19,
            {{"id", 1, 11, &Sample::id},
             {"name", 2, 12, &Sample::name},
             {"enable", 3, 13, &Sample::enable, jsonDefault(true)},
             {"remark", 4, 14, &Sample::remark},
             {"chapterId", 5, 15, &Sample::chapterId},
             {"sortIndex", 6, 16, &Sample::sortIndex, jsonDefault(0)},
             {"lastFloatingId", 7, 17, &Sample::lastFloatingId, jsonDefault(0)},
             {"hideJuan", 8, 18, &Sample::hideJuan, jsonRequired()},
             {"direction", 9, 19, &Sample::direction, jsonDefault(QStringLiteral("right"))}});
        return b;
    }
};

// A syntax error is reported without stopping the test. The function then returns an empty object,
// as it also does for a top-level array, so a bad literal may show up later as missing keys.
QJsonObject parse(const char* json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// A complete object in which one key is replaced (or removed with nullptr).
QJsonObject completeWith(const char* key, const char* valueJson)
{
    // id and sortIndex are bare numbers, while the nullable integers chapterId and lastFloatingId
    // are quoted decimal text, which is the form toJson writes.
    QJsonObject o = parse(R"({"id":1,"name":"n","enable":false,"remark":"r","chapterId":"7","sortIndex":3,
                              "lastFloatingId":"9","hideJuan":true,"direction":"left"})");
    // nullptr and the text "null" are different cases: the first removes the key, the second
    // stores a JSON null. A value is wrapped as {"v":...} before parsing because parse() returns
    // an object and a bare 5 is not one.
    if (!valueJson)
        o.remove(QLatin1String(key));
    else
        o.insert(QLatin1String(key), parse((std::string(R"({"v":)") + valueJson + "}").c_str()).value("v"));
    return o;
}

// The output is compared as bytes because a QJsonObject sorts its keys by name, so parsing it
// first would lose the declaration order under test.
TEST(RecordJson, WritesEveryKeyInDeclarationOrderNullsIncluded)
{
    Sample s;
    s.id = 1700000000000001;
    s.name = QStringLiteral("第一章");
    s.enable = false;
    s.chapterId = -12;
    // This is written as null, but reading null gives the key's own default 0, so an empty
    // lastFloatingId does not survive a round trip. An empty chapterId does, since it has no such
    // default.
    s.lastFloatingId = std::nullopt;
    s.direction = QStringLiteral("right");
    EXPECT_EQ(RecordJson::toJson(s).toJson(),
              QByteArray(R"({"id":1700000000000001,"name":"第一章","enable":false,"remark":null,"chapterId":"-12",)"
                         R"("sortIndex":0,"lastFloatingId":null,"hideJuan":false,"direction":"right"})"));
}

TEST(RecordJson, RoundTripKeepsEveryStoredField)
{
    Sample s;
    // The value is 9007199254740993. Any step through a double would bring it back as
    // 9007199254740992.
    s.id = (qint64(1) << 53) + 1; // not representable as a double
    s.name = QStringLiteral("名 \"引号\"\n");
    s.enable = false;
    // The optional is engaged and holds a null QString, so it must come back engaged and not as
    // nullopt. QString equality treats null and empty text alike, so either passes the comparison
    // below.
    s.remark = QString();
    // The lowest qint64 has no positive counterpart, so a reader that parsed the digits first and
    // negated afterwards would overflow.
    s.chapterId = std::numeric_limits<qint64>::min();
    s.sortIndex = -3;
    s.lastFloatingId = 5;
    s.hideJuan = true;
    s.direction = QStringLiteral("left");
    // 7 differs from the initial 42, so a value that leaked into the JSON would be seen at the
    // end.
    s.shown = 7;
    // The record goes through real JSON text and Qt's parser, so escapes such as the quotes and
    // newline in name are tested along with the numbers.
    const QJsonObject object = QJsonDocument::fromJson(RecordJson::toJson(s).toJson()).object();
    const auto back = RecordJson::fromJson<Sample>(object);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back->id, s.id);
    EXPECT_EQ(back->name, s.name);
    EXPECT_EQ(back->enable, false);
    EXPECT_EQ(back->remark, std::optional<QString>(QString()));
    EXPECT_EQ(back->chapterId, s.chapterId);
    EXPECT_EQ(back->sortIndex, -3);
    EXPECT_EQ(back->lastFloatingId, 5);
    EXPECT_TRUE(back->hideJuan);
    EXPECT_EQ(back->direction, QStringLiteral("left"));
    EXPECT_EQ(back->shown, 42) << "in-memory fields start at their initial values";
}

TEST(RecordJson, AbsentOrNullKeysTakeTheirDefaults)
{
    // enable and sortIndex would pass even if untouched, because their JSON defaults equal the
    // member initializers. direction is the telling one: it starts empty, so "right" can only come
    // from its jsonDefault.
    const auto r = RecordJson::fromJson<Sample>(parse(R"({"id":5,"name":"x","hideJuan":false,"remark":null})"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(r->enable);
    EXPECT_EQ(r->remark, std::nullopt);
    EXPECT_EQ(r->chapterId, std::nullopt);
    EXPECT_EQ(r->sortIndex, 0);
    EXPECT_EQ(r->lastFloatingId, 0) << "a nullable key with a default of its own";
    EXPECT_EQ(r->direction, QStringLiteral("right"));

    // An explicit null behaves like a missing key, even for the nullable lastFloatingId, which
    // gives 0 and not nullopt.
    const auto nulls = RecordJson::fromJson<Sample>(
        parse(R"({"id":5,"name":"x","hideJuan":false,"enable":null,"lastFloatingId":null,"direction":null})"));
    ASSERT_TRUE(nulls.ok());
    EXPECT_TRUE(nulls->enable);
    EXPECT_EQ(nulls->lastFloatingId, 0);
    EXPECT_EQ(nulls->direction, QStringLiteral("right"));
}

TEST(RecordJson, KeyOrderAndUnknownKeysDoNotMatter)
{
    // id, name and hideJuan are the smallest readable object: the first two have no default and
    // are not optional, and the third is marked jsonRequired().
    const auto a = RecordJson::fromJson<Sample>(parse(R"({"hideJuan":true,"name":"x","id":9,"extra":[1,2]})"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->id, 9);
    EXPECT_EQ(a->name, QStringLiteral("x"));
}

// One replaced key and the result expected from it. check is left empty for inputs that must fail,
// so it has to be tested before it is called.
struct ReadCase {
    const char* label;
    const char* key;
    const char* json; // nullptr: the key is left out
    bool readable;
    std::function<void(const Sample&)> check;
};

// The outcome depends on the member's kind. Plain members reject a value of the wrong type, so
// "12" fails for id, while optional ones convert what they can and otherwise fall back: "12a"
// gives nullopt for chapterId, but "x" gives lastFloatingId its own default 0. Fractions are cut
// toward zero in both kinds, as in 3.7 to 3 and 12.9 to 12.
TEST(RecordJson, ReadsEachKindByItsRule)
{
    const ReadCase cases[] = {
        {"nominal: integer with a fraction is truncated", "sortIndex", "3.7", true, [](const Sample& s) { EXPECT_EQ(s.sortIndex, 3); }},
        {"nominal: negative fraction truncates toward zero", "sortIndex", "-3.7", true, [](const Sample& s) { EXPECT_EQ(s.sortIndex, -3); }},
        {"nominal: exponent", "sortIndex", "1e3", true, [](const Sample& s) { EXPECT_EQ(s.sortIndex, 1000); }},
        {"nominal: id above 2^53", "id", "9007199254740993", true, [](const Sample& s) { EXPECT_EQ(s.id, 9007199254740993LL); }},
        {"robustness: id as text fails", "id", R"("12")", false, {}},
        {"robustness: integer as boolean fails", "sortIndex", "true", false, {}},
        {"robustness: integer as array fails", "sortIndex", "[1]", false, {}},
        {"robustness: integer beyond 64 bits fails", "sortIndex", "1e30", false, {}},
        {"robustness: string as number fails", "name", "5", false, {}},
        {"robustness: boolean as 1 fails", "enable", "1", false, {}},
        {"robustness: boolean as text fails", "enable", R"("true")", false, {}},
        {"robustness: required key absent", "id", nullptr, false, {}},
        {"robustness: required key null", "name", "null", false, {}},
        {"robustness: required boolean absent", "hideJuan", nullptr, false, {}},
        {"lenient: text from number", "remark", "5", true, [](const Sample& s) { EXPECT_EQ(s.remark, QStringLiteral("5")); }},
        {"lenient: text from false", "remark", "false", true, [](const Sample& s) { EXPECT_EQ(s.remark, QStringLiteral("false")); }},
        {"lenient: text from array", "remark", "[1]", true, [](const Sample& s) { EXPECT_EQ(s.remark, std::nullopt); }},
        {"lenient: text from object", "remark", R"({"a":1})", true, [](const Sample& s) { EXPECT_EQ(s.remark, std::nullopt); }},
        {"lenient: decimal text", "chapterId", R"("12")", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, 12); }},
        {"lenient: decimal from number", "chapterId", "12", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, 12); }},
        {"lenient: decimal from fraction", "chapterId", "12.9", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, 12); }},
        {"lenient: decimal from true", "chapterId", "true", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, 1); }},
        {"lenient: decimal from bad text", "chapterId", R"("12a")", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, std::nullopt); }},
        {"lenient: decimal with own default from bad text takes that default", "lastFloatingId", R"("x")", true, [](const Sample& s) { EXPECT_EQ(s.lastFloatingId, 0); }},
        {"lenient: big decimal text", "chapterId", R"(" 9007199254740993 ")", true, [](const Sample& s) { EXPECT_EQ(s.chapterId, 9007199254740993LL); }},
    };
    // The other eight keys stay readable, so a failure can only come from the key under test, and
    // the error text must name that key.
    for (const auto& c : cases) {
        const auto r = RecordJson::fromJson<Sample>(completeWith(c.key, c.json));
        EXPECT_EQ(r.ok(), c.readable) << c.label;
        if (r.ok() && c.check)
            c.check(*r);
        if (!r.ok())
            EXPECT_TRUE(r.error().contains(QLatin1String(c.key))) << c.label;
    }
}

} // namespace record_json_test
