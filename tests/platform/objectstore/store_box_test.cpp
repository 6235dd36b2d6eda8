// Put, get and remove of records: the stored form keeps absent apart from 0, false and "".
#include "test_records.h"
#include <QDir>
#include <QStringDecoder>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using BoxTest = StoreFixture;

// The columns of the row `id` as stored (none: NULL), read through a connection of its own.
std::vector<std::optional<QByteArray>> storedRow(const QString& dbFile, const QByteArray& select, qint64 id)
{
    // The list stays empty when no row has the id, so a caller can tell a missing row (size 0)
    // from a row of NULLs. `select` needs exactly one parameter, which takes the id.
    std::vector<std::optional<QByteArray>> out;
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, select.constData(), -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, id);
    if (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            // The type is asked before the bytes are read, because the size alone is 0 for NULL
            // and for an empty text alike. A number comes back as its digits, since SQLite turns
            // an INTEGER into text when it is read as bytes: 5 gives "5".
            if (sqlite3_column_type(s, i) == SQLITE_NULL)
                out.emplace_back();
            else
                out.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(s, i)),
                                            sqlite3_column_bytes(s, i)));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Writes `bytes` as the title text of note `id`, through a connection of its own and unchecked: a
// text that is not UTF-8 gets stored this way.
void storeRawTitle(const QString& dbFile, qint64 id, const QByteArray& bytes)
{
    sqlite3* db = nullptr;
    // A fatal assertion ends only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(dbFile.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // The parameter is bound as a blob, and the cast relabels its bytes as text without looking at
    // them. Without the cast the column would hold a BLOB instead of a TEXT value.
    sqlite3_prepare_v2(db, "UPDATE Note SET title = CAST(? AS TEXT) WHERE id = ?", -1, &s, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so `bytes` has to live until
    // the statement is finalized below.
    sqlite3_bind_blob(s, 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, id);
    // An UPDATE that matches no row ends in SQLITE_DONE too, so the note has to be stored before
    // this is called. The callers also close the store first and reopen it afterwards.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(BoxTest, presentZerosFalseAndEmptyTextsStayPresent)
{
    Note n = makeNote(7, QString());
    // This is an empty string that is not null, in place of the null QString given to makeNote.
    n.title = QStringLiteral("");
    n.remark = QStringLiteral("");
    n.link = 0;
    n.flag = false;
    n.shownName = QStringLiteral("changed");
    ASSERT_TRUE(notes().put(n).ok());

    // The result has two layers: ok() tells whether the read worked, and has_value() whether the
    // row exists. Hence the double dereference below; an id that is not stored is ok without a
    // value.
    auto got = notes().get(7);
    ASSERT_TRUE(got.ok());
    ASSERT_TRUE(got->has_value());
    const Note& r = **got;
    // QString compares null and empty as equal, so this holds whichever of the two the read
    // returns.
    EXPECT_EQ(r.title, QString());
    ASSERT_TRUE(r.remark.has_value());
    EXPECT_TRUE(r.remark->isEmpty());
    ASSERT_TRUE(r.link.has_value());
    EXPECT_EQ(*r.link, 0);
    EXPECT_FALSE(r.flag);
    EXPECT_EQ(r.shownName, QStringLiteral("unset")) << "in-memory fields are never stored";
    // The two counts look at the columns themselves: had "" or 0 been written as NULL, the row
    // would be counted here, whatever a read makes of it.
    EXPECT_EQ(*notes().query(Note_::remark.isNull()).count(), 0);
    EXPECT_EQ(*notes().query(Note_::link.isNull()).count(), 0);
}

TEST_F(BoxTest, nullValuesStayNullAndAreStoredAsNull)
{
    Note n = makeNote(8, QStringLiteral("t"));
    ASSERT_TRUE(notes().put(n).ok());
    // The note is copied out because the result is a temporary; a reference into it would dangle
    // after this line.
    const Note r = **notes().get(8);
    EXPECT_FALSE(r.remark.has_value());
    EXPECT_FALSE(r.link.has_value());
    // The row counts only if both columns are NULL, and it is the only row in the store, so 1
    // proves both at once.
    EXPECT_EQ(*notes().query(Note_::remark.isNull() && Note_::link.isNull()).count(), 1);
}

TEST_F(BoxTest, textsRoundTripExactly)
{
    // The quotes and the semicolon would break a statement that had the text pasted into it, and
    // the leading NUL would end the text at length 0 wherever it was handled as a C string.
    const QStringList texts = {
        QStringLiteral("plain ASCII text"),
        QStringLiteral("第一章　少年\n\n　　他推开门，风雪扑面而来。"),
        QStringLiteral("混合 mixed 文本 123 ……——「」『』"),
        QStringLiteral("emoji 😀 and surrogate pairs 𠀀"),
        QStringLiteral("quotes ' \" % _ \\ and ; DROP TABLE Note; --"),
        QString(QChar(0)) + QStringLiteral("after a NUL"),
    };
    qint64 id = 100;
    for (const QString& text : texts) {
        Note n = makeNote(++id, text);
        // The same text goes through a plain field and an optional one, since the two could be
        // bound and read differently.
        n.remark = text;
        ASSERT_TRUE(notes().put(n).ok());
        const Note r = **notes().get(id);
        EXPECT_EQ(r.title, text);
        // An absent remark becomes an empty text here, which fails the comparison because no text
        // in the list is empty.
        EXPECT_EQ(r.remark.value_or(QString()), text);
    }
}

// Each text is written in three ways: converted by put (ids from 100), given in UTF-8 to put (from
// 200) and given in UTF-8 to putMany (from 300). The raw columns of the three rows are then
// compared, so a difference that decoding would hide still shows.
TEST_F(BoxTest, aTextGivenInUtf8IsStoredExactlyAsTheTextItself)
{
    const QStringList texts = {
        QString(),
        QStringLiteral("plain ASCII text"),
        QStringLiteral("第一章　少年\n\n　　他推开门，风雪扑面而来。"),
        QStringLiteral("emoji 😀 and surrogate pairs 𠀀"),
        QString(QChar(0)) + QStringLiteral("after a NUL"),
    };
    const QByteArray select = "SELECT title, remark FROM Note WHERE id = ?";
    const QString db = folder() + QStringLiteral("/data.db");
    QList<Note> given;
    QList<QList<Utf8Text>> prepared;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        Note converted = makeNote(100 + i, texts[i]);
        converted.remark = texts[i];
        ASSERT_TRUE(notes().put(converted).ok());
        Note one = converted;
        one.id = 200 + i;
        // Each prepared text names its property by id; the list covers both text properties of the
        // record.
        const QList<Utf8Text> utf8{{Note_::title.id(), texts[i].toUtf8()}, {Note_::remark.id(), texts[i].toUtf8()}};
        ASSERT_TRUE(notes().put(one, utf8).ok());
        Note many = converted;
        many.id = 300 + i;
        given.append(many);
        prepared.append(utf8);
    }
    // The two lists run in parallel: prepared[i] holds the texts of given[i], which is why the
    // loop above appends to both in the same round.
    ASSERT_TRUE(notes().putMany(given, prepared).ok());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const auto stored = storedRow(db, select, 100 + i);
        // The columns are indexed next, and a missing row would give an empty list.
        ASSERT_EQ(stored.size(), 2u);
        // For the first text, a null QString, toUtf8() gives an empty array. The optional around
        // it still has a value, so the column must hold an empty text and not NULL.
        EXPECT_EQ(stored[0], std::optional(texts[i].toUtf8()));
        EXPECT_EQ(storedRow(db, select, 200 + i), stored);
        EXPECT_EQ(storedRow(db, select, 300 + i), stored);
        EXPECT_EQ((**notes().get(300 + i)).remark, std::optional(texts[i]));
    }
}

