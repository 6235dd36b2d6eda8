/*
 * Checks how loosely typed JSON fields become C++ values and how they are written back. The
 * reading tests run tables of JSON snippets through j() and the converters, where an empty
 * optional means the field has no usable value. The writing tests pin the outgoing forms, which
 * are not always the incoming ones, and NumberText is tested beside them because it sets the text
 * form of reals. The last test reads a whole response envelope with a reader supplied by the
 * caller.
 */
#include "lumenkit/network/field_convert.h"
#include "lumenkit/network/response.h"
#include "lumenkit/utils/number_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// A JSON value as the decoder gives it: parse "[<text>]" and take the element, so integers and
// reals keep the kind they have in real documents.
QJsonValue j(const char* text)
{
    // Text that does not parse gives an empty array, and at(0) is then an undefined value and not
    // an error. A typing slip in a table therefore looks like a missing field.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

} // namespace

TEST(FieldConvert, IntegerConvertersFollowTheTable)
{
    // One input, two expectations: the nullable converter tells "no value" apart from 0, while the
    // plain one turns both into 0.
    struct Row { const char* json; std::optional<qint64> nullable; qint64 plain; };
    // JSON reals are cut towards zero, so -2.9 gives -2 and not -3. Text is stricter: it may have
    // spaces around it, a sign and a hex prefix, but "12.0" and "1e3" are refused and not cut. The
    // twenty nines exceed qint64 and count as no value, not as a clamped number.
    const Row rows[] = {
        {"null", std::nullopt, 0},     {"42", 42, 42},          {"7.9", 7, 7},
        {"-2.9", -2, -2},              {"\"12\"", 12, 12},      {"\" -7 \"", -7, -7},
        {"\"0x1F\"", 31, 31},          {"\"-0X1f\"", -31, -31}, {"\"12.0\"", std::nullopt, 0},
        {"\"1e3\"", std::nullopt, 0},  {"\"\"", std::nullopt, 0}, {"\"abc\"", std::nullopt, 0},
        {"true", 1, 1},                {"false", 0, 0},         {"[1]", std::nullopt, 0},
        {"{}", std::nullopt, 0},       {"\"99999999999999999999\"", std::nullopt, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DynamicToIntNull::fromJson(j(row.json)), row.nullable) << row.json;
        EXPECT_EQ(DynamicToInt::fromJson(j(row.json)), row.plain) << row.json;
    }
    // A missing key gives an undefined QJsonValue, which is a different kind from null and must be
    // read the same way.
    EXPECT_EQ(DynamicToIntNull::fromJson(QJsonObject().value("missing")), std::nullopt);
}

TEST(FieldConvert, StringConverterFollowsTheTable)
{
    struct Row { const char* json; const char* text; };
    // The switch to exponent form is pinned from both sides: 1e20 is still written in full with
    // ".0" while 1e21 becomes "1e+21", and 0.000001 stays plain while 1e-7 does not. Lists and
    // objects give no text at all.
    const Row rows[] = {
        {"null", nullptr}, {"0", "0"},         {"1.5", "1.5"},     {"-3", "-3"},
        {"\"x\"", "x"},    {"true", "true"},   {"false", "false"}, {"[1]", nullptr}, {"{}", nullptr},
        {"1e21", "1e+21"}, {"1e-7", "1e-7"},   {"0.000001", "0.000001"}, {"123456789012.5", "123456789012.5"},
        {"1e20", "100000000000000000000.0"},   {"0.1", "0.1"},
    };
    // The text form of a whole real keeps ".0" (Qt's JSON holds 2.0 as the integer 2, so this is
    // seen through the formatter and reals beyond the integer range).
    EXPECT_EQ(NumberText::formatDouble(2.0), "2.0");
    EXPECT_EQ(NumberText::formatDouble(-3.0), "-3.0");
    for (const Row& row : rows) {
        const auto got = DynamicToStringNull::fromJson(j(row.json));
        if (row.text) {
            // Stops the test before the optional is dereferenced when a text was expected and none
            // came.
            ASSERT_TRUE(got.has_value()) << row.json;
            EXPECT_EQ(*got, QString::fromUtf8(row.text)) << row.json;
        } else {
            EXPECT_FALSE(got.has_value()) << row.json;
        }
    }
}

