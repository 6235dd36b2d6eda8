// The in-chapter search: literal, case-sensitive matches left to right without overlaps, the
// trailing "|" of a typed search text, and match lists that follow edits by searching only the
// changed stretch (checked against a whole search after each of many random edits).
#include "app/utils/literal_finder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FindCase {
    const char* name;
    QString typed;
    QString text;
    TextMatches expected;
};

TEST(LiteralFinderTest, FindsTheTypedTextAsItIs)
{
    const FindCase cases[] = {
        {"one match", u"夜色"_s, u"夜色深沉"_s, {{0, 2}}},
        {"several", u"风"_s, u"风吹风"_s, {{0, 1}, {2, 3}}},
        {"no overlaps, left first", u"aa"_s, u"aaaaa"_s, {{0, 2}, {2, 4}}},
        {"case matters", u"Ab"_s, u"ab AB Ab"_s, {{6, 8}}},
        {"dot", u"."_s, u"a.b"_s, {{1, 2}}},
        {"star and plus", u"a*+"_s, u"aaa a*+"_s, {{4, 7}}},
        {"brackets and question mark", u"(x)?[y]"_s, u"xy(x)?[y]"_s, {{2, 9}}},
        {"backslash and anchors", u"^\\$"_s, u"a^\\$b"_s, {{1, 4}}},
        {"a trailing | is dropped", u"风|"_s, u"风|风"_s, {{0, 1}, {2, 3}}},
        {"only the last |", u"a||"_s, u"a|a||"_s, {{0, 2}, {2, 4}}},
        {"a | inside stays", u"a|b"_s, u"ab a|b"_s, {{3, 6}}},
        {"nothing left after the |", u"|"_s, u"a|b||"_s, {}},
        {"empty", QString(), u"abc"_s, {}},
        {"absent", u"月"_s, u"夜色深沉"_s, {}},
        {"line breaks are text", u"沉\n他"_s, u"深沉\n他说"_s, {{1, 4}}},
    };
    for (const FindCase& c : cases) {
        const LiteralFinder finder(c.typed);
        EXPECT_EQ(finder.findAll(c.text), c.expected) << c.name;
    }
    EXPECT_TRUE(LiteralFinder(u"|"_s).findsNothing());
    EXPECT_EQ(LiteralFinder::termOf(u"abc|"_s), u"abc"_s);
}

// A stretch searched on its own finds what the whole search finds there, and no match that
// starts at or after the limit.
TEST(LiteralFinderTest, AStretchFindsOnlyTheMatchesStartingInIt)
{
    const LiteralFinder finder(u"ab"_s);
    const QString text = u"abxabxab"_s;
    TextMatches out;
    finder.findIn(QStringView(text).mid(2, 5), 2, 2, 6, out);
    EXPECT_EQ(out, (TextMatches{{3, 5}}));
    out.clear();
    finder.findIn(text, 0, 1, 7, out);
    EXPECT_EQ(out, (TextMatches{{3, 5}, {6, 8}})) << "a match may end past the limit";
}

struct EditCase {
    const char* name;
    QString typed;
    QString text;
    int pos;
    int removed;
    QString added;
};

QString applied(const EditCase& c)
{
    QString text = c.text;
    text.replace(c.pos, c.removed, c.added);
    return text;
}

TextMatches followed(const LiteralFinder& finder, const QString& before, int pos, int removed, const QString& added)
{
    QString after = before;
    after.replace(pos, removed, added);
    return followEdit(finder, finder.findAll(before), pos, removed, int(added.size()),
                      [&after](int at, int length) { return after.mid(at, length); });
}

// The edges where a stretch searched again meets the matches that stand: a match made or broken
// across either end of the edit, and a new alignment of overlapping candidates after it.
TEST(LiteralFinderTest, MatchesFollowAnEditAsAWholeSearchWouldFindThem)
{
    const EditCase cases[] = {
        {"typed before a match moves it", u"风"_s, u"夜风吹风"_s, 0, 0, u"深"_s},
        {"typing completes a match", u"风吹"_s, u"风 吹风吹"_s, 1, 1, QString()},
        {"typing breaks a match", u"风吹"_s, u"风吹风吹"_s, 1, 0, u"x"_s},
        {"a match across the edit's end", u"abc"_s, u"xbcabc"_s, 0, 1, u"a"_s},
        {"realigns overlapping candidates", u"aa"_s, u"baaaaaaa"_s, 0, 1, u"a"_s},
        {"shifts the alignment back", u"aa"_s, u"aaaaaaa"_s, 0, 1, QString()},
        {"deletes a match", u"风"_s, u"风吹风"_s, 2, 1, QString()},
        {"replaces everything", u"ab"_s, u"abab"_s, 0, 4, u"ba"_s},
        {"at the very end", u"ab"_s, u"xxa"_s, 3, 0, u"b"_s},
        {"into an empty text", u"ab"_s, QString(), 0, 0, u"abab"_s},
    };
    for (const EditCase& c : cases) {
        const LiteralFinder finder(c.typed);
        EXPECT_EQ(followed(finder, c.text, c.pos, c.removed, c.added), finder.findAll(applied(c))) << c.name;
    }
}

TEST(LiteralFinderTest, ManyRandomEditsAgreeWithAWholeSearch)
{
    QRandomGenerator random(28);
    const QString letters = u"ab\n"_s;
    const auto randomText = [&](int maxLength) {
        QString text;
        for (int i = random.bounded(maxLength + 1); i > 0; --i)
            text += letters[random.bounded(int(letters.size()))];
        return text;
    };
    for (const QString& typed : {u"a"_s, u"aa"_s, u"aba"_s, u"ab"_s, u"aaab"_s, u"a\nb"_s}) {
        const LiteralFinder finder(typed);
        QString text = randomText(40);
        TextMatches matches = finder.findAll(text);
        for (int step = 0; step < 2000; ++step) {
            const int pos = random.bounded(int(text.size()) + 1);
            const int removed = random.bounded(std::min(6, int(text.size()) - pos) + 1);
            const QString added = randomText(5);
            text.replace(pos, removed, added);
            // Moved in, as the editor hands its list over: the matches are edited where they stand.
            matches = followEdit(finder, std::move(matches), pos, removed, int(added.size()),
                                 [&text](int at, int length) { return text.mid(at, length); });
            ASSERT_EQ(matches, finder.findAll(text)) << qPrintable(typed) << " step " << step;
            if (text.size() > 80) {
                text.clear();
                matches.clear();
            }
        }
    }
}

} // namespace
