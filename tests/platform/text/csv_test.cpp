/*
 * Checks CSV writing and reading, each against literal text and both together by round trip.
 * Formatting turns rows of fields into text with CR LF between rows, and parsing returns either
 * the rows or an error message. The two sides depend on each other's rules: what the reader skips
 * or treats as a row end, the writer has to quote or mark, or data would be lost on the way back.
 */
#include "platform/text/csv.h"

#include <gtest/gtest.h>

using namespace platform::text;
using namespace Qt::StringLiterals;

TEST(CsvTest, AwkwardFieldsSurviveTheRoundTrip)
{
    // Covers the characters with a meaning in CSV alone, in pairs and at either end of a field.
    // The word "null" must come back as plain text, and a row of one empty field must stay a row.
    const CsvRows rows = {
        {"plain", "with,comma", "with \"quotes\"", "line\nfeed", "carriage\rreturn", "both\r\nbreaks"},
        {"", "", ""},
        {" spaced ", "\"", ",", "\"\"", "null", u"中文，全角逗号"_s},
        {u"\"他说：“走吧”\""_s, "trailing,", ",leading", "a\"b\"c", "\n", "\r\n"},
        {"single"},
        {""},
        {"last", "row"},
    };
    const QString text = Csv::format(rows);
    const auto parsed = Csv::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().toStdString();
    EXPECT_EQ(parsed.value(), rows);
}