TEST_F(BoxTest, eachEntityAndEachShapeOfOneWritesAndReadsItsOwnColumns)
{
    // An older program's shape of Note left its column behind; both shapes are used in turn with
    // another entity, twice, so the second round runs on statements the first one made.
    store.reset();
    // The store is closed before its folder goes, so that the old model starts on a new file. The
    // order of the two openings matters: the old model creates the table with oldField, and the
    // current one then adds what it needs beside it.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    reopen(oldModel());
    reopen(currentModel());
    // Both shapes work on the one table Note while the store is open with the current model, so a
    // row written through one can be read through the other.
    Box<OldNote> oldNotes = store->box<OldNote>();
    Box<Tag> tags = store->box<Tag>();
    const QString db = folder() + QStringLiteral("/data.db");
    const QByteArray selectNote = "SELECT id, title, remark, count, oldField, link, flag, rank FROM Note WHERE id = ?";
    using Stored = std::vector<std::optional<QByteArray>>;
    const std::optional<QByteArray> null;
    for (qint64 round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Round 1 uses the ids 11, 12 and 13, round 2 uses 21, 22 and 23. No id is shared between
        // Note and Tag, so contains() further down can show that each box looks into its own
        // table.
        const qint64 base = 10 * round;
        Note note = makeNote(base + 1, QStringLiteral("新"), 5);
        note.rank = 3;
        ASSERT_TRUE(notes().put(note).ok());
        OldNote old;
        old.id = base + 2;
        old.title = QStringLiteral("旧");
        old.oldField = QStringLiteral("legacy");
        old.link = 4;
        ASSERT_TRUE(oldNotes.put(old).ok());
        Tag tag{base + 3, QStringLiteral("标签")};
        ASSERT_TRUE(tags.put(tag).ok());

        // storedRow gives numbers as digits, so the expected values are built the same way; a flag
        // that is true is stored as 1.
        const auto n = [](qint64 v) { return std::optional(QByteArray::number(v)); };
        EXPECT_EQ(storedRow(db, selectNote, note.id),
                  (Stored{n(note.id), QByteArray("新"), null, n(5), null, null, n(1), n(3)}));
        // Columns the old shape does not know (remark, flag, rank) are left NULL, while its own
        // count, which was not set, is stored as 0.
        EXPECT_EQ(storedRow(db, selectNote, old.id),
                  (Stored{n(old.id), QByteArray("旧"), null, n(0), QByteArray("legacy"), n(4), null, null}));
        EXPECT_EQ(storedRow(db, "SELECT id, name FROM Tag WHERE id = ?", tag.id), (Stored{n(tag.id), QByteArray("标签")}));

        const Note oldAsNote = **notes().get(old.id);
        EXPECT_EQ(oldAsNote.title, QStringLiteral("旧"));
        EXPECT_EQ(oldAsNote.link, std::optional<qint64>(4));
        // The flag column of this row is NULL, and a field that cannot be absent reads it as
        // false. In the same way the NULL oldField below reads as an empty text.
        EXPECT_FALSE(oldAsNote.flag);
        const OldNote noteAsOld = **oldNotes.get(note.id);
        EXPECT_EQ(noteAsOld.title, QStringLiteral("新"));
        EXPECT_EQ(noteAsOld.count, 5);
        EXPECT_EQ(noteAsOld.oldField, QString());
        EXPECT_EQ((**tags.get(tag.id)).name, QStringLiteral("标签"));
        EXPECT_TRUE(*oldNotes.contains(note.id));
        EXPECT_FALSE(*tags.contains(note.id));
        EXPECT_TRUE(*tags.contains(tag.id));
        EXPECT_FALSE(*notes().contains(tag.id));
    }
}

