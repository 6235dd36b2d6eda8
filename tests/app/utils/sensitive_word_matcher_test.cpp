// The sensitive-word matcher: which word a position takes, literal and case-sensitive matching,
// the list's limits, and the update after an edit against a scan of the whole new text.
#include "app/utils/sensitive_word_matcher.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Spans = SensitiveWordMatcher::Spans;

// A refused list fails the test without stopping it: the caller then works on a
// default-constructed matcher. error() is read only when ok() is false, since only a refused build
// has one.
SensitiveWordMatcher built(const QStringList& words)
{
    auto matcher = SensitiveWordMatcher::build(words);
    EXPECT_TRUE(matcher.ok()) << (matcher.ok() ? "" : matcher.error().toStdString());
    return matcher.ok() ? std::move(matcher.value()) : SensitiveWordMatcher();
}

// Spans are half-open, so the length is e - s: {0, 2} in "abc" gives "ab". Used only to make a
// failed comparison readable.
QStringList texts(const QString& text, const Spans& spans)
{
    QStringList out;
    for (const auto& [s, e] : spans)
        out << text.mid(s, e - s);
    return out;
}

// Position comes first, list order second: the scan takes the leftmost start, then the first
// listed word that fits there, not the longest, and goes on from the end of that match.
TEST(SensitiveWordMatcherTest, EachPositionTakesTheFirstWordInListOrderAndMatchesNeverOverlap)
{
    struct Row {
        const char* name;
        QStringList words;
        QString text;
        Spans expected;
    };
    // Offsets count QChars. In "xabcabd" with ab before abc, position 1 takes {1, 3}, the scan
    // resumes at the c, and position 4 takes {4, 6}. In "aaaaa" the fifth a stays free, since {0,
    // 2} and {2, 4} use up the first four. An emoji takes two QChars, so the second one in "😀😀笑"
    // starts at 2 and the match ends at 5.
    const Row rows[] = {
        {"nominal: ab before abc marks the first two letters", {u"ab"_s, u"abc"_s}, u"abc"_s, {{0, 2}}},
        {"nominal: abc before ab marks all three", {u"abc"_s, u"ab"_s}, u"abc"_s, {{0, 3}}},
        {"nominal: the shorter word first wins even where the longer one occurs", {u"ab"_s, u"abc"_s},
         u"xabcabd"_s, {{1, 3}, {4, 6}}},
        {"nominal: a later word deeper in the trie still counts where the first is absent", {u"abc"_s, u"ab"_s},
         u"abd"_s, {{0, 2}}},
        {"nominal: three occurrences of one word", {u"敏感"_s}, u"敏感，敏感又敏感"_s, {{0, 2}, {3, 5}, {6, 8}}},
        {"nominal: the scan goes on after a match, not inside it", {u"aa"_s}, u"aaaaa"_s, {{0, 2}, {2, 4}}},
        {"nominal: the leftmost start wins over an earlier word starting later", {u"bc"_s, u"ab"_s}, u"abc"_s,
         {{0, 2}}},
        {"edge: a full stop is a full stop", {u"a.c"_s}, u"abc a.c"_s, {{4, 7}}},
        {"edge: an asterisk, a bracket and a vertical bar are themselves", {u"a*"_s, u"(b"_s, u"|"_s},
         u"aaa* (b) x|y"_s, {{2, 4}, {5, 7}, {10, 11}}},
        {"edge: a list that ends with a vertical bar", {u"甲"_s, u"|"_s}, u"甲|乙"_s, {{0, 1}, {1, 2}}},
        {"edge: a backslash and a dollar sign", {u"\\d"_s, u"$1"_s}, u"1\\d2$1"_s, {{1, 3}, {4, 6}}},
        {"edge: matching is case-sensitive", {u"ABC"_s}, u"abc Abc ABC"_s, {{8, 11}}},
        {"edge: a word beyond the basic plane", {u"😀笑"_s}, u"😀😀笑"_s, {{2, 5}}},
        {"edge: empty words are skipped, repeated ones take their first place", {QString(), u"b"_s, u"b"_s}, u"abc"_s,
         {{1, 2}}},
        {"edge: a word longer than the text", {u"abcdef"_s}, u"abc"_s, {}},
        {"edge: nothing to find in an empty text", {u"a"_s}, QString(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SensitiveWordMatcher matcher = built(row.words);
        // The streamed part runs only when the comparison fails, so the second findAll costs
        // nothing in a passing run.
        EXPECT_EQ(matcher.findAll(row.text), row.expected) << texts(row.text, matcher.findAll(row.text)).join(u',').toStdString();
    }
}

TEST(SensitiveWordMatcherTest, AListWithoutWordsFindsNothingAndAnOversizedListIsRefused)
{
    // A list of nothing but empty words builds successfully and gives an empty matcher; only size
    // makes build fail here.
    const SensitiveWordMatcher none = built({QString(), QString()});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.findAll(u"任何文字"_s).isEmpty());

    // Half the limit plus one, given twice, is over the limit by one or two characters. Both
    // entries are the same word, so the refusal also shows that repeats count towards the total.
    const QString half(SensitiveWordMatcher::kMaxTotalLength / 2 + 1, u'字');
    const auto tooLarge = SensitiveWordMatcher::build({half, half});
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), SensitiveWordMatcher::kTooLarge);
}

