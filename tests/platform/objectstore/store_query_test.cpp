// Queries: every condition, and/or, ordering, offset and limit, count, sum, remove.
#include "test_records.h"

#include <map>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

// Five notes built so that close variants give different answers: a null link beside a link of 0,
// a null remark beside an empty one, titles that differ only in case, and umlauts and Chinese for
// folding. Expected ids in the tests below follow from these rows, so a changed value here shifts
// many of them.
class QueryTest : public StoreFixture {
protected:
    // The base set-up goes first because notes(), through which the rows are stored, belongs to
    // the base fixture.
    void SetUp() override
    {
        StoreFixture::SetUp();
        QList<Note> rows;
        // makeNote takes id, title and count; the other properties are set by hand, so that each
        // row states its own null, flag and rank.
        auto add = [&](qint64 id, const char* title, std::optional<QString> remark, qint64 count,
                       std::optional<qint64> link, bool flag, qint64 rank) {
            Note n = makeNote(id, QString::fromUtf8(title), count);
            n.remark = std::move(remark);
            n.link = link;
            n.flag = flag;
            n.rank = rank;
            rows.append(n);
        };
        add(1, "Alpha", QStringLiteral("第一章 开端"), 10, std::nullopt, true, 3);
        add(2, "alpha", std::nullopt, 20, 0, false, 1);
        add(3, "Beta 100%", QStringLiteral(""), 30, 5, true, 2);
        add(4, "gamma_x", QStringLiteral("ÄPFEL"), -5, 7, false, 2);
        add(5, "章节", QStringLiteral("äpfel und birnen"), 0, std::nullopt, true, 0);
        // A fatal failure in SetUp keeps the test body from running, so no test judges its query
        // against a store without these rows.
        ASSERT_TRUE(notes().putMany(rows).ok());
    }

    // Runs the query and gives the ids in the order the store returned them. A failed find is
    // reported here and then read as an empty list; without the check it would pass wherever no
    // match is expected.
    QList<qint64> idsOf(Query<Note> q)
    {
        auto found = q.find();
        EXPECT_TRUE(found.ok());
        QList<qint64> ids;
        for (const Note& n : found.valueOr({}))
            ids << n.id;
        return ids;
    }
    // No order is asked for, yet list equality compares positions: the expected lists are in
    // ascending id, and the rows have to come back that way.
    QList<qint64> idsWhere(const QueryCondition<Note>& c) { return idsOf(notes().query(c)); }
};