// Texts longer than the stretch a read decodes at a time, with sequences of one to four bytes
// cut at every place by the stretches' ends, and texts longer than a name within one stretch. A
// text read back holds no room beyond its characters: a search or an export reads thousands of
// chapters, and a Chinese one decoded into one character per byte would hold three times its size.
TEST_F(BoxTest, longTextsRoundTripExactlyAcrossDecodedStretches)
{
    // One unit takes 1 + 2 + 3 + 4 = 10 bytes in UTF-8 but 5 UTF-16 code units. A cut at byte
    // 131,072 lies 2 bytes into a unit, between the two bytes of é; with an x in front it lies 1
    // byte in, just before é. The shifted case thus meets other cuts than the plain one.
    const QString unit = QStringLiteral("a\u00e9\u4e2d😀");
    // Sizes follow from the widths. The Chinese line has 10 characters of 3 bytes and a newline,
    // 31 bytes, so 1,000 of them (31,000) stay within 65,536 bytes and 20,000 (620,000) do not. In
    // the case with the mark at a stretch's start, 65,533 + 2 = 65,535 bytes precede it, so byte
    // 65,536 is already inside the mark, and a stretch that ends on a whole character leaves the
    // mark to the next one.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"mixed widths", unit.repeated(30000)},
        {"mixed widths shifted by a byte", QStringLiteral("x") + unit.repeated(30000)},
        {"Chinese only", QStringLiteral("夜色深沉，城外的风。\n").repeated(20000)},
        {"a short chapter, within one stretch", QStringLiteral("夜色深沉，城外的风。\n").repeated(1000)},
        {"just over a name's length", QStringLiteral("夜").repeated(400)},
        {"ASCII only", QStringLiteral("The night wind. ").repeated(5000)},
        {"ASCII but for the last character", QStringLiteral("The night wind. ").repeated(5000) + u'\u00e9'},
        {"four-byte characters only, shifted", QStringLiteral("ab") + QStringLiteral("😀").repeated(3001)},
        // A byte order mark is a character of the text: at its start, and where a stretch of
        // the decoding starts (65,536 bytes on).
        {"a byte order mark first", QStringLiteral("\ufeff夜色") + QStringLiteral("夜").repeated(30000)},
        {"a byte order mark where a stretch starts",
         QStringLiteral("a").repeated(65533) + u'\u00e9' + u'\ufeff' + u'x'},
        {"a short text that starts with one", QStringLiteral("\ufeff第一章")},
        {"the edges of each width", QStringLiteral("\u007f\u0080\u07ff\u0800\ud7ff\ue000\uffff").repeated(200)},
        {"a short text of every width", QStringLiteral("a\u00e9\u4e2d😀")},
    };
    qint64 id = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Note n = makeNote(++id, c.text);
        ASSERT_TRUE(notes().put(n).ok());
        const Note r = **notes().get(id);
        EXPECT_EQ(r.title.size(), c.text.size());
        // EXPECT_TRUE reports just true or false on a failure, where EXPECT_EQ would print both
        // long texts.
        EXPECT_TRUE(r.title == c.text);
        // Copying a QString shares its buffer, so this is the room the read itself reserved. For
        // 400 Chinese characters, 1,200 bytes, a buffer sized by bytes would have a capacity of
        // 1,200 against the 408 allowed. The ASCII cases cannot show this, as there both counts
        // are equal.
        EXPECT_LE(r.title.capacity(), r.title.size() + 8) << "no spare room";
    }
}

