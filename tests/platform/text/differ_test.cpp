/*
 * Checks the text differ: the raw difference, the cleanups that reshape it and the time limit that
 * cuts the search short. A difference is a list of equal, deleted and inserted pieces; equal and
 * deleted ones joined give the old text, equal and inserted ones the new. Small cases are compared
 * piece by piece with the limit off, since only then is the result fixed. Random and very long
 * texts are checked through properties that hold whatever pieces come out. The cleanups change a
 * list in place, so tests work on copies where the original is still needed.
 */
#include "platform/text/differ.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <random>

namespace platform::text {
// Readable failure output: [=abc, -x, +y].
void PrintTo(const Diff& d, std::ostream* os)
{
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace
    // of Diff and not in the unnamed one below.
    const char sign = d.operation == DiffOperation::Equal ? '=' : d.operation == DiffOperation::Delete ? '-' : '+';
    *os << sign << '"' << d.text.toStdString() << '"';
}
} // namespace platform::text

using namespace platform::text;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Short names that keep the expected lists below readable as edit scripts.
Diff del(const QString& t) { return {DiffOperation::Delete, t}; }
Diff ins(const QString& t) { return {DiffOperation::Insert, t}; }
Diff eq(const QString& t) { return {DiffOperation::Equal, t}; }

struct CleanupCase {
    const char* name;
    DiffList input;
    DiffList expected;
};

// Runs one in-place cleanup over a table of cases. The cleanup is a parameter so that the merge
// and the semantic tests can share the loop.
template <class Cleanup>
void expectCleanups(std::initializer_list<CleanupCase> cases, Cleanup cleanup)
{
    for (const CleanupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the cleanup edits its argument, hence the copy.
        DiffList diffs = c.input;
        cleanup(diffs);
        EXPECT_EQ(diffs, c.expected);
    }
}

struct DiffCase {
    const char* name;
    QString oldText;
    QString newText;
    DiffList expected;
};

// Without a time limit the differ returns a smallest difference, so exact results can be checked.
Differ unlimitedDiffer()
{
    Differ d;
    // Zero switches the limit off; it does not mean that time is up at once.
    d.setTimeLimit(0ms);
    return d;
}

// Number of UTF-16 units deleted plus inserted, so a replaced character counts twice. A larger
// number means a coarser difference.
int editVolume(const DiffList& diffs)
{
    int n = 0;
    for (const Diff& d : diffs)
        if (d.operation != DiffOperation::Equal)
            n += int(d.text.size());
    return n;
}

