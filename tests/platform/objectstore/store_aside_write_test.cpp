// A row written aside, on the store's own thread: it is stored and answered on the calling thread
// from its event loop; a write of the store's own connection made after it lands after it; a store
// closed right after it keeps it; a refused write is answered as an error and leaves the row as
// it was; a caller gone by the answer is not called; updates change the rows as stored when they
// run; and a read of the table written, made before the answer, sees the write.
#include "test_records.h"

#include <QTest>
#include <QThread>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using platform::Result;

class StoreAsideWriteTest : public StoreFixture {
protected:
    // Writes `note` alone aside.
    void putAside(const Note& note, QObject* context, std::function<void(Result<qint64>)> done)
    {
        AsideChanges changes;
        changes.puts.push_back(Box<Note>::asidePut(note));
        store->writeAside(std::move(changes), context, std::move(done));
    }
    // Writes `note` aside and returns its answer, once the event loop has delivered it.
    std::optional<Result<qint64>> putAsideAndWait(const Note& note)
    {
        std::optional<Result<qint64>> answer;
        putAside(note, &caller, [&](Result<qint64> written) { answer = std::move(written); });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 30'000))
            ADD_FAILURE() << "no answer";
        return answer;
    }
    // A trigger in the file, as another program could add: SQLite refuses a note of this count.
    void refuseCount(qint64 count)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder() + QStringLiteral("/data.db")).toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = "CREATE TRIGGER refuse BEFORE INSERT ON \"Note\" WHEN NEW.\"count\" = "
            + QByteArray::number(count) + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QString title(qint64 id) { return (*notes().get(id))->title; }

    QObject caller;
};

// A title of megabytes, as a chapter the author leaves.
QString longTitle(QChar c)
{
    return QString(3'000'000, c);
}

TEST_F(StoreAsideWriteTest, aRowWrittenAsideIsStoredAndAnsweredOnTheCallingThreadAfterTheCall)
{
    struct Case {
        const char* what;
        qint64 id;
    };
    const Case cases[] = {
        {"nominal: a row of megabytes under its id", 7},
        {"nominal: id 0 asks for a new id", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Note note = makeNote(c.id, longTitle(u'夜'), 3);
        std::optional<Result<qint64>> answer;
        QThread* answeredOn = nullptr;
        putAside(note, &caller, [&](Result<qint64> written) {
            answeredOn = QThread::currentThread();
            answer = std::move(written);
        });
        EXPECT_FALSE(answer.has_value()) << "answered from the event loop, not from the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        ASSERT_TRUE(answer->ok()) << answer->error().toStdString();
        EXPECT_EQ(answeredOn, QThread::currentThread());
        const qint64 id = answer->value();
        if (c.id != 0) {
            EXPECT_EQ(id, c.id);
        }
        EXPECT_TRUE(title(id) == note.title);
        EXPECT_EQ((*notes().get(id))->count, 3);
    }
}

// The editor may save a newer text while an older one is written aside: the newer one must win.
TEST_F(StoreAsideWriteTest, aWriteOfTheStoresOwnConnectionMadeAfterAWriteAsideLandsAfterIt)
{
    std::optional<Result<qint64>> answer;
    putAside(makeNote(1, longTitle(u'旧')), &caller, [&](Result<qint64> written) { answer = std::move(written); });
    Note newer = makeNote(1, QStringLiteral("新"));
    ASSERT_TRUE(notes().put(newer).ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
    ASSERT_TRUE(answer->ok());
    EXPECT_EQ(title(1), QStringLiteral("新"));
}

TEST_F(StoreAsideWriteTest, aStoreClosedRightAfterAWriteAsideKeepsTheRowAndCallsNoOneBack)
{
    bool called = false;
    putAside(makeNote(4, longTitle(u'昼')), &caller, [&](Result<qint64>) { called = true; });
    reopen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called) << "the store that would answer is gone";
    auto read = notes().get(4);
    ASSERT_TRUE(read.ok() && read.value().has_value());
    EXPECT_TRUE(read.value()->title == longTitle(u'昼'));
}

TEST_F(StoreAsideWriteTest, aCallerGoneByTheAnswerIsNotCalledAndTheRowIsStored)
{
    bool called = false;
    auto gone = std::make_unique<QObject>();
    putAside(makeNote(5, longTitle(u'晨')), gone.get(), [&](Result<qint64>) { called = true; });
    gone.reset();
    // A second write's answer comes after the first one's.
    ASSERT_TRUE(putAsideAndWait(makeNote(6, QStringLiteral("后"))).has_value());
    EXPECT_FALSE(called);
    EXPECT_TRUE(title(5) == longTitle(u'晨'));
}

TEST_F(StoreAsideWriteTest, aWriteAsideThatCannotBeMadeIsAnsweredAsAnErrorAndChangesNothing)
{
    Note original = makeNote(2, QStringLiteral("原来"), 1);
    ASSERT_TRUE(notes().put(original).ok());
    refuseCount(-1);
    reopen();

    const auto refused = putAsideAndWait(makeNote(2, longTitle(u'改'), -1));
    ASSERT_TRUE(refused.has_value());
    ASSERT_FALSE(refused->ok());
    EXPECT_TRUE(refused->error().startsWith(QStringLiteral("保存Note失败："))) << refused->error().toStdString();
    EXPECT_EQ(title(2), QStringLiteral("原来"));

    // Inside a transaction of the store's own connection nothing is written aside.
    std::optional<Result<qint64>> inside;
    ASSERT_TRUE(store
                    ->transaction([&] {
                        putAside(makeNote(3, QStringLiteral("事务中")), &caller,
                                 [&](Result<qint64> written) { inside = std::move(written); });
                        return platform::Status::success();
                    })
                    .ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.has_value(); }, 30'000));
    EXPECT_FALSE(inside->ok());
    EXPECT_FALSE((*notes().get(3)).has_value());

    // The writer goes on after a refusal.
    const auto next = putAsideAndWait(makeNote(2, QStringLiteral("再改"), 2));
    ASSERT_TRUE(next.has_value() && next->ok());
    EXPECT_EQ(title(2), QStringLiteral("再改"));

    store->close();
    const auto closed = putAsideAndWait(makeNote(2, QStringLiteral("关后")));
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->ok());
}

