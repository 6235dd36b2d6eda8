// The long text kept in pieces: every edit and every read agrees with the same edits on one
// string, across piece boundaries, pieces that grow and split, and edits spanning many pieces.
#include "app/utils/chunked_text.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString letters(int n, int seed)
{
    // Stepping by 7 through 40 characters runs through all forty before repeating, since 7 and 40
    // share no factor, so neighbours differ. With seed 1 the first three characters are 甲 plus 1,
    // 8 and 15. A read that is off by 4096 characters shows as a mismatch too, because 4096 leaves
    // 16 when divided by 40.
    QString out;
    for (int i = 0; i < n; ++i)
        out += QChar(u'甲' + (i * 7 + seed) % 40);
    return out;
}

TEST(ChunkedText, EditsAndReadsAgreeWithOneString)
{
    // A pos of -1 stands for the end of the text and a length of -1 for the whole text; inserted
    // is the number of generated letters to put in.
    struct Row {
        const char* name;
        int pos;
        int length;
        int inserted;
    } rows[] = {
        {"insert at the start", 0, 0, 3},
        {"insert at the end", -1, 0, 2},
        {"insert at a piece boundary", 4096, 0, 1},
        {"replace across a piece boundary", 4090, 12, 5},
        {"remove across many pieces", 100, 12000, 0},
        {"insert more than two pieces into one", 5000, 0, 9000},
        {"remove everything", 0, -1, 0},
        {"past the end is clamped", 30000, 5, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString expected = letters(20000, 1);
        ChunkedText text(expected);
        text.replace(10, 0, u"x");  // the whole string is no longer what was loaded
        expected.insert(10, u'x');
        // QString ignores a replace that starts past its end, so the model needs the clamped
        // position. For pos 30000 the text holds 20001 characters: pos becomes 20001, the length
        // becomes 0, and the one new letter is appended.
        const int pos = row.pos < 0 ? int(expected.size()) : std::min(row.pos, int(expected.size()));
        const int length = row.length < 0 ? int(expected.size()) - pos
                                          : std::min(row.length, int(expected.size()) - pos);
        const QString with = letters(row.inserted, 3);
        // The text under test gets the row's own position and length, unclamped, so that its
        // handling of 30000 is what gets compared with the model.
        text.replace(row.pos < 0 ? expected.size() : row.pos, row.length < 0 ? expected.size() : row.length, with);
        expected.replace(pos, length, with);
        EXPECT_EQ(text.size(), expected.size());
        // The 5000 characters asked for are more than the 4096 between two boundaries, and the
        // last offset leaves three to read. After everything is removed that offset is -3 and 4095
        // lies past the end, so out-of-range reads are compared too.
        for (int at : {0, 4095, 4096, 8190, int(expected.size()) / 2, int(expected.size()) - 3})
            EXPECT_EQ(text.mid(at, 5000), expected.mid(std::clamp(at, 0, int(expected.size())), 5000)) << at;
        EXPECT_EQ(text.toString(), expected);
    }
}

TEST(ChunkedText, ManySmallEditsAgreeWithOneString)
{
    // The fixed seed gives the same edits on each run, so a reported step number can be
    // reproduced.
    QRandomGenerator rng(20261215);
    QString expected = letters(30000, 2);
    ChunkedText text(expected);
    for (int step = 0; step < 3000; ++step) {
        // The bound is exclusive; adding 1 lets an edit land right at the end and keeps the bound
        // positive when the text is empty.
        const int pos = int(rng.bounded(int(expected.size()) + 1));
        // Most steps remove 0 to 2 characters, while every 50th may remove up to 8999 and every
        // 70th may insert as many. Small edits thus meet pieces that were just cut or split.
        const int length = std::min(int(rng.bounded(step % 50 == 0 ? 9000 : 3)), int(expected.size()) - pos);
        const QString with = letters(int(rng.bounded(step % 70 == 0 ? 9000 : 3)), step);
        expected.replace(pos, length, with);
        text.replace(pos, length, with);
        // These checks stop at the first difference, because later steps build on the same text
        // and would only repeat it.
        ASSERT_EQ(text.size(), expected.size()) << "step " << step;
        const int at = int(rng.bounded(int(expected.size()) + 1));
        ASSERT_EQ(text.mid(at, 50), expected.mid(at, 50)) << "step " << step;
        if (step % 500 == 0)
            ASSERT_EQ(text.toString(), expected) << "step " << step;
    }
    EXPECT_EQ(text.toString(), expected);
}

TEST(ChunkedText, TheLoadedStringIsSharedUntilTheFirstEdit)
{
    const QString loaded = letters(10000, 4);
    ChunkedText text(loaded);
    // Being shared means both strings use the same buffer, so neither loading nor reading back
    // copied the text.
    EXPECT_TRUE(text.toString().isSharedWith(loaded));
    text.replace(0, 1, u"乙");
    EXPECT_FALSE(text.toString().isSharedWith(loaded));
    EXPECT_EQ(text.toString().mid(1), loaded.mid(1));
}

// Finding a line break reads the pieces between the bounds only, and finds what one string finds,
// whether the whole string is current or the text lies in edited pieces.
TEST(ChunkedText, FindsACharacterBetweenTwoOffsets)
{
    QString expected = letters(20000, 5);
    for (int at : {0, 4095, 4096, 9000, 19999})
        expected[at] = u'\n';
    struct Row {
        const char* name;
        qsizetype from;
        qsizetype to;
    } rows[] = {
        {"the whole text", 0, 20000},
        {"bounds on the breaks themselves", 4095, 9000},
        {"across a piece boundary", 4000, 4200},
        {"none between the bounds", 100, 4000},
        {"an empty stretch", 500, 500},
        {"bounds past the ends are clamped", -5, 30000},
        {"inside one piece", 8000, 9500},
        {"pieces away from either bound", 4097, 19000},
    };
    ChunkedText whole(expected);
    ChunkedText edited(expected);
    edited.replace(10, 1, u"x");
    // Putting the original character back makes the content equal to expected again, yet this text
    // has been edited since loading. Both texts must therefore give the same answers.
    edited.replace(10, 1, QString(expected[10]));
    for (const ChunkedText* text : {&whole, &edited}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const qsizetype from = std::clamp<qsizetype>(row.from, 0, expected.size());
            // The end bound is excluded: for 4095 to 9000 the last break found is 4096, not 9000.
            const qsizetype to = std::clamp<qsizetype>(row.to, from, expected.size());
            const QStringView stretch = QStringView(expected).mid(from, to - from);
            const qsizetype first = stretch.indexOf(u'\n');
            const qsizetype last = stretch.lastIndexOf(u'\n');
            // The view counts from its own start, so from is added back, while -1 for no match
            // must stay as it is. The unclamped bounds go to the text under test.
            EXPECT_EQ(text->indexOf(u'\n', row.from, row.to), first < 0 ? -1 : from + first);
            EXPECT_EQ(text->lastIndexOf(u'\n', row.from, row.to), last < 0 ? -1 : from + last);
        }
    }
}

} // namespace