TEST_F(BoxTest, putOfIdZeroGetsANewIdAndWritesItBack)
{
    // A stored id far above the small ones makes the check below meaningful: a new id has to lie
    // above the largest one present, not just be unused.
    Note existing = makeNote(1734567890123456, QStringLiteral("clock id"));
    ASSERT_TRUE(notes().put(existing).ok());

    Note a = makeNote(0, QStringLiteral("a"));
    auto idA = notes().put(a);
    ASSERT_TRUE(idA.ok());
    EXPECT_EQ(a.id, *idA);
    EXPECT_GT(a.id, existing.id);
    Note b = makeNote(0, QStringLiteral("b"));
    ASSERT_TRUE(notes().put(b).ok());
    EXPECT_NE(b.id, a.id);
    EXPECT_EQ((**notes().get(a.id)).title, QStringLiteral("a"));

    QList<Note> many = {makeNote(0, QStringLiteral("c")), makeNote(0, QStringLiteral("d"))};
    // putMany writes the new ids back into the list as well, rising in list order.
    ASSERT_TRUE(notes().putMany(many).ok());
    EXPECT_GT(many[0].id, b.id);
    EXPECT_GT(many[1].id, many[0].id);
}

TEST_F(BoxTest, putReplacesTheStoredRecordOfTheSameId)
{
    Note n = makeNote(5, QStringLiteral("first"), 1);
    n.remark = QStringLiteral("r");
    ASSERT_TRUE(notes().put(n).ok());
    n.title = QStringLiteral("second");
    n.remark.reset();
    ASSERT_TRUE(notes().put(n).ok());
    // A count of 1 shows that the second put replaced the row instead of adding another.
    EXPECT_EQ(*notes().count(), 1);
    const Note r = **notes().get(5);
    EXPECT_EQ(r.title, QStringLiteral("second"));
    EXPECT_FALSE(r.remark.has_value()) << "a put replaces the whole record";
}

