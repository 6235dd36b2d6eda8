/*
 * Checks how a list of name and value pairs is read from stored JSON text and written back.
 * Reading runs through a table of inputs, where text that cannot be read as such a list gives an
 * empty list instead of an error. Writing is compared with the expected text and then fed back to
 * the parser, so the two directions have to agree.
 */
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"

#include <gtest/gtest.h>

namespace {

using Attrs = QList<CardAttrEntity>;

TEST(CardAttrEntity, ParseReadsTheStoredListAndNeverFails)
{
    struct Case {
        const char* name;
        QString text;
        Attrs expected;
    };
    // Two kinds of bad element behave differently. An element that is no object is dropped and its
    // neighbours survive, while an object whose name or value has the wrong type empties the whole
    // result, so the valid pair before the 7 is lost with it.
    const Case cases[] = {
        {"nominal: two attributes", QStringLiteral(R"([{"name":"年龄","value":"十八"},{"name":"门派","value":"青云"}])"),
         {{"年龄", "十八"}, {"门派", "青云"}}},
        {"nominal: keys in any order, blanks between tokens", QStringLiteral(R"( [ { "value" : "v" , "name" : "n" } ] )"),
         {{"n", "v"}}},
        {"absent or null name and value read as empty", QStringLiteral(R"([{"value":null},{}])"), {{"", ""}, {"", ""}}},
        {"elements that are no objects are skipped", QStringLiteral(R"([1,"x",null,[],{"name":"a","value":"b"}])"),
         {{"a", "b"}}},
        {"robustness: null text", QString(), {}},
        {"robustness: blank text", QStringLiteral(" \n\t"), {}},
        {"robustness: not JSON", QStringLiteral("[{\"name\":"), {}},
        {"robustness: an object, not a list", QStringLiteral(R"({"name":"a","value":"b"})"), {}},
        {"robustness: a number name spoils the whole list",
         QStringLiteral(R"([{"name":"a","value":"b"},{"name":7,"value":"c"}])"), {}},
        {"robustness: a boolean value spoils the whole list", QStringLiteral(R"([{"name":"a","value":true}])"), {}},
        {"robustness: empty list", QStringLiteral("[]"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardAttrEntity::parse(c.text), c.expected) << c.name;
}

TEST(CardAttrEntity, JsonStringIsCompactInKeyOrderAndRoundTrips)
{
    EXPECT_EQ(CardAttrEntity::toJsonString({}), QStringLiteral("")) << "no attributes are stored as the empty text";
    // QString compares null and empty as equal, so the check above would pass for a null string as
    // well; only this one tells them apart.
    EXPECT_FALSE(CardAttrEntity::toJsonString({}).isNull());

    const Attrs attrs{{"身高", "一米八"}, {"", ""}, {R"(引"号\)", "line\nbreak"}, {"emoji", "😀"}};
    const QString text = CardAttrEntity::toJsonString(attrs);
    EXPECT_TRUE(text.startsWith(QStringLiteral(R"([{"name":"身高","value":"一米八"},{"name":"","value":""},)")))
        << "compact, name before value, non-ASCII as it is: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(R"("name":"引\"号\\")"))) << text.toStdString();
    EXPECT_EQ(CardAttrEntity::parse(text), attrs);
}

TEST(CardAttrEntity, ToString)
{
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ((CardAttrEntity{"名", "值"}.toString()), QStringLiteral("CardAttrEntity(name: 名, value: 值)"));
}

} // namespace