TEST(SensitiveWordMatcherTest, TheAlternationEscapesEveryWordAndMatchesTheSameAsTheMatcher)
{
    // The order carries over to the pattern: a regular expression tries alternatives from left to
    // right, so ab before abc wins there just as it does in the matcher.
    const QStringList words{u"ab"_s, u"abc"_s, u"a.c"_s, u"*"_s, u"|"_s, u"(x)"_s, u"\\"_s};
    EXPECT_EQ(SensitiveWordMatcher::alternation(words), u"ab|abc|a\\.c|\\*|\\||\\(x\\)|\\\\"_s);
    const QRegularExpression pattern(SensitiveWordMatcher::alternation(words));
    ASSERT_TRUE(pattern.isValid());
    // "axc" is there to catch an unescaped full stop, which would match it. The expected matches
    // are ab, a.c, *, |, (x), the backslash, and the ab of "abd" at {22, 24}.
    const QString text = u"abc a.c axc * | (x) \\ abd"_s;
    Spans byPattern;
    // globalMatch also goes from left to right without overlaps, so its captures can be compared
    // span by span with findAll.
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        byPattern.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    EXPECT_EQ(built(words).findAll(text), byPattern);
}

TEST(SensitiveWordMatcherTest, AnUpdateAfterAnEditGivesWhatAScanOfTheWholeNewTextGives)
{
    struct Row {
        const char* name;
        QStringList words;
        QString text;
        // pos and removed refer to the text before the edit: that many characters are taken out at
        // pos and added is put in their place.
        int pos, removed;
        QString added;
    };
    // Two rows reach beyond the edited characters. "abd ab" becomes "abc ab": the old match {0, 2}
    // ends where the edit begins, yet it must grow to {0, 3} because abc is listed first.
    // "xbababababa" becomes "abababababa": the ba matches at 1, 3, 5, 7 and 9 all give way to ab
    // matches at 0, 2, 4, 6 and 8, although only the first character changed.
    const Row rows[] = {
        {"nominal: a new occurrence typed", {u"敏感"_s}, u"前文敏感后文"_s, 6, 0, u"敏感"_s},
        {"nominal: typing inside a match breaks it", {u"敏感"_s}, u"敏感敏感"_s, 1, 0, u"x"_s},
        {"nominal: a deletion joins a word", {u"ab"_s}, u"axb ab"_s, 1, 1, QString()},
        {"edge: the edit changes the choice a few positions before it", {u"abc"_s, u"ab"_s}, u"abd ab"_s, 2, 1, u"c"_s},
        {"edge: a chain of matches behind the edit moves by one", {u"ab"_s, u"ba"_s}, u"xbababababa"_s, 0, 1, u"a"_s},
        {"edge: an edit at the very start", {u"ab"_s}, u"bab"_s, 0, 0, u"a"_s},
        {"edge: an edit at the very end", {u"ab"_s}, u"aba"_s, 3, 0, u"b"_s},
        {"edge: everything removed", {u"ab"_s}, u"abab"_s, 0, 4, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SensitiveWordMatcher matcher = built(row.words);
        // The matches must come from the text before the edit, while update gets the text after
        // it; the position and the two lengths tell it how old offsets map to new ones.
        Spans matches = matcher.findAll(row.text);
        QString after = row.text;
        after.replace(row.pos, row.removed, row.added);
        matcher.update(matches, after, row.pos, row.removed, int(row.added.size()));
        EXPECT_EQ(matches, matcher.findAll(after));
    }
}

TEST(SensitiveWordMatcherTest, ManyRandomEditsKeepTheMatchesThoseOfTheWholeText)
{
    // Words that overlap one another in every way over a small alphabet, so that edits move the
    // scan's choices before them and chains of matches behind them.
    const QStringList words{u"ab"_s, u"aba"_s, u"bab"_s, u"b"_s, u"abba"_s, u"ca"_s, u"aac"_s, u"cccc"_s};
    const QString alphabet = u"abc"_s;
    const SensitiveWordMatcher matcher = built(words);
    // The fixed seed repeats the same edits on each run, so the step named in a failure can be
    // reached again.
    QRandomGenerator rng(28);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += alphabet[rng.bounded(int(alphabet.size()))];
    Spans matches = matcher.findAll(text);
    int reads = 0;
    for (int step = 0; step < 3000; ++step) {
        // The upper bound is exclusive, so the + 1 lets an edit land at the very end. removed is
        // then cut to what is left after pos, which is 0 there, and an empty text still gives the
        // valid position 0.
        const int pos = rng.bounded(int(text.size()) + 1);
        const int removed = std::min(int(rng.bounded(4)), int(text.size()) - pos);
        QString added;
        for (int n = rng.bounded(4); n > 0; --n)
            added += alphabet[rng.bounded(int(alphabet.size()))];
        text.replace(pos, removed, added);
        // The lambda holds text by reference and is called after the replace, so update reads the
        // new text through it.
        const SensitiveWordMatcher::TextReader read = [&](int from, int length) {
            ++reads;
            return text.mid(from, length);
        };
        matcher.update(matches, int(text.size()), read, pos, removed, int(added.size()));
        // The matches are carried into the next step, so one wrong update would spoil those after
        // it; the assertion stops at the first.
        ASSERT_EQ(matches, matcher.findAll(text)) << "step " << step << " at " << pos;
    }
    // Shows that the reader overload really fetched its text through the callback.
    EXPECT_GT(reads, 0);
}

TEST(SensitiveWordMatcherTest, AnUpdateReadsOnlyTheStretchAroundTheEdit)
{
    const SensitiveWordMatcher matcher = built({u"敏感词"_s, u"违禁"_s});
    QString text;
    // Each round adds 22 characters, so the loop ends at 100012, well over the 1000 characters
    // allowed to the update below.
    while (text.size() < 100000)
        text += u"　　夜色深沉，敏感词在城外，违禁的风吹过。\n"_s;
    Spans matches = matcher.findAll(text);
    // 50000 is 2272 whole lines plus 16 characters, directly behind an existing 违禁, so the
    // inserted word makes a second match touching the first. All later matches have to move by two
    // without their text being read.
    const int pos = 50000;
    text.insert(pos, u"违禁"_s);
    qsizetype read = 0;
    const SensitiveWordMatcher::TextReader reader = [&](int from, int length) {
        const QString part = text.mid(from, length);
        // Counts the characters handed over, not those asked for, as mid shortens a request that
        // runs past the end.
        read += part.size();
        return part;
    };
    matcher.update(matches, int(text.size()), reader, pos, 0, 2);
    EXPECT_EQ(matches, matcher.findAll(text));
    EXPECT_LT(read, 1000) << "a key reads the edit's neighbourhood, not the chapter";
}

} // namespace
