// One-key typesetting and the punctuation tables.
#include "app/config/app_settings.h"
#include "app/utils/write_format_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "support/overlay_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Options = WriteFormatUtil::Options;

// Called with parentheses, this is an ordinary function and not the u8 string prefix. It decodes a
// narrow literal as UTF-8, so the expected and actual strings go through the same conversion.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// One autoFormat call and its result. The options are filled by position: blank lines between
// paragraphs (-1 keeps the lines as they are), indentation, space removal, then spacing between
// Chinese and Latin runs.
struct FormatCase {
    const char* name;
    const char* input;
    Options options;
    const char* expected;
};

TEST(WriteFormatUtilAutoFormat, Paragraphs)
{
    // With a count of 0 or more, blank lines in the input are dropped first and the count is then
    // inserted between paragraphs, so 3 puts four line ends between 甲 and 乙. With -1 a blank line
    // stays a line of its own and is indented like the others. When removal and spacing are both
    // on, removal comes first: "iPhone 15" closes up to "iPhone15" before the run is spaced from
    // the Chinese around it.
    const FormatCase cases[] = {
        {"Windows line ends, blank lines and mixed indents, one blank line",
         "  第一段\r\n\r\n\t第二段\r\n\u3000\u3000第三段\r\n\r\n\r\n",
         {1, true, false, false},
         "\u3000\u3000第一段\n\n\u3000\u3000第二段\n\n\u3000\u3000第三段"},
        {"no blank lines", "甲\n\n乙\n", {0, true, false, false}, "\u3000\u3000甲\n\u3000\u3000乙"},
        {"three blank lines", "甲\n乙", {3, false, false, false}, "甲\n\n\n\n乙"},
        {"keep every line with indent", "甲\n\n乙", {-1, true, false, false}, "\u3000\u3000甲\n\u3000\u3000\n\u3000\u3000乙"},
        {"keep every line without indent", "甲\n\n乙", {-1, false, false, false}, "甲\n\n乙"},
        {"line of ideographic spaces is blank", "甲\n\u3000\u3000\u3000\n乙", {0, false, false, false}, "甲\n乙"},
        {"leading middle dot is indentation", "\u00B7\u00B7甲", {0, true, false, false}, "\u3000\u3000甲"},
        {"no-break space indentation is removed", "\u00A0 甲", {0, false, false, false}, "甲"},
        {"inner spaces survive without removal", "甲 乙", {0, true, false, false}, "\u3000\u3000甲 乙"},
        {"space removal keeps ideographic spaces", "a b\u3000c", {0, false, true, false}, "ab\u3000c"},
        {"Latin run inside Chinese", "我用iPhone15拍照", {0, false, false, true}, "我用 iPhone15 拍照"},
        {"digits inside Chinese", "第3次", {0, false, false, true}, "第 3 次"},
        {"alternating runs", "中a中b中", {0, false, false, true}, "中 a 中 b 中"},
        {"already spaced text does not change", "我用 iPhone 拍照", {0, false, false, true}, "我用 iPhone 拍照"},
        {"removal then spacing", "我 用 iPhone 15 拍 照", {0, false, true, true}, "我用 iPhone15 拍照"},
        {"empty text", "", {1, true, false, true}, ""},
        {"only blank lines", "\n\n\u3000\n", {1, true, false, true}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFormatUtil::autoFormat(u8(c.input), c.options), u8(c.expected)) << c.name;
}

TEST(WriteFormatUtilAutoFormat, OptionsComeFromThePreferencesUnlessGiven)
{
    QTemporaryDir folder;
    // The store must be open before the setters below, because the options left out of a call are
    // read back from it.
    ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
    AppSettings settings;
    ASSERT_TRUE(settings.setFormatLines(1).ok());
    // Defaults: indentation on, spaces kept, Chinese and Latin spaced.
    EXPECT_EQ(WriteFormatUtil::autoFormat(settings, u8("甲a b\n乙"), std::nullopt), u8("\u3000\u3000甲 a b\n\n\u3000\u3000乙"));
    ASSERT_TRUE(WriteSpUtil::setFormatIndent(false).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoRemoveSpace(true).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoChEnSpace(false).ok());
    // Space removal joins "a b", and with run spacing off nothing separates 甲 from the Latin text.
    // The line count of 1 is still in force, hence the blank line.
    EXPECT_EQ(WriteFormatUtil::autoFormat(settings, u8("甲a b\n乙"), std::nullopt), u8("甲ab\n\n乙"));
    // Explicit arguments win over all four stored options: no blank line, indentation back on, the
    // inner space kept and 甲 spaced from "a".
    EXPECT_EQ(WriteFormatUtil::autoFormat(settings, u8("甲a b\n乙"), 0, true, false, true), u8("\u3000\u3000甲 a b\n\u3000\u3000乙"));
    RvGlobal::reset();
}

class WriteFormatUtilToastTest : public OverlayFixture {};

TEST_F(WriteFormatUtilToastTest, TypesettingByThePreferencesSaysItIsDone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
    AppSettings settings;
    for (const QString& text : {u8("甲\n乙"), QString()}) {
        // A toast left from the previous round is dismissed first, so a showing toast below must
        // come from this round's call.
        if (auto last = RvToast::lastToast())
            last->dismiss();
        WriteFormatUtil::autoFormat(settings, text, 0);
        const auto toast = RvToast::lastToast();
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->isShowing()) << "on every call, an empty text too";
        EXPECT_EQ(toast->entry()->text(), u8("一键排版完成"));
        EXPECT_TRUE(overlay->toasts().contains(toast->entry()));
    }
    RvGlobal::reset();
}