TEST_F(BoxTest, putOnlyWritesTheGivenPropertiesOfAStoredRecord)
{
    Note n = makeNote(5, QStringLiteral("标题"), 1);
    n.remark = QStringLiteral("很长的正文");
    n.link = 9;
    ASSERT_TRUE(notes().put(n).ok());

    // A record read without its text, changed and written back in part, keeps the stored text.
    Note light = notes().query(Note_::id.equals(5)).without(Note_::remark).without(Note_::title).find()->first();
    light.count = 2;
    light.link.reset();
    // This change is left out of the list given to putOnly, so the stored rank must still be 0
    // afterwards.
    light.rank = 7;
    auto written = notes().putOnly(light, {Note_::count, Note_::link});
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_TRUE(*written);
    const Note stored = **notes().get(5);
    // The two texts were left out of the query, so `light` does not carry them; a full put would
    // have overwritten them here.
    EXPECT_EQ(stored.title, QStringLiteral("标题"));
    EXPECT_EQ(stored.remark, QStringLiteral("很长的正文"));
    EXPECT_EQ(stored.count, 2);
    EXPECT_EQ(stored.link, std::nullopt) << "a null is written as null";
    EXPECT_EQ(stored.rank, 0) << "a property not named is not written";

    Note gone = makeNote(6, QStringLiteral("没存过"), 3);
    // The result is ok but holds false: a row that is not there is an answer, not an error.
    written = notes().putOnly(gone, {Note_::count});
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(*written);
    EXPECT_FALSE(notes().get(6)->has_value()) << "a record not stored is never created";
}

TEST_F(BoxTest, getManyRemoveAndCount)
{
    QList<Note> list = {makeNote(1, QStringLiteral("a")), makeNote(2, QStringLiteral("b")),
                        makeNote(3, QStringLiteral("c"))};
    ASSERT_TRUE(notes().putMany(list).ok());
    EXPECT_FALSE(*notes().isEmpty());

    // The answer has one slot for each id asked for, in the order asked: {3, 99, 1} gives "c", an
    // empty slot and "a".
    auto many = notes().getMany({3, 99, 1});
    ASSERT_TRUE(many.ok());
    ASSERT_EQ(many->size(), 3);
    EXPECT_EQ((*many)[0]->title, QStringLiteral("c"));
    EXPECT_FALSE((*many)[1].has_value());
    EXPECT_EQ((*many)[2]->title, QStringLiteral("a"));

    EXPECT_TRUE(*notes().contains(2));
    EXPECT_TRUE(*notes().remove(2));
    EXPECT_FALSE(*notes().remove(2)) << "removing an id that is not stored does nothing";
    EXPECT_FALSE(*notes().contains(2));
    EXPECT_FALSE(notes().get(2)->has_value());
    // The number counts rows that were really removed: 1 and 3 are stored and 42 is not, which
    // gives 2.
    EXPECT_EQ(*notes().removeMany({1, 3, 42}), 2);
    EXPECT_TRUE(*notes().isEmpty());

    // The list still carries the ids 1, 2 and 3, so the same three records are stored again.
    ASSERT_TRUE(notes().putMany(list).ok());
    EXPECT_EQ(*notes().removeAll(), 3);
    EXPECT_EQ(*notes().count(), 0);
    EXPECT_EQ(*notes().removeMany({}), 0);
}