TEST(FieldConvert, DoubleAndBoolConvertersFollowTheTable)
{
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("3")), 3.0);
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("\"x\"")), std::nullopt);
    // A point with digits on only one side is accepted, before or after it, as are spaces around
    // the text.
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("\"5.\"")), 5.0);
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("\".5\"")), 0.5);
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("\" 1e3 \"")), 1000.0);
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("true")), 1.0);
    // NaN is unequal to itself, so it is tested with isnan; EXPECT_EQ could never pass here.
    EXPECT_TRUE(std::isnan(*DynamicToDoubleNull::fromJson(j("\"NaN\""))));
    EXPECT_EQ(DynamicToDoubleNull::fromJson(j("\"-Infinity\"")), -INFINITY);

    struct Row { const char* json; std::optional<bool> value; };
    // Numbers are true only above zero, so 0.5 is true and -1 is false. Text is read as a number
    // by the same rule, and the one word understood is "true" in lower case; "false" gives no
    // value, not false.
    const Row rows[] = {
        {"0", false},       {"2", true},          {"-1", false},        {"0.5", true},
        {"\"true\"", true}, {"\"TRUE\"", std::nullopt}, {"\"false\"", std::nullopt},
        {"\" 1 \"", true},  {"\"0\"", false},     {"\"-1\"", false},    {"\"0.5\"", true},
        {"true", true},     {"false", false},     {"null", std::nullopt}, {"[]", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DynamicToBoolNull::fromJson(j(row.json)), row.value) << row.json;
        EXPECT_EQ(DynamicToBoolNull2::fromJson(j(row.json)), row.value) << "the drive's flags read alike: " << row.json;
    }
}

TEST(FieldConvert, TheDrivesFlagWriterWritesTrueOrFalseAndNeverNull)
{
    EXPECT_EQ(DynamicToBoolNull2::toJson(true), QJsonValue(true));
    EXPECT_EQ(DynamicToBoolNull2::toJson(false), QJsonValue(false));
    // The missing state is lost on writing: an empty optional goes out as false and would come
    // back as false.
    EXPECT_EQ(DynamicToBoolNull2::toJson(std::nullopt), QJsonValue(false));
}

TEST(FieldConvert, WritersPutTextForNumbersAndOneOrZeroForBools)
{
    // Integers go out as text, and the nullable one as JSON null when empty. Reading accepts text,
    // so -5 survives the way out and back.
    EXPECT_EQ(DynamicToInt::toJson(42), QJsonValue("42"));
    EXPECT_EQ(DynamicToIntNull::toJson(std::nullopt), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(DynamicToIntNull::fromJson(DynamicToIntNull::toJson(-5)), -5);
    EXPECT_EQ(DynamicToDoubleNull::toJson(3.0), QJsonValue("3.0"));
    EXPECT_EQ(DynamicToDoubleNull::toJson(std::nullopt), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(DynamicToStringNull::toJson(std::nullopt), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(DynamicToBoolNull::toJson(true), QJsonValue(1));
    // Unlike the number and text writers, this one has no null: an empty optional becomes 0, which
    // the next check reads back as false.
    EXPECT_EQ(DynamicToBoolNull::toJson(std::nullopt), QJsonValue(0));
    EXPECT_EQ(DynamicToBoolNull::fromJson(DynamicToBoolNull::toJson(std::nullopt)), false);
    // Round trip of a real through its text form.
    for (double d : {0.1, 2.5, -1e-7, 1e21, 123.456, 1.0 / 3})
        EXPECT_EQ(NumberText::parseDouble(NumberText::formatDouble(d)), d) << d;
}

TEST(ApiResponseTest, CodeAndMsgAreLenientAndDataIsReadOnlyWhenPresent)
{
    // Counts the reader's runs, to tell "data was absent" from "data was read and came out empty".
    int calls = 0;
    auto reader = [&](const QJsonValue& v) {
        ++calls;
        return v.toObject().size();
    };
    // The number 1 is kept as the text "1", which counts as success. There is no "data" key, so
    // the reader is not called and data stays empty.
    auto a = ApiResponse<qsizetype>::fromJson(QJsonDocument::fromJson(R"({"code": 1, "msg": null})").object(), reader);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->code, QString("1"));
    EXPECT_FALSE(a->msg.has_value());
    EXPECT_FALSE(a->data.has_value());
    EXPECT_TRUE(a->isSuccess());
    EXPECT_EQ(calls, 0);

    auto b = ApiResponse<qsizetype>::fromJson(
        QJsonDocument::fromJson(QString::fromUtf8(R"({"code": "0", "msg": "失败", "data": {}, "x": 1})").toUtf8()).object(),
        reader);
    ASSERT_TRUE(b.ok());
    // An empty object is still present data: the reader runs once and returns size 0, so data
    // holds 0 and is not empty. The unknown key "x" is ignored.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b->data, 0);
    EXPECT_EQ(b->msg, QString::fromUtf8("失败"));
    EXPECT_FALSE(b->isSuccess());

    // An error from the reader fails the whole response and is passed on unchanged; the odd code,
    // a bare true, is not what is reported.
    auto failing = [](const QJsonValue&) -> platform::Result<int> { return platform::Error{"bad data"}; };
    auto c = ApiResponse<int>::fromJson(QJsonDocument::fromJson(R"({"code":true,"data":[1]})").object(), failing);
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.error(), "bad data");
}