// True if a surrogate stands without its partner: a high one not followed by a low one, or a low
// one not preceded by a high one. The tests for the end and the start of the string come first in
// each condition, which keeps the neighbour access within bounds.
bool hasSplitSurrogate(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate()))
            return true;
        if (s[i].isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

TEST(DifferTest, KnownSmallDifferences)
{
    // The two emoji share their high surrogate and differ only in the low one (D83D DE00 and D83D
    // DE01). A comparison by single UTF-16 units would keep D83D as equal text and replace half a
    // character.
    const QString grin = QString::fromUcs4(U"😀");
    const QString beam = QString::fromUcs4(U"😁");
    // Where text is replaced, the deletion comes before the insertion. That order is part of what
    // is compared, so a differ that emitted them the other way round would fail here.
    const DiffCase cases[] = {
        {"nominal: both empty", "", "", {}},
        {"nominal: equal texts give one equality", "abc", "abc", {eq("abc")}},
        {"nominal: insertion inside", "abc", "ab123c", {eq("ab"), ins("123"), eq("c")}},
        {"nominal: deletion inside", "a123bc", "abc", {eq("a"), del("123"), eq("bc")}},
        {"nominal: two insertions", "abc", "a123b456c", {eq("a"), ins("123"), eq("b"), ins("456"), eq("c")}},
        {"nominal: two deletions", "a123b456c", "abc", {eq("a"), del("123"), eq("b"), del("456"), eq("c")}},
        {"nominal: single character replaced", "a", "b", {del("a"), ins("b")}},
        {"nominal: sentence", "Apples are a fruit.", "Bananas are also fruit.",
         {del("Apple"), ins("Banana"), eq("s are a"), ins("lso"), eq(" fruit.")}},
        {"nominal: overlapping letters", "1ayb2", "abxab", {del("1"), eq("a"), del("y"), eq("b"), del("2"), ins("xab")}},
        {"nominal: old text inside the new one", "abcy", "xaxcxabc", {ins("xaxcx"), eq("abc"), del("y")}},
        {"nominal: long equal stretches",
         "ABCDa=bcd=efghijklmnopqrsEFGHIJKLMNOefg", "a-bcd-efghijklmnopqrs",
         {del("ABCD"), eq("a"), del("="), ins("-"), eq("bcd"), del("="), ins("-"), eq("efghijklmnopqrs"),
          del("EFGHIJKLMNOefg")}},
        {"chinese: two words replaced", u"我今天去了北京"_s, u"我明天去了上海"_s,
         {eq(u"我"_s), del(u"今"_s), ins(u"明"_s), eq(u"天去了"_s), del(u"北京"_s), ins(u"上海"_s)}},
        {"chinese: sentence added at the end", u"他走了。"_s, u"他走了。她没有回头。"_s,
         {eq(u"他走了。"_s), ins(u"她没有回头。"_s)}},
        {"robustness: a character beyond the basic plane is never cut in half", "a" + grin + "b",
         "a" + beam + "b", {eq("a"), del(grin), ins(beam), eq("b")}},
    };
    const Differ differ = unlimitedDiffer();
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument turns line mode off, because comparing by lines first may miss the
        // smallest difference.
        EXPECT_EQ(differ.diff(c.oldText, c.newText, false), c.expected);
    }
}

TEST(DifferTest, MergeJoinsNeighboursAndFactorsCommonText)
{
    // Shows the normal form that merging aims at: neighbours of one kind joined, common ends moved
    // into equalities, empty pieces gone. Deleting "adc" and inserting "abc" share "a" and "c",
    // which leaves only "d" against "b". An edit may slide when the text stays the same: "a" +
    // [ba] + "c" and [ab] + "ac" both give "abac", and the second needs one piece less.
    expectCleanups({
        {"nothing to merge", {eq("a"), del("b"), ins("c")}, {eq("a"), del("b"), ins("c")}},
        {"equalities joined", {eq("a"), eq("b"), eq("c")}, {eq("abc")}},
        {"deletions joined", {del("a"), del("b"), del("c")}, {del("abc")}},
        {"insertions joined", {ins("a"), ins("b"), ins("c")}, {ins("abc")}},
        {"interleaved edits joined", {del("a"), ins("b"), del("c"), ins("d"), eq("e"), eq("f")},
         {del("ac"), ins("bd"), eq("ef")}},
        {"common prefix and suffix factored out", {del("a"), ins("abc"), del("dc")},
         {eq("a"), del("d"), ins("b"), eq("c")}},
        {"factored text joins the equalities around", {eq("x"), del("a"), ins("abc"), del("dc"), eq("y")},
         {eq("xa"), del("d"), ins("b"), eq("cy")}},
        {"single edit slides left", {eq("a"), ins("ba"), eq("c")}, {ins("ab"), eq("ac")}},
        {"single edit slides right", {eq("c"), ins("ab"), eq("a")}, {eq("ca"), ins("ba")}},
        {"sliding left twice", {eq("a"), del("b"), eq("c"), del("ac"), eq("x")}, {del("abc"), eq("acx")}},
        {"sliding right twice", {eq("x"), del("ca"), eq("c"), del("b"), eq("a")}, {eq("xca"), del("cba")}},
        {"empty pieces dropped", {del("b"), ins("ab"), eq("c")}, {ins("a"), eq("bc")}},
        {"empty equality dropped", {eq(""), ins("a"), eq("b")}, {ins("a"), eq("b")}},
    }, [](DiffList& diffs) { Differ::cleanupMerge(diffs); });
}