// A last row of one empty field was written as nothing after the last line break and read back as
// no row; a first field starting with a byte-order mark lost it to the reader.
TEST(CsvTest, LastRowOfOneEmptyFieldAndALeadingByteOrderMarkSurvive)
{
    // An empty field is normally written as nothing, and a final line break adds no row when read:
    // "a" followed by CR LF is just the row {"a"}. The writer must therefore mark an empty last
    // row in some visible way. Likewise the reader skips a leading U+FEFF, so one that belongs to
    // the data needs protection.
    const CsvRows cases[] = {
        {{""}},
        {{"a"}, {""}},
        {{""}, {""}, {""}},
        {{u"\uFEFF标题"_s, "b"}},
    };
    for (const CsvRows& rows : cases) {
        const QString text = Csv::format(rows);
        SCOPED_TRACE(text.toStdString());
        const auto parsed = Csv::parse(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().toStdString();
        EXPECT_EQ(parsed.value(), rows);
    }
}

TEST(CsvTest, QuotesOnlyWhatMustBeQuoted)
{
    // A comma, a double quote, a carriage return or a line feed forces quotes; spaces and the
    // full-width comma do not. Quotes inside are doubled, so a lone quote is written as four:
    // opening, two for the character, closing.
    const struct {
        QString field;
        QString written;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {" a b ", " a b "},
        {u"全角，逗号"_s, u"全角，逗号"_s},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\nb", "\"a\nb\""},
        {"a\rb", "\"a\rb\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(Csv::quoteField(c.field), c.written);
    }
}

// The timeline export: header, one event with a line break, quotes and commas, one with empty
// fields; CR LF between rows, none after the last, no byte-order mark.
TEST(CsvTest, TimelineExportBytesAreExact)
{
    const CsvRows rows = {
        {u"标题"_s, u"内容"_s, u"时间"_s, u"地址"_s, u"是否右侧"_s, u"创建时间"_s},
        {u"第一幕"_s, u"他说：\"走吧\"，\n然后离开"_s, u"三年前, 春"_s, "", u"是"_s, "2024/03/05 14:07"},
        {u"尾声"_s, "", "", "", u"否"_s, "2024/12/31 23:59"},
    };
    // Spelled out as UTF-8 bytes so that the comparison covers the encoded output. The line feed
    // inside the quoted field stays a bare one, while row ends are CR LF. In the last row three
    // empty fields in the middle give four commas in a row.
    const QByteArray expected =
        "\xE6\xA0\x87\xE9\xA2\x98,\xE5\x86\x85\xE5\xAE\xB9,\xE6\x97\xB6\xE9\x97\xB4,\xE5\x9C\xB0\xE5\x9D\x80,"
        "\xE6\x98\xAF\xE5\x90\xA6\xE5\x8F\xB3\xE4\xBE\xA7,\xE5\x88\x9B\xE5\xBB\xBA\xE6\x97\xB6\xE9\x97\xB4\r\n"
        "\xE7\xAC\xAC\xE4\xB8\x80\xE5\xB9\x95,\"\xE4\xBB\x96\xE8\xAF\xB4\xEF\xBC\x9A\"\"\xE8\xB5\xB0\xE5\x90\xA7\"\""
        "\xEF\xBC\x8C\n\xE7\x84\xB6\xE5\x90\x8E\xE7\xA6\xBB\xE5\xBC\x80\",\"\xE4\xB8\x89\xE5\xB9\xB4\xE5\x89\x8D, "
        "\xE6\x98\xA5\",,\xE6\x98\xAF,2024/03/05 14:07\r\n"
        "\xE5\xB0\xBE\xE5\xA3\xB0,,,,\xE5\x90\xA6,2024/12/31 23:59";
    EXPECT_EQ(Csv::format(rows).toUtf8(), expected);
}

TEST(CsvTest, ReaderTakesTheUsualForms)
{
    // Separators stand between fields, so two commas make three fields, whereas a line break ends
    // a row and opens no new one at the end of the text. A quote has its special meaning only at
    // the start of a field; later in an unquoted field it is an ordinary character. Rows need not
    // have equal lengths.
    const struct {
        const char* name;
        QString text;
        CsvRows expected;
    } cases[] = {
        {"empty text has no rows", "", {}},
        {"one row without line break", "a,b", {{"a", "b"}}},
        {"final CR LF adds no row", "a,b\r\n", {{"a", "b"}}},
        {"rows ended by bare LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"rows ended by CR LF give no carriage return", "x,1\r\ny,2", {{"x", "1"}, {"y", "2"}}},
        {"byte-order mark skipped", QString(QChar(0xFEFF)) + "a,b", {{"a", "b"}}},
        {"empty fields", ",,", {{"", "", ""}}},
        {"empty line inside is a row of one empty field", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
        {"quoted line breaks stay in the field", "\"x\r\ny\",z\n", {{"x\r\ny", "z"}}},
        {"doubled quotes", "\"a \"\"b\"\" c\",d", {{"a \"b\" c", "d"}}},
        {"quoted empty field", "\"\",x", {{"", "x"}}},
        {"robustness: stray quote in an unquoted field is kept", "ab\"c,d", {{"ab\"c", "d"}}},
        {"robustness: rows of different lengths", "a\nb,c,d\n", {{"a"}, {"b", "c", "d"}}},
        {"name data rows", u"type,part,category,condition,value\n1,1,1,,张\r\n1,2,1,1,\"伟\"\r\n"_s,
         {{"type", "part", "category", "condition", "value"}, {"1", "1", "1", "", u"张"_s}, {"1", "2", "1", "1", u"伟"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Csv::parse(c.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().toStdString();
        // Compares whole row lists, so an extra empty row or field fails as surely as a wrong
        // value.
        EXPECT_EQ(parsed.value(), c.expected);
    }
}

TEST(CsvTest, UnclosedQuoteIsReportedWithItsLine)
{
    const struct {
        QString text;
        QString line;
    } cases[] = {
        {"a,\"bc\nd", u"第 1 行"_s},
        {"x\r\ny,\"open", u"第 2 行"_s},
        {"\"", u"第 1 行"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = Csv::parse(c.text);
        // Must stop the test here, since the error text is read next and exists only for a failed
        // parse.
        ASSERT_FALSE(parsed.ok());
        EXPECT_TRUE(parsed.error().contains(c.line)) << parsed.error().toStdString();
        EXPECT_TRUE(parsed.error().contains(u"引号没有闭合"_s));
    }
}