// A write aside of several rows and removals lands whole or not at all.
TEST_F(StoreAsideWriteTest, severalRowsWrittenAsideLandTogetherOrNotAtAll)
{
    Note gone = makeNote(9, QStringLiteral("旧版"));
    ASSERT_TRUE(notes().put(gone).ok());
    refuseCount(-1);
    reopen();
    struct Case {
        const char* what;
        qint64 secondCount;
        bool lands;
    };
    const Case cases[] = {
        {"nominal: two rows and a removal", 2, true},
        {"robustness: the second row is refused", -1, false},
    };
    qint64 id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Note first = makeNote(++id, longTitle(u'甲'));
        const Note second = makeNote(++id, QStringLiteral("乙"), c.secondCount);
        AsideChanges changes;
        changes.puts.push_back(Box<Note>::asidePut(first));
        changes.puts.push_back(Box<Note>::asidePut(second));
        changes.removals.push_back(Box<Note>::asideRemoval({9}));
        std::optional<Result<qint64>> answer;
        store->writeAside(std::move(changes), &caller, [&](Result<qint64> written) { answer = std::move(written); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        EXPECT_EQ(answer->ok(), c.lands);
        if (c.lands) {
            EXPECT_EQ(answer->value(), first.id) << "the first row's id";
        }
        EXPECT_EQ((*notes().get(first.id)).has_value(), c.lands);
        EXPECT_EQ((*notes().get(second.id)).has_value(), c.lands);
        EXPECT_NE((*notes().get(9)).has_value(), c.lands);
        if (c.lands) {
            EXPECT_TRUE(title(first.id) == first.title);
            ASSERT_TRUE(notes().put(gone).ok());
        }
    }
}

// A drop among thousands of chapters: each row's place is set and its version stepped up on the
// row as stored when the write runs, never on an older copy; a row gone meanwhile stays gone.
TEST_F(StoreAsideWriteTest, updatesAsideChangeTheRowsAsStoredWhenWrittenAndLeaveAMissingRowAlone)
{
    for (Note note : {makeNote(1, QStringLiteral("甲"), 5), makeNote(2, QStringLiteral("乙"), 0)}) {
        note.link = std::nullopt;
        ASSERT_TRUE(notes().put(note).ok());
    }
    Note raised = makeNote(2, QStringLiteral("乙"), 7);
    raised.link = 40;
    ASSERT_TRUE(notes().put(raised).ok()) << "stored after the list was read";
    const quint32 rank = Note_::rank.id();
    const quint32 count = Note_::count.id();
    const quint32 link = Note_::link.id();
    AsideChanges changes;
    changes.updates.push_back(Box<Note>::asideUpdate(2, {rank}, {Value(qint64(0))}, {count, link}));
    changes.updates.push_back(Box<Note>::asideUpdate(1, {rank, Note_::title.id()},
                                                     {Value(qint64(1)), Value(QStringLiteral("甲改"))}, {count, link}));
    changes.updates.push_back(Box<Note>::asideUpdate(3, {rank}, {Value(qint64(2))}, {count}));
    std::optional<Result<qint64>> answer;
    store->writeAside(std::move(changes), &caller, [&](Result<qint64> written) { answer = std::move(written); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
    ASSERT_TRUE(answer->ok()) << answer->error().toStdString();
    EXPECT_EQ(answer->value(), 0) << "no row was inserted";
    const Note first = **notes().get(1);
    const Note second = **notes().get(2);
    EXPECT_EQ(first.title, QStringLiteral("甲改"));
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(first.count, 6);
    EXPECT_EQ(first.link, 1) << "an absent value counts as 0";
    EXPECT_EQ(second.rank, 0);
    EXPECT_EQ(second.count, 8) << "one over the value stored when written";
    EXPECT_EQ(second.link, 41);
    EXPECT_FALSE((*notes().get(3)).has_value()) << "never made";
}

TEST_F(StoreAsideWriteTest, aReadOfATableWrittenAsideMadeBeforeTheAnswerSeesTheWrite)
{
    ASSERT_TRUE(putAsideAndWait(makeNote(1, QStringLiteral("旧"))).has_value());
    struct Case {
        const char* what;
        std::function<bool()> seesIt;
    };
    const Case cases[] = {
        {"get", [&] { return title(1) == longTitle(u'新'); }},
        {"find", [&] { return notes().query().find()->first().title == longTitle(u'新'); }},
        {"count", [&] { return *notes().query(Note_::count.equals(9)).count() == 1; }},
        {"text equals", [&] { return notes().textEquals(1, Note_::title, longTitle(u'新')).value() == true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Note old = makeNote(1, QStringLiteral("旧"));
        ASSERT_TRUE(notes().put(old).ok());
        bool answered = false;
        putAside(makeNote(1, longTitle(u'新'), 9), &caller, [&](Result<qint64>) { answered = true; });
        EXPECT_TRUE(c.seesIt());
        EXPECT_FALSE(answered) << "the answer still waits for the event loop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30'000));
    }
}

} // namespace
} // namespace objectstore_test