TEST_F(QueryTest, everyConditionMatchesWhatItSays)
{
    struct Case {
        const char* what;
        QueryCondition<Note> condition;
        QList<qint64> expected;
    };
    // Comparisons follow SQL: a null is neither equal nor unequal to a value, so notEquals(5) on
    // link gives 2 and 4 but not 1 or 5. Text ranges go by UTF-8 bytes: from "B" (0x42) to
    // "gamma_x" takes in "alpha" (0x61) but not "Alpha" (0x41), and "章节" lies above the range
    // because its first byte is 0xE7.
    const QList<Case> cases = {
        {"long equals 0", Note_::count.equals(0), {5}},
        {"nullable equals 0 skips null", Note_::link.equals(0), {2}},
        {"is null", Note_::link.isNull(), {1, 5}},
        {"not null", Note_::link.notNull(), {2, 3, 4}},
        {"equals 0 or null", Note_::link.equals(0) || Note_::link.isNull(), {1, 2, 5}},
        {"not equals skips null", Note_::link.notEquals(5), {2, 4}},
        {"greater", Note_::count.greaterThan(10), {2, 3}},
        {"greater or equal", Note_::count.greaterOrEqual(10), {1, 2, 3}},
        {"less", Note_::count.lessThan(0), {4}},
        {"less or equal", Note_::count.lessOrEqual(0), {4, 5}},
        {"between is inclusive", Note_::count.between(0, 20), {1, 2, 5}},
        {"text between is inclusive, by bytes", Note_::title.between(QStringLiteral("B"), QStringLiteral("gamma_x")), {2, 3, 4}},
        {"text between one value", Note_::title.between(QStringLiteral("Alpha"), QStringLiteral("Alpha")), {1}},
        {"text between skips null", Note_::remark.between(QStringLiteral(""), QStringLiteral("\uFFFF")), {1, 3, 4, 5}},
        {"one of", Note_::id.oneOf({1, 3, 99}), {1, 3}},
        {"one of nothing", Note_::id.oneOf({}), {}},
        {"text equals, case kept", Note_::title.equals(QStringLiteral("alpha")), {2}},
        {"text equals, case ignored", Note_::title.equals(QStringLiteral("ALPHA"), Qt::CaseInsensitive), {1, 2}},
        {"text not equals", Note_::title.notEquals(QStringLiteral("alpha")), {1, 3, 4, 5}},
        {"contains, case kept", Note_::title.contains(QStringLiteral("Alp")), {1}},
        {"contains, case ignored", Note_::title.contains(QStringLiteral("ALP"), Qt::CaseInsensitive), {1, 2}},
        {"percent is no wildcard", Note_::title.contains(QStringLiteral("%")), {3}},
        {"underscore is no wildcard", Note_::title.contains(QStringLiteral("_")), {4}},
        {"like pattern is literal", Note_::title.contains(QStringLiteral("a%a")), {}},
        {"unicode case folding", Note_::remark.contains(QStringLiteral("äpfel"), Qt::CaseInsensitive), {4, 5}},
        {"non-ascii case kept", Note_::remark.contains(QStringLiteral("äpfel")), {5}},
        {"chinese contains", Note_::remark.contains(QStringLiteral("章")), {1}},
        {"chinese contains, case ignored", Note_::remark.contains(QStringLiteral("章"), Qt::CaseInsensitive), {1}},
        {"a text with letters is still folded", Note_::remark.contains(QStringLiteral("ÄPFEL"), Qt::CaseInsensitive), {4, 5}},
        {"empty text is in every present value", Note_::remark.contains(QString()), {1, 3, 4, 5}},
        {"empty text equals only empty", Note_::remark.equals(QStringLiteral("")), {3}},
        {"null text", Note_::remark.isNull(), {2}},
        {"bool true", Note_::flag.equals(true), {1, 3, 5}},
        {"bool false", Note_::flag.equals(false), {2, 4}},
        {"and then or",
         (Note_::flag.equals(true) && Note_::count.greaterThan(5)) || Note_::title.equals(QStringLiteral("章节")),
         {1, 3, 5}},
        {"and of an or", Note_::count.greaterThan(0) && (Note_::link.isNull() || Note_::link.equals(5)), {1, 3}},
        {"user text is a value, never SQL",
         Note_::title.equals(QStringLiteral("x'); DELETE FROM Note; --")) || Note_::title.contains(QStringLiteral("\"")),
         {}},
    };
    // Each case is only expected, not asserted, so one wrong condition does not hide the results
    // of those after it.
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(c.condition), c.expected) << c.what;
    // All five rows must still be there: had the title with the quoted DELETE been run as SQL, the
    // count would have dropped.
    EXPECT_EQ(*notes().count(), 5);
}