TEST_F(BoxTest, transactionCommitsOnSuccessAndRollsBackOnError)
{
    // The status the callback returns decides the outcome: a failure rolls the put back and comes
    // out of transaction() with its own message.
    Status failed = store->transaction([&]() -> Status {
        Note a = makeNote(1, QStringLiteral("a"));
        // EXPECT is used inside these callbacks because a fatal assertion returns without a value,
        // which does not compile in a function that returns Status.
        EXPECT_TRUE(notes().put(a).ok());
        return Status::failure(QStringLiteral("stop"));
    });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), QStringLiteral("stop"));
    EXPECT_EQ(*notes().count(), 0);

    Status ok = store->transaction([&]() -> Status {
        Note outer = makeNote(2, QStringLiteral("outer"));
        EXPECT_TRUE(notes().put(outer).ok());
        Status inner = store->transaction([&]() -> Status {
            Note n = makeNote(3, QStringLiteral("inner"));
            EXPECT_TRUE(notes().put(n).ok());
            return Status::failure(QStringLiteral("inner failed"));
        });
        EXPECT_FALSE(inner.ok());
        // The failed inner transaction does not fail the outer one by itself. The callback gets
        // its status and may still return success, which keeps note 2 and drops note 3.
        return Status::success();
    });
    ASSERT_TRUE(ok.ok());
    EXPECT_TRUE(notes().get(2)->has_value());
    EXPECT_FALSE(notes().get(3)->has_value()) << "the inner savepoint was rolled back alone";
}

TEST_F(BoxTest, recordsSurviveReopening)
{
    Note n = makeNote(11, QStringLiteral("持久"), 42);
    n.link = -3;
    ASSERT_TRUE(notes().put(n).ok());
    reopen();
    const Note r = **notes().get(11);
    EXPECT_EQ(r.title, QStringLiteral("持久"));
    EXPECT_EQ(r.count, 42);
    EXPECT_EQ(r.link, std::optional<qint64>(-3));
}

TEST_F(BoxTest, aTextThatIsNotUtf8FailsItsReadWithAClearError)
{
    Note good = makeNote(1, QStringLiteral("好"));
    Note bad = makeNote(2, QStringLiteral("x"));
    ASSERT_TRUE(notes().put(good).ok());
    ASSERT_TRUE(notes().put(bad).ok());
    store.reset();
    // C3 opens a two-byte sequence, but 28 is "(" and not a continuation byte, so the pair is not
    // UTF-8.
    storeRawTitle(folder() + QStringLiteral("/data.db"), 2, QByteArray::fromHex("C328"));
    reopen();
    auto r = notes().get(2);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("UTF-8"))) << r.error().toStdString();
    // One unreadable row fails the whole list instead of being left out of it.
    EXPECT_FALSE(notes().getAll().ok());
    EXPECT_TRUE(notes().get(1).ok()) << "other records stay readable";
}