TEST(DifferTest, SemanticCleanupGivesReadableEdits)
{
    // Trades a small difference for one that people can read. With "a" deleted, "b" kept and "c"
    // deleted, the "b" is chance agreement: it becomes part of both sides, deletion "abc" and
    // insertion "b". Removing one equality can make an earlier one too short beside the grown
    // edit, so the check has to go back. For overlaps between a deletion and an insertion, two
    // characters in edits of five are left alone, while three in edits of six become an equality.
    expectCleanups({
        {"empty", {}, {}},
        {"no elimination", {del("ab"), ins("cd"), eq("12"), del("e")}, {del("ab"), ins("cd"), eq("12"), del("e")}},
        {"long equality kept", {del("abc"), ins("ABC"), eq("1234"), del("wxyz")},
         {del("abc"), ins("ABC"), eq("1234"), del("wxyz")}},
        {"short equality between edits removed", {del("a"), eq("b"), del("c")}, {del("abc"), ins("b")}},
        {"removal reaches back", {del("ab"), eq("cd"), del("e"), eq("f"), ins("g")}, {del("abcdef"), ins("cdfg")}},
        {"several removals", {ins("1"), eq("A"), del("B"), ins("2"), eq("_"), ins("1"), eq("A"), del("B"), ins("2")},
         {del("AB_AB"), ins("1A2_1A2")}},
        {"edit moved to word boundaries", {eq("The c"), del("ow and the c"), eq("at.")},
         {eq("The "), del("cow and the "), eq("cat.")}},
        {"edit moved to blank lines", {eq("AAA\r\n\r\nBBB"), ins("\r\nDDD\r\n\r\nBBB"), eq("\r\nEEE")},
         {eq("AAA\r\n\r\n"), ins("BBB\r\nDDD\r\n\r\n"), eq("BBB\r\nEEE")}},
        {"edit moved to line breaks", {eq("AAA\r\nBBB"), ins(" DDD\r\nBBB"), eq(" EEE")},
         {eq("AAA\r\n"), ins("BBB DDD\r\n"), eq("BBB EEE")}},
        {"edit moved to the start", {eq("a"), del("a"), eq("ax")}, {del("a"), eq("aax")}},
        {"edit moved to the end", {eq("xa"), del("a"), eq("a")}, {eq("xaa"), del("a")}},
        {"small overlap kept as edits", {del("abcxx"), ins("xxdef")}, {del("abcxx"), ins("xxdef")}},
        {"overlap shown as equality", {del("abcxxx"), ins("xxxdef")}, {del("abc"), eq("xxx"), ins("def")}},
        {"reverse overlap shown as equality", {del("xxxabc"), ins("defxxx")}, {ins("def"), eq("xxx"), del("abc")}},
        {"two overlaps", {del("abcd1212"), ins("1212efghi"), eq("----"), del("A3"), ins("3BC")},
         {del("abcd"), eq("1212"), ins("efghi"), eq("----"), del("A"), eq("3"), ins("BC")}},
        {"chinese: new paragraph keeps its line and indent", {eq(u"第一段。\n　　"_s), ins(u"新的一句。\n　　"_s), eq(u"第二段。"_s)},
         {eq(u"第一段。\n"_s), ins(u"　　新的一句。\n"_s), eq(u"　　第二段。"_s)}},
        {"chinese: overlap shown as equality", {del(u"他说了一句话"_s), ins(u"一句话也没说"_s)},
         {del(u"他说了"_s), eq(u"一句话"_s), ins(u"也没说"_s)}},
    }, [](DiffList& diffs) { Differ::cleanupSemantic(diffs); });
}