TEST(WriteFormatUtil, GetIndent)
{
    // The result is the leading run of blanks, cut at the length given as second argument: three
    // ideographic spaces with a limit of 2 give two.
    EXPECT_EQ(WriteFormatUtil::getIndent(u8(" \t\u3000甲 "), 10), u8(" \t\u3000"));
    EXPECT_EQ(WriteFormatUtil::getIndent(u8("\u3000\u3000\u3000"), 2), u8("\u3000\u3000"));
    EXPECT_EQ(WriteFormatUtil::getIndent(u8("甲"), 1), QString());
    EXPECT_EQ(WriteFormatUtil::getIndent(QString(), 5), QString());
}

TEST(WriteFormatUtil, PairTables)
{
    // The straight quotes ' and " are their own partners, so they count as left and right at once.
    const char* pairs[][2] = {{"(", ")"},   {"'", "'"},   {"“", "”"}, {"\"", "\""}, {"（", "）"}, {"[", "]"},
                              {"「", "」"}, {"{", "}"},   {"｛", "｝"}, {"【", "】"}, {"《", "》"}, {"<", ">"}};
    for (const auto& p : pairs) {
        const QString left = u8(p[0]), right = u8(p[1]);
        EXPECT_TRUE(WriteFormatUtil::isPairCharLeft(left)) << p[0];
        EXPECT_TRUE(WriteFormatUtil::isPairCharRight(right)) << p[1];
        EXPECT_EQ(WriteFormatUtil::getPairCharRightOfLeft(left), right) << p[0];
        EXPECT_EQ(WriteFormatUtil::getPairCharLeftOfRight(right), left) << p[1];
        // For two-sided pairs the lookup must not work backwards: asking for the right partner of
        // ")" gives an empty string. Straight quotes are left out because they do find themselves.
        if (left != right) {
            EXPECT_EQ(WriteFormatUtil::getPairCharRightOfLeft(right), QString()) << p[1];
            EXPECT_EQ(WriteFormatUtil::getPairCharLeftOfRight(left), QString()) << p[0];
        }
    }
    EXPECT_FALSE(WriteFormatUtil::isPairCharLeft(u8("((")));
    EXPECT_FALSE(WriteFormatUtil::isPairCharLeft(u8("a")));
    EXPECT_EQ(WriteFormatUtil::getPairCharRightOfLeft(u8("甲")), QString());
    // This set is narrower than the right-hand table: ")" and "」" are valid right characters and
    // still answer false here.
    for (const char* single : {"'", "”", "\""})
        EXPECT_TRUE(WriteFormatUtil::isPairCharRightSingleKey(u8(single))) << single;
    for (const char* other : {")", "」", "“", ""})
        EXPECT_FALSE(WriteFormatUtil::isPairCharRightSingleKey(u8(other))) << other;
}

TEST(WriteFormatUtil, NeedAddJuHao)
{
    const QString noStop = u8(")'，,、：:-—”“\"）]」}｝】》>./。？?!！;；‘’ \u3000\n…");
    // Each entry is one UTF-16 unit, so the size equals the number of characters tested. A literal
    // decoded wrongly or edited by accident stops the test here, before the loop checks the wrong
    // characters.
    ASSERT_EQ(noStop.size(), 35);
    for (const QChar c : noStop)
        EXPECT_FALSE(WriteFormatUtil::needAddJuHao(QString(c))) << "U+" << std::hex << int(c.unicode());
    // Opening brackets need a full stop just as letters and digits do; their closing partners are
    // in the list above.
    for (const char* ch : {"中", "a", "7", "(", "（", "[", "「", "{", "｛", "【", "《", "<"})
        EXPECT_TRUE(WriteFormatUtil::needAddJuHao(u8(ch))) << ch;
}

TEST(WriteFormatUtil, IsPunctuation)
{
    // The first eight entries are the two ends of each of the four ASCII punctuation ranges.
    // Full-width letters and digits count as punctuation too, and so does the ideographic space.
    for (const char* p : {"!", "/", ":", "@", "[", "`", "{", "~", "\u3000", "。", "！", "Ａ", "１"})
        EXPECT_TRUE(WriteFormatUtil::isPunctuation(u8(p))) << p;
    // The text must be exactly one character, so "，，" and the empty string fail. The ASCII space
    // lies just below "!" and is not included.
    for (const char* p : {"a", "0", "中", "，，", "", " "})
        EXPECT_FALSE(WriteFormatUtil::isPunctuation(u8(p))) << p;
}

} // namespace