// A stored text is compared as its bytes, a stretch at a time, and never decoded: one that is not
// UTF-8 compares too. A missing row or text has no answer.
TEST_F(BoxTest, aStoredTextIsComparedAsItsUtf8BytesWithoutDecodingIt)
{
    const QString longText = QStringLiteral("夜色深沉，城外的风。").repeated(20000); // several stretches
    Note plain = makeNote(1, QStringLiteral("ab"));
    Note emoji = makeNote(2, QStringLiteral("😀夜"));
    Note empty = makeNote(3, QString());
    Note notUtf8 = makeNote(4, QStringLiteral("x"));
    Note lengthy = makeNote(5, longText);
    // The loop goes over pointers because put takes a note it can change, and the elements of an
    // initializer list are const copies.
    for (Note* n : {&plain, &emoji, &empty, &notUtf8, &lengthy})
        ASSERT_TRUE(notes().put(*n).ok());
    store.reset();
    storeRawTitle(folder() + QStringLiteral("/data.db"), 4, QByteArray::fromHex("C328"));
    reopen();
    QString lastCharChanged = longText;
    // Both the old and the new last character take 3 bytes, so the sizes match and only the final
    // bytes of 600,000 differ; a comparison by size or by an early part would call the texts
    // equal.
    lastCharChanged.back() = QChar(u'！');
    const struct {
        const char* name;
        qint64 id;
        QByteArray bytes;
        std::optional<bool> equal;
    } cases[] = {
        {"the same", 1, "ab", true},
        {"same size, other bytes", 1, "ba", false},
        {"a prefix", 1, "a", false},
        {"outside the basic plane", 2, QStringLiteral("😀夜").toUtf8(), true},
        {"empty", 3, QByteArray(), true},
        {"empty against a text", 1, QByteArray(), false},
        {"not UTF-8, same bytes", 4, QByteArray::fromHex("C328"), true},
        {"not UTF-8, other bytes", 4, "ab", false},
        {"long, the same", 5, longText.toUtf8(), true},
        {"long, the last character differs", 5, lastCharChanged.toUtf8(), false},
        {"no such row", 99, "ab", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto equal = notes().textEquals(c.id, Note_::title, c.bytes);
        ASSERT_TRUE(equal.ok()) << equal.error().toStdString();
        EXPECT_EQ(*equal, c.equal);
        // A text given as a string, whose UTF-8 is made only when the stored size matches.
        QStringDecoder decoder(QStringDecoder::Utf8);
        // decode() does its work when the result is turned into a QString, so the text has to be
        // made before hasError() means anything. The rows with C328 are checked as bytes alone,
        // since no string stands for them.
        const QString text = decoder.decode(c.bytes);
        if (!decoder.hasError()) {
            auto equalText = notes().textEquals(c.id, Note_::title, QStringView(text));
            ASSERT_TRUE(equalText.ok()) << equalText.error().toStdString();
            EXPECT_EQ(*equalText, c.equal);
        }
    }
    // A lone surrogate has no UTF-8 size of its own: the string is converted and compared.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("b");
    Note odd = makeNote(6, lone);
    // The put has to turn the lone surrogate into some bytes, and the comparison is true only if
    // textEquals makes the same bytes of it.
    ASSERT_TRUE(notes().put(odd).ok());
    auto loneEqual = notes().textEquals(6, Note_::title, QStringView(lone));
    ASSERT_TRUE(loneEqual.ok());
    EXPECT_EQ(*loneEqual, std::optional<bool>(true));
    auto absent = notes().textEquals(1, Note_::remark, "ab");
    ASSERT_TRUE(absent.ok());
    EXPECT_EQ(*absent, std::nullopt) << "a NULL text has no answer";
    EXPECT_FALSE(notes().get(4).ok()) << "the text itself still fails its read";
}

TEST_F(BoxTest, aLongTextThatIsNotUtf8FailsWhereverTheBadBytesStand)
{
    const QByteArray good = QStringLiteral("夜色深沉，城外的风。").repeated(10000).toUtf8();
    // The good text repeats 30 bytes, 3 for each character. Byte 100,000 lies inside the character
    // that starts at 99,999, so the first case cuts that one too. 65,535 is 3 × 21,845, a
    // character's end, and the eight stray bytes put there reach across byte 65,536. E4 B8 are two
    // bytes of a sequence of three.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"bad byte late in the text", good.left(100000) + "\xC3(" + good.mid(100000)},
        {"sequence cut at the end", good + "\xE4\xB8"},
        {"continuation bytes alone at a stretch's end", good.left(65535) + QByteArray(8, '\x80') + good.mid(65535)},
    };
    qint64 id = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Note n = makeNote(++id, QStringLiteral("x"));
        ASSERT_TRUE(notes().put(n).ok());
        // The store is closed and reopened in each round. The bad rows of earlier rounds stay in
        // the file, which does no harm because each read asks for a single id.
        store.reset();
        storeRawTitle(folder() + QStringLiteral("/data.db"), id, c.bytes);
        reopen();
        auto r = notes().get(id);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("UTF-8"))) << r.error().toStdString();
    }
}

} // namespace
} // namespace objectstore_test
