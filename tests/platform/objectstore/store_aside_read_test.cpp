// Rows read aside, on the store's reading thread: answered on the calling thread from its event
// loop with the rows the same query finds here (case-folded conditions, order and unread columns
// included); a write made before the call is seen, also inside a transaction; a newer read of the
// same line replaces one not begun; a caller gone, or a store closed, is not called back; and a
// text that is not valid UTF-8 is answered as an error.
#include "test_records.h"

#include <QTest>
#include <QThread>
#include <optional>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using platform::Result;

class StoreAsideReadTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        for (Note note : {makeNote(1, QStringLiteral("Alpha 开端"), 3), makeNote(2, QStringLiteral("beta"), 1),
                          makeNote(3, QStringLiteral("ALPHA 终章"), 2), makeNote(4, QStringLiteral("γ"), 5)})
            ASSERT_TRUE(notes().put(note).ok());
    }
    void put(Note note) { ASSERT_TRUE(notes().put(note).ok()); }
    // The query's records read aside, once the event loop has delivered them.
    std::optional<Result<QList<Note>>> readAndWait(const Query<Note>& query, const QByteArray& line = {})
    {
        std::optional<Result<QList<Note>>> answer;
        query.findAside(line, &caller, [&](Result<QList<Note>> found) { answer = std::move(found); });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 30'000))
            ADD_FAILURE() << "no answer";
        return answer;
    }
    static QList<qint64> idsOf(const QList<Note>& found)
    {
        QList<qint64> ids;
        for (const Note& n : found)
            ids.append(n.id);
        return ids;
    }

    QObject caller;
};

TEST_F(StoreAsideReadTest, aReadAsideFindsWhatTheSameQueryFindsHereAndIsAnsweredFromTheEventLoop)
{
    struct Case {
        const char* what;
        Query<Note> query;
    };
    const Case cases[] = {
        {"every row", notes().query()},
        {"a case-folded condition, in an order",
         std::move(notes()
                       .query(Note_::title.contains(QStringLiteral("alpha"), Qt::CaseInsensitive))
                       .order(Note_::count, platform::objectstore::Descending))},
        {"some columns only", std::move(notes().query(Note_::count.greaterThan(1)).only({Note_::count}))},
        {"nothing found", notes().query(Note_::title.equals(QStringLiteral("无")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Result<QList<Note>>> answer;
        QThread* answeredOn = nullptr;
        c.query.findAside({}, &caller, [&](Result<QList<Note>> found) {
            answeredOn = QThread::currentThread();
            answer = std::move(found);
        });
        EXPECT_FALSE(answer.has_value()) << "answered from the event loop, not from the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        ASSERT_TRUE(answer->ok()) << answer->error().toStdString();
        EXPECT_EQ(answeredOn, QThread::currentThread());
        const QList<Note> here = c.query.find().value();
        ASSERT_EQ(idsOf(answer->value()), idsOf(here));
        for (qsizetype i = 0; i < here.size(); ++i) {
            EXPECT_EQ(answer->value()[i].title, here[i].title);
            EXPECT_EQ(answer->value()[i].count, here[i].count);
        }
    }
}

TEST_F(StoreAsideReadTest, aReadAsideSeesTheWritesMadeBeforeItEvenInsideATransaction)
{
    put(makeNote(5, QStringLiteral("alpha 新章")));
    auto after = readAndWait(notes().query(Note_::title.contains(QStringLiteral("alpha"), Qt::CaseInsensitive)));
    ASSERT_TRUE(after && after->ok());
    EXPECT_EQ(idsOf(after->value()), (QList<qint64>{1, 3, 5})) << "a write committed before the call";

    std::optional<Result<QList<Note>>> inside;
    ASSERT_TRUE(store
                    ->transaction([&] {
                        Note uncommitted = makeNote(6, QStringLiteral("Alpha 未提交"));
                        if (auto put = notes().put(uncommitted); !put)
                            return platform::Status::failure(put.error());
                        notes().query().findAside({}, &caller,
                                                  [&](Result<QList<Note>> found) { inside = std::move(found); });
                        return platform::Status::success();
                    })
                    .ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.has_value(); }, 30'000));
    ASSERT_TRUE(inside->ok());
    EXPECT_EQ(idsOf(inside->value()), (QList<qint64>{1, 2, 3, 4, 5, 6})) << "the transaction's own write";
}

TEST_F(StoreAsideReadTest, aNewerReadOfTheSameLineReplacesOneNotBegunAndOtherLinesAreKept)
{
    // A read of megabytes keeps the reading thread busy while the others are queued behind it.
    put(makeNote(9, QString(3'000'000, u'夜')));
    QStringList answered;
    const auto read = [&](const QString& text, const QByteArray& line) {
        notes()
            .query(Note_::title.contains(text, Qt::CaseInsensitive))
            .findAside(line, &caller, [&answered, text](Result<QList<Note>> found) {
                answered << text + QLatin1Char('=') + QString::number(found.ok() ? found->size() : -1);
            });
    };
    read(QStringLiteral("晨"), "search");
    read(QStringLiteral("a"), "search");
    read(QStringLiteral("alp"), "search");
    read(QStringLiteral("b"), "other");
    read(QStringLiteral("alpha"), "search");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.contains(QStringLiteral("alpha=2")); }, 30'000));
    QTest::qWait(50);
    // The first may have begun before the others were given; the two in between never ran.
    answered.removeAll(QStringLiteral("晨=0"));
    EXPECT_EQ(answered, (QStringList{QStringLiteral("b=1"), QStringLiteral("alpha=2")}));
}

TEST_F(StoreAsideReadTest, aCallerGoneOrAStoreClosedIsNotCalledBack)
{
    bool called = false;
    auto gone = std::make_unique<QObject>();
    notes().query().findAside({}, gone.get(), [&](Result<QList<Note>>) { called = true; });
    gone.reset();
    ASSERT_TRUE(readAndWait(notes().query()).has_value()) << "a later read's answer comes after";
    EXPECT_FALSE(called);

    notes().query().findAside({}, &caller, [&](Result<QList<Note>>) { called = true; });
    reopen();
    QTest::qWait(50);
    EXPECT_FALSE(called) << "the store that would answer is gone";
}

TEST_F(StoreAsideReadTest, aStoredTextThatIsNotUtf8IsAnsweredAsAnError)
{
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder() + QStringLiteral("/data.db")).toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE \"Note\" SET \"title\" = CAST(x'ff41' AS TEXT) WHERE \"id\" = 2", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    reopen();
    auto answer = readAndWait(notes().query());
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->ok());
    EXPECT_TRUE(answer->error().contains(QStringLiteral("UTF-8"))) << answer->error().toStdString();
}

} // namespace
} // namespace objectstore_test