TEST_F(QueryTest, aSearchWithoutCasedLettersFindsTheSameRowsAsAFoldedOne)
{
    // Texts without letters of any case are matched as stored; roman numerals and circled letters
    // have a case and are still folded.
    Note volume = makeNote(6, QStringLiteral("第Ⅱ卷 Ⓐ篇"), 0);
    // This sixth row is the only one with these characters in its title, so each search below must
    // give exactly it.
    ASSERT_TRUE(notes().put(volume).ok());
    struct Case {
        const char* what;
        QString text;
        QList<qint64> expected;
    };
    // Ⅱ and Ⓐ are not letters by their Unicode category, yet they have lower-case forms, ⅱ and ⓐ.
    // A shortcut that asked only whether the text has letters would skip folding and miss row 6.
    const QList<Case> cases = {
        {"chinese only", QStringLiteral("卷"), {6}},
        {"a roman numeral of the other case", QStringLiteral("第ⅱ卷"), {6}},
        {"a circled letter of the other case", QStringLiteral("ⓐ篇"), {6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(Note_::title.contains(c.text, Qt::CaseInsensitive)), c.expected) << c.what;
}

TEST_F(QueryTest, ordersByOneOrMoreProperties)
{
    // Rank decides first: 5 (0), 2 (1), then 3 and 4 tie on 2, then 1 (3). The second order
    // settles the tie by count, 30 before -5.
    EXPECT_EQ(idsOf(notes().query().order(Note_::rank).order(Note_::count, Descending)),
              QList<qint64>({5, 2, 3, 4, 1}));
    EXPECT_EQ(idsOf(notes().query().order(Note_::count, Descending)), QList<qint64>({3, 2, 1, 5, 4}));
    EXPECT_EQ(idsOf(notes().query().order(Note_::title)), QList<qint64>({1, 2, 3, 4, 5}))
        << "texts order ignoring case by default, ties by id";
    // By bytes upper case sorts before lower case, so "Beta 100%" moves ahead of "alpha"; the
    // Chinese title stays last.
    EXPECT_EQ(idsOf(notes().query().order(Note_::title, CaseSensitive)), QList<qint64>({1, 3, 2, 4, 5}));
    // The links are null for 1 and 5, then 0, 5 and 7. The two nulls tie and fall back to id
    // order.
    EXPECT_EQ(idsOf(notes().query().order(Note_::link)), QList<qint64>({1, 5, 2, 3, 4})) << "nulls first";
    EXPECT_EQ(idsOf(notes().query(Note_::flag.equals(true)).order(Note_::count, Descending)),
              QList<qint64>({3, 1, 5}));
}

// A limit of 0 means no limit, as {0, 0} gives all five rows and {3, 0} the last two. An offset at
// the end gives an empty list, and a limit past the end gives what is left.
TEST_F(QueryTest, offsetAndLimitCutTheOrderedMatches)
{
    struct Case {
        qint64 offset;
        qint64 limit;
        QList<qint64> expected;
    };
    // By count ascending: 4 (-5), 5 (0), 1 (10), 2 (20), 3 (30).
    const QList<Case> cases = {
        {0, 0, {4, 5, 1, 2, 3}}, {1, 2, {5, 1}}, {0, 2, {4, 5}}, {3, 0, {2, 3}}, {5, 0, {}}, {4, 10, {3}},
    };
    for (const Case& c : cases) {
        // One query object serves find, count and findIds, so running it must not use up or change
        // its order, offset or limit.
        auto q = notes().query().order(Note_::count).offset(c.offset).limit(c.limit);
        EXPECT_EQ(idsOf(q), c.expected) << "offset " << c.offset << " limit " << c.limit;
        // The count is of the cut part, not of all matches: offset 1 with limit 2 counts 2,
        // although five rows match.
        EXPECT_EQ(*q.count(), c.expected.size());
        EXPECT_EQ(*q.findIds(), c.expected);
    }
}

TEST_F(QueryTest, findFirstCountSumAndRemove)
{
    // The flagged rows 1, 3 and 5 have counts 10, 30 and 0, so the highest comes from row 3.
    auto first = notes().query(Note_::flag.equals(true)).order(Note_::count, Descending).findFirst();
    ASSERT_TRUE(first.ok());
    EXPECT_EQ((*first)->id, 3);
    // No match is a successful result that holds no note, not an error.
    EXPECT_FALSE(notes().query(Note_::count.greaterThan(1000)).findFirst()->has_value());

    EXPECT_EQ(*notes().query(Note_::flag.equals(true)).count(), 3);
    // 10 + 30 + 0 over the flagged rows.
    EXPECT_EQ(*notes().query(Note_::flag.equals(true)).sum(Note_::count), 40);
    EXPECT_EQ(*notes().query().sum(Note_::link), 12) << "absent values count 0";
    // A sum over no rows is 0, where plain SQL SUM would give null.
    EXPECT_EQ(*notes().query(Note_::count.greaterThan(1000)).sum(Note_::count), 0);
    // Several sums in one pass are each the sum alone, also over a limited, ordered part.
    EXPECT_EQ(*notes().query().sums({Note_::count, Note_::link}), QList<qint64>({55, 12}));
    // The limit has to cut the rows before they are added up; put on the single row of totals it
    // would cut nothing and give 12 and 55. The results follow the order in which the properties
    // are asked for, here link first.
    EXPECT_EQ(*notes().query().order(Note_::count).limit(2).sums({Note_::link, Note_::count}), QList<qint64>({7, -5}))
        << "the two lowest counts, -5 and 0, with links 7 and none";
    EXPECT_EQ(*notes().query(Note_::count.greaterThan(1000)).sums({Note_::count, Note_::link}), QList<qint64>({0, 0}));

    // Removal obeys order and limit too, so only row 3, with the highest count of 30, goes.
    // Removals stand last because the sums above need all five rows.
    EXPECT_EQ(*notes().query().order(Note_::count, Descending).limit(1).remove(), 1);
    EXPECT_FALSE(notes().get(3)->has_value());
    // Rows 2 and 4 are the unflagged ones; remove returns how many rows it deleted.
    EXPECT_EQ(*notes().query(Note_::flag.equals(false)).remove(), 2);
    EXPECT_EQ(idsOf(notes().query()), QList<qint64>({1, 5}));
}

TEST_F(QueryTest, propertiesLeftUnreadComeBackAbsentAndTheRestAsStored)
{
    // Conditions and orders may use an unread property; only the records lack it.
    auto found = notes()
                     .query(Note_::remark.notNull())
                     .order(Note_::title)
                     .without(Note_::remark)
                     .without(Note_::title)
                     .find();
    ASSERT_TRUE(found.ok());
    // The same query with every property read is the yardstick. The four matching titles all
    // differ, so both lists have one definite order and can be compared index by index.
    auto full = notes().query(Note_::remark.notNull()).order(Note_::title).find();
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(found->size(), full->size());
    for (qsizetype i = 0; i < found->size(); ++i) {
        const Note& light = found->at(i);
        const Note& stored = full->at(i);
        SCOPED_TRACE(stored.id);
        EXPECT_EQ(light.id, stored.id);
        // The title is a plain string, so unread shows as empty, while the optional remark shows
        // as nullopt. Row 3 tells the two apart: its stored remark is an empty text, yet here it
        // must be absent.
        EXPECT_EQ(light.title, QString());
        EXPECT_EQ(light.remark, std::nullopt);
        EXPECT_EQ(light.count, stored.count);
        EXPECT_EQ(light.link, stored.link);
        EXPECT_EQ(light.flag, stored.flag);
        EXPECT_EQ(light.rank, stored.rank);
    }
    EXPECT_EQ(notes().get(1)->value().remark, QStringLiteral("第一章 开端")) << "the store keeps what was left unread";
}

TEST_F(QueryTest, aTextReadFromItsStartKeepsWholeCharactersAndTheRestAsStored)
{
    // Row 6 begins with a character that takes two UTF-16 units, so a cut counted in units would
    // split it or come out one character short.
    Note astral = makeNote(6, QStringLiteral("x"), 1);
    astral.remark = QStringLiteral("😀ab");
    ASSERT_TRUE(notes().put(astral).ok());
    struct Case {
        qint64 characters;
        // Expected remarks by id. Row 2 has no entry because its remark is null; the check below
        // picks nullopt for it before at() could throw.
        std::map<qint64, std::optional<QString>> remarks;
    };
    const Case cases[] = {
        {3, {{1, QStringLiteral("第一章")}, {3, QStringLiteral("")}, {4, QStringLiteral("ÄPF")}, {6, QStringLiteral("😀ab")}}},
        // A character outside the basic plane is one character, two UTF-16 units.
        {2, {{1, QStringLiteral("第一")}, {3, QStringLiteral("")}, {4, QStringLiteral("ÄP")}, {6, QStringLiteral("😀a")}}},
        {0, {{1, QStringLiteral("")}, {3, QStringLiteral("")}, {4, QStringLiteral("")}, {6, QStringLiteral("")}}},
        {100, {{1, QStringLiteral("第一章 开端")}, {3, QStringLiteral("")}, {4, QStringLiteral("ÄPFEL")}, {6, QStringLiteral("😀ab")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        // The cut's parameter stands before those of the condition and the limit.
        auto found = notes()
                         .query(Note_::id.oneOf({1, 2, 3, 4, 6}) && Note_::count.greaterThan(-10))
                         .order(Note_::id)
                         .startOf(Note_::remark, c.characters)
                         .limit(5)
                         .find();
        ASSERT_TRUE(found.ok()) << found.error().toStdString();
        // Row 5 is not asked for and every count is above -10, so exactly five rows match and the
        // limit of 5 cuts none.
        ASSERT_EQ(found->size(), 5);
        for (const Note& light : *found) {
            SCOPED_TRACE(light.id);
            // Read again in full, to show that only the remark is shortened.
            const Note stored = **notes().get(light.id);
            EXPECT_EQ(light.remark, light.id == 2 ? std::nullopt : c.remarks.at(light.id)) << "null stays null";
            EXPECT_EQ(light.title, stored.title);
            EXPECT_EQ(light.count, stored.count);
            EXPECT_EQ(light.link, stored.link);
        }
    }
    EXPECT_EQ(notes().get(1)->value().remark, QStringLiteral("第一章 开端")) << "the store keeps the whole text";
}

TEST_F(QueryTest, theStartOfALongTextIsCutAsSQLiteCutsIt)
{
    // Texts over many pages, cut at places where a character's bytes cross the first read.
    const QString han = QString(5000, QChar(u'章'));
    // 3000 one-byte letters, then 4000 characters of four bytes and two units each. Hence 3001
    // characters are 3000 + 2 = 3002 units, and 3002 characters are 3004, the lengths expected
    // below.
    const QString astral = QString(3000, QChar(u'a')) + QStringLiteral("😀").repeated(4000);
    struct Case {
        const char* what;
        QString remark;
        qint64 characters;
        QString expected;
    };
    const Case cases[] = {
        {"three-byte characters", han, 200, han.left(200)},
        {"the whole text when shorter", han, 6000, han},
        {"ASCII then four-byte characters", astral, 3001, astral.left(3002)},
        {"four-byte characters only at the cut", astral, 3002, astral.left(3004)},
        {"a text of one line break", QStringLiteral("\n"), 200, QStringLiteral("\n")},
        {"a NUL ends the text for the cut", QStringLiteral("第一") + QChar(u'\0') + QStringLiteral("章"), 200,
         QStringLiteral("第一")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The id stays 7, so each put replaces the text of the case before and three rows match
        // every time.
        Note note = makeNote(7, QStringLiteral("long"), 1);
        note.remark = c.remark;
        ASSERT_TRUE(notes().put(note).ok());
        auto found
            = notes().query(Note_::id.oneOf({1, 2, 7})).order(Note_::id).startOf(Note_::remark, c.characters).find();
        ASSERT_TRUE(found.ok()) << found.error().toStdString();
        ASSERT_EQ(found->size(), 3);
        // This remark has six characters of one unit each, so left() counts as the store does; it
        // is shorter than every cut here and comes back whole.
        EXPECT_EQ(found->at(0).remark, QStringLiteral("第一章 开端").left(int(c.characters)));
        EXPECT_EQ(found->at(1).remark, std::nullopt) << "null stays null, and the rows after it are read";
        EXPECT_EQ(found->at(2).remark, c.expected);
    }
}

TEST_F(QueryTest, theStartOfALongTextIsReadWithoutLoadingTheWholeText)
{
    // SQLite's own cut (substr) loads the whole value before cutting it: a list of chapter
    // previews read every page of every chapter.
    Note note = makeNote(7, QStringLiteral("long"), 1);
    note.remark = QString(1000000, QChar(u'章')); // 3 MB of UTF-8
    ASSERT_TRUE(notes().put(note).ok());
    // Gives the most extra memory SQLite held at any moment during the read, not what remained
    // afterwards. The first call resets the high-water mark to the present use; without that, an
    // earlier peak, such as the put of this text, would be measured.
    auto sqliteHeld = [](auto read) {
        sqlite3_int64 before = 0;
        sqlite3_int64 peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
        read();
        sqlite3_int64 now = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 0);
        return peak - before;
    };
    const auto whole = sqliteHeld([&] { ASSERT_TRUE(notes().get(7).ok()); });
    // This also guards the last check: if SQLite kept no memory statistics, both figures would be
    // 0 and the upper limit below would pass without proving anything.
    ASSERT_GE(whole, 3000000) << "SQLite's memory is counted: a whole read holds the text";
    const auto start = sqliteHeld([&] {
        auto found = notes().query(Note_::id.equals(7)).startOf(Note_::remark, 200).find();
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(found->size(), 1);
        EXPECT_EQ(found->at(0).remark, QString(200, QChar(u'章')));
    });
    // 200 characters are 600 bytes of UTF-8. The limit leaves room for the statement and some
    // pages, yet is a fifteenth of the 3,000,000 bytes of the whole text.
    EXPECT_LT(start, 200000);
}

} // namespace
} // namespace objectstore_test