TEST(DifferTest, EfficiencyCleanupWeighsTheEditCost)
{
    // The edit cost sets how long an equality must be to earn its place. At cost 4 "wxyz" stays
    // and "xyz" is folded into the edits around it; at cost 5 "wxyz" goes too.
    const struct {
        const char* name;
        int editCost;
        DiffList input;
        DiffList expected;
    } cases[] = {
        {"empty", 4, {}, {}},
        {"equality as long as the cost kept", 4, {del("ab"), ins("12"), eq("wxyz"), del("cd"), ins("34")},
         {del("ab"), ins("12"), eq("wxyz"), del("cd"), ins("34")}},
        {"four edits around a short equality", 4, {del("ab"), ins("12"), eq("xyz"), del("cd"), ins("34")},
         {del("abxyzcd"), ins("12xyz34")}},
        {"three edits around a very short equality", 4, {ins("12"), eq("x"), del("cd"), ins("34")},
         {del("xcd"), ins("12x34")}},
        {"removal reaches back", 4, {del("ab"), ins("12"), eq("xy"), ins("34"), eq("z"), del("cd"), ins("56")},
         {del("abxyzcd"), ins("12xy34z56")}},
        {"higher cost removes longer equalities", 5, {del("ab"), ins("12"), eq("wxyz"), del("cd"), ins("34")},
         {del("abwxyzcd"), ins("12wxyz34")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cost is a setting of the instance, so this cleanup is called on an object, unlike
        // the two above.
        Differ differ;
        differ.setEditCost(c.editCost);
        DiffList diffs = c.input;
        differ.cleanupEfficiency(diffs);
        EXPECT_EQ(diffs, c.expected);
    }
}

TEST(DifferTest, EqualVersionShowsOnlyOneEquality)
{
    // Repeated paragraphs offer many false matches between lines, yet equal texts must come out as
    // a single piece, not one piece per line.
    const QString chapter = u"　　第一章 风起\n\n　　夜色渐深，城门早已关闭。\n"_s.repeated(20);
    Differ differ;
    DiffList diffs = differ.diff(chapter, chapter);
    Differ::cleanupSemantic(diffs);
    EXPECT_EQ(diffs, DiffList{eq(chapter)});
}

// Applying the difference to the old text always gives the new one, whatever the texts, the mode
// and the cleanup; without a deadline the raw difference is also a smallest one.
TEST(DifferTest, PropertyDiffTurnsOldTextIntoNewText)
{
    // A small alphabet makes chance matches frequent, which is where the differ has choices to
    // make. It also holds a character of two UTF-16 units and a lone high surrogate, which is not
    // valid text but can occur in a QString.
    const QStringList alphabet = {"a", "b", "c", " ", "\n", u"我"_s, u"你"_s, u"。"_s, u"　"_s,
                                  QString::fromUcs4(U"😀"), QString(QChar(0xD800))};
    // The fixed seed makes a failing round, named by its number in the trace, come back on the
    // next run.
    std::mt19937 rng(20240305);
    // The length counts entries of the alphabet, not UTF-16 units, and may be 0, so empty texts
    // are tested as well.
    auto randomText = [&](int maxLength) {
        QString s;
        const int n = std::uniform_int_distribution<int>(0, maxLength)(rng);
        for (int i = 0; i < n; ++i)
            s += alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(rng)];
        return s;
    };
    // Makes a related text by up to six replacements. It may change nothing at all, and it may cut
    // a surrogate pair in half, which yields lone surrogates of both kinds.
    auto mutate = [&](QString s) {
        const int edits = std::uniform_int_distribution<int>(0, 6)(rng);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, s.size())(rng);
            // The position may be the very end, where nothing is left to cut and the replacement
            // is appended; the minimum keeps the cut within the text.
            const qsizetype cut = std::min<qsizetype>(s.size() - at, std::uniform_int_distribution<int>(0, 5)(rng));
            s.replace(at, cut, randomText(6));
        }
        return s;
    };
    // Code points, a lone surrogate counting as one of its own (QString::toUcs4 would make every
    // lone surrogate the same replacement character).
    auto toCodePoints = [](const QString& s) {
        std::vector<uint> out;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                out.push_back(QChar::surrogateToUcs4(s[i], s[i + 1]));
                // The low half was consumed together with the high one. Values from pairs start at
                // 0x10000, so they cannot be confused with a lone surrogate, which keeps its own
                // value.
                ++i;
            } else {
                out.push_back(s[i].unicode());
            }
        }
        return out;
    };
    // Length of a longest common subsequence by code point, for the smallest-difference check.
    auto lcs = [&](const QString& a, const QString& b) {
        const std::vector<uint> x = toCodePoints(a), y = toCodePoints(b);
        // Two rows are enough, as each cell needs only the row above and the cell to its left.
        // Column 0 is never written and stays 0 in both rows, the length against an empty text.
        std::vector<int> prev(size_t(y.size()) + 1, 0), cur(prev.size(), 0);
        for (size_t i = 1; i <= x.size(); ++i) {
            for (size_t j = 1; j <= y.size(); ++j)
                cur[j] = x[i - 1] == y[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], cur[j - 1]);
            // After the swap the finished row is in prev, also after the last character; if the
            // first text is empty, prev still holds zeros and the result is 0.
            std::swap(prev, cur);
        }
        return prev.back();
    };
    auto codePoints = [&](const QString& s) { return int(toCodePoints(s).size()); };

    Differ limited;
    const Differ unlimited = unlimitedDiffer();
    for (int round = 0; round < 400; ++round) {
        // Multiples of four are even, so long texts are always two unrelated ones. Odd rounds
        // compare a short text with an edited copy of itself.
        const bool longTexts = round % 4 == 0;
        const QString a = randomText(longTexts ? 400 : 30);
        const QString b = round % 2 ? mutate(a) : randomText(longTexts ? 400 : 30);
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The first differ keeps its default time limit, the second has none; both must turn one
        // text into the other in either mode.
        for (const Differ* differ : std::initializer_list<const Differ*>{&limited, &unlimited}) {
            for (bool lineMode : {false, true}) {
                DiffList raw = differ->diff(a, b, lineMode);
                ASSERT_EQ(Differ::oldText(raw), a);
                ASSERT_EQ(Differ::newText(raw), b);
                for (qsizetype i = 0; i < raw.size(); ++i) {
                    // The raw list must already be in normal form: no empty piece, and no two
                    // neighbours of the same kind.
                    ASSERT_FALSE(raw[i].text.isEmpty());
                    if (i > 0) {
                        ASSERT_NE(raw[i].operation, raw[i - 1].operation);
                    }
                    // If an input holds a lone surrogate, some piece has to hold it too, so the
                    // check makes sense only when both texts are free of them.
                    if (!hasSplitSurrogate(a) && !hasSplitSurrogate(b)) {
                        ASSERT_FALSE(hasSplitSurrogate(raw[i].text));
                    }
                }
                // Only a search without limit and without line mode promises the smallest result.
                if (differ == &unlimited && !lineMode) {
                    int volume = 0;
                    for (const Diff& d : raw)
                        if (d.operation != DiffOperation::Equal)
                            volume += codePoints(d.text);
                    // Whatever is outside a longest common subsequence must be deleted or
                    // inserted. For "abc" and "ab123c" that is 3 + 6 - 2 * 3 = 3, the inserted
                    // "123". Counting is by code point, so that a replaced emoji counts as two and
                    // not as four units.
                    ASSERT_EQ(volume, codePoints(a) + codePoints(b) - 2 * lcs(a, b));
                }
                DiffList semantic = raw;
                Differ::cleanupSemantic(semantic);
                ASSERT_EQ(Differ::oldText(semantic), a);
                ASSERT_EQ(Differ::newText(semantic), b);
                // Starts again from the raw list, so each cleanup is judged by itself and a fault
                // in one cannot hide in the other.
                DiffList efficient = raw;
                differ->cleanupEfficiency(efficient);
                ASSERT_EQ(Differ::oldText(efficient), a);
                ASSERT_EQ(Differ::newText(efficient), b);
            }
        }
    }
}

