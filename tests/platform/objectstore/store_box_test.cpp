// Put, get and remove of records: the stored form keeps absent apart from 0, false and "".
#include "test_records.h"
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using BoxTest = StoreFixture;

TEST_F(BoxTest, presentZerosFalseAndEmptyTextsStayPresent)
{
    Note n = makeNote(7, QString());
    n.title = QStringLiteral("");
    n.remark = QStringLiteral("");
    n.link = 0;
    n.flag = false;
    n.shownName = QStringLiteral("changed");
    ASSERT_TRUE(notes().put(n).ok());

    auto got = notes().get(7);
    ASSERT_TRUE(got.ok());
    ASSERT_TRUE(got->has_value());
    const Note& r = **got;
    EXPECT_EQ(r.title, QString());
    ASSERT_TRUE(r.remark.has_value());
    EXPECT_TRUE(r.remark->isEmpty());
    ASSERT_TRUE(r.link.has_value());
    EXPECT_EQ(*r.link, 0);
    EXPECT_FALSE(r.flag);
    EXPECT_EQ(r.shownName, QStringLiteral("unset")) << "in-memory fields are never stored";
    EXPECT_EQ(*notes().query(Note_::remark.isNull()).count(), 0);
    EXPECT_EQ(*notes().query(Note_::link.isNull()).count(), 0);
}

TEST_F(BoxTest, nullValuesStayNullAndAreStoredAsNull)
{
    Note n = makeNote(8, QStringLiteral("t"));
    ASSERT_TRUE(notes().put(n).ok());
    const Note r = **notes().get(8);
    EXPECT_FALSE(r.remark.has_value());
    EXPECT_FALSE(r.link.has_value());
    EXPECT_EQ(*notes().query(Note_::remark.isNull() && Note_::link.isNull()).count(), 1);
}

TEST_F(BoxTest, textsRoundTripExactly)
{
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
        n.remark = text;
        ASSERT_TRUE(notes().put(n).ok());
        const Note r = **notes().get(id);
        EXPECT_EQ(r.title, text);
        EXPECT_EQ(r.remark.value_or(QString()), text);
    }
}

TEST_F(BoxTest, putOfIdZeroGetsANewIdAndWritesItBack)
{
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
    light.rank = 7;
    auto written = notes().putOnly(light, {Note_::count, Note_::link});
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_TRUE(*written);
    const Note stored = **notes().get(5);
    EXPECT_EQ(stored.title, QStringLiteral("标题"));
    EXPECT_EQ(stored.remark, QStringLiteral("很长的正文"));
    EXPECT_EQ(stored.count, 2);
    EXPECT_EQ(stored.link, std::nullopt) << "a null is written as null";
    EXPECT_EQ(stored.rank, 0) << "a property not named is not written";

    Note gone = makeNote(6, QStringLiteral("没存过"), 3);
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
    EXPECT_EQ(*notes().removeMany({1, 3, 42}), 2);
    EXPECT_TRUE(*notes().isEmpty());

    ASSERT_TRUE(notes().putMany(list).ok());
    EXPECT_EQ(*notes().removeAll(), 3);
    EXPECT_EQ(*notes().count(), 0);
    EXPECT_EQ(*notes().removeMany({}), 0);
}

TEST_F(BoxTest, transactionCommitsOnSuccessAndRollsBackOnError)
{
    Status failed = store->transaction([&]() -> Status {
        Note a = makeNote(1, QStringLiteral("a"));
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
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder() + QStringLiteral("/data.db")).toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Note SET title = CAST(x'C328' AS TEXT) WHERE id = 2", -1, &s, nullptr);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    reopen();
    auto r = notes().get(2);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("UTF-8"))) << r.error().toStdString();
    EXPECT_FALSE(notes().getAll().ok());
    EXPECT_TRUE(notes().get(1).ok()) << "other records stay readable";
}

} // namespace
} // namespace objectstore_test