namespace {

// Two long chapters of random Chinese characters; the second has a few hundred scattered edits.
struct LongTexts {
    QString oldText;
    QString newText;
};

QString randomChinese(std::mt19937& rng, int length)
{
    // This range lies within the basic plane and outside the surrogates, so the number of
    // characters equals the number of UTF-16 units.
    std::uniform_int_distribution<int> ch(0x4E00, 0x9FA5);
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += QChar(char16_t(ch(rng)));
    return s;
}

// The number of edits is an upper bound for separate changes, as later ones may fall on earlier
// ones. Each swaps three characters for four, so 300 edits turn 200,000 characters into 200,300.
LongTexts scatteredEdits(int length, int edits)
{
    std::mt19937 rng(7);
    LongTexts t;
    t.oldText = randomChinese(rng, length);
    t.newText = t.oldText;
    for (int e = 0; e < edits; ++e) {
        // Staying ten short of the end leaves room for the three characters replaced. The text
        // must have at least ten characters, or the range of positions would be invalid.
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, t.newText.size() - 10)(rng);
        t.newText.replace(at, 3, randomChinese(rng, 4));
    }
    return t;
}

} // namespace

TEST(DifferTest, PassedDeadlineGivesCoarserButCorrectDifference)
{
    const LongTexts t = scatteredEdits(200000, 300);

    // The exact result serves as the yardstick for the hurried one below.
    const DiffList precise = unlimitedDiffer().diff(t.oldText, t.newText);
    ASSERT_EQ(Differ::newText(precise), t.newText);

    // A clock that jumps a quarter second at each look: the one-second limit passes almost at once.
    auto now = std::chrono::steady_clock::time_point{};
    int looks = 0;
    Differ hurried;
    hurried.setTimeLimit(1000ms);
    // Time moves only when the differ asks for it, so the outcome does not depend on the speed of
    // the machine. The first look gives 250 ms and the fifth 1250 ms, a full second later. The
    // counter and the time are captured by reference and must outlive the differ's use of the
    // clock.
    hurried.setClock([&] {
        ++looks;
        now += 250ms;
        return now;
    });
    DiffList coarse = hurried.diff(t.oldText, t.newText);
    // One look could only fix the starting time; more of them show that the clock is consulted
    // during the comparison.
    EXPECT_GT(looks, 1);
    EXPECT_EQ(Differ::oldText(coarse), t.oldText);
    EXPECT_EQ(Differ::newText(coarse), t.newText);
    // More text deleted and inserted than in the exact result proves that the search was cut
    // short, while the checks above show that it stayed correct.
    EXPECT_GT(editVolume(coarse), editVolume(precise));

    // The cleanup has to cope with the large blocks left by a cut-off search and still preserve
    // both texts.
    Differ::cleanupSemantic(coarse);
    EXPECT_EQ(Differ::oldText(coarse), t.oldText);
    EXPECT_EQ(Differ::newText(coarse), t.newText);
}

// Two unrelated 200,000-character texts would take minutes to compare exactly; with the one-second
// limit the comparison ends, as whole deletions and insertions where it ran out of time. The bound
// is generous on purpose: it tells "the deadline is kept" from "no deadline", not speed.
TEST(DifferTest, UnrelatedLongTextsReturnNearTheTimeLimit)
{
    std::mt19937 rng(11);
    // Both texts come from one generator, one after the other, so they differ although the seed is
    // fixed.
    const QString a = randomChinese(rng, 200000);
    const QString b = randomChinese(rng, 200000);
    Differ differ;
    // Unlike the test above, this one runs against real time, since no clock is set.
    differ.setTimeLimit(1000ms);
    QElapsedTimer timer;
    timer.start();
    DiffList diffs = differ.diff(a, b);
    Differ::cleanupSemantic(diffs);
    // Taken after the cleanup, so its time counts as well. The limit is set on the differ, and the
    // static cleanup knows nothing of it; a cleanup that became very slow on huge edits would fail
    // here too.
    const qint64 elapsed = timer.elapsed();
    EXPECT_EQ(Differ::oldText(diffs), a);
    EXPECT_EQ(Differ::newText(diffs), b);
    EXPECT_LT(elapsed, 20000);
}
