// Every record type through the store: round trips, absent against 0/""/null, in-memory fields.
#include "all_record_types.h"
#include "app/objectbox_model.h"
#include "platform/objectstore/box.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using platform::objectstore::Store;
using platform::objectstore::Value;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary folder and
// a freshly opened store. Tests close, change and reopen that same folder to see what was really
// stored.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    void reopen()
    {
        // The old store is closed before the folder is opened again, so two stores never hold it
        // at once. If opening fails, store stays null.
        store.reset();
        auto opened = openStore(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        store = std::move(opened).value();
    }
    // Writes straight into the file, as an older program or another tool would have.
    void sql(const QByteArray& statement)
    {
        // This is a separate connection that bypasses the store and its record types, which makes
        // it possible to put NULL where the store would write a value.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + u"/data.db"_s).toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
        // The message is allocated by SQLite and must be released with its own function; on
        // success the pointer is null and the call does nothing.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Stores a copy of the record and reads it back by id. If reading fails, the failure is
    // recorded and a default record is returned, so the caller goes on without dereferencing an
    // empty result.
    template <class R>
    R putAndGet(R record)
    {
        auto box = store->box<R>();
        EXPECT_TRUE(box.put(record).ok());
        auto got = box.get(record.id);
        EXPECT_TRUE(got.ok() && got->has_value());
        // The first star unwraps the result and the second the optional inside it, which is empty
        // when no record has that id.
        return got.ok() && got->has_value() ? **got : R{};
    }

    // Members are destroyed in reverse order, so dir must stay above store: the store closes its
    // file before the temporary folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Store> store;
};

// The numeric values 0, 1 and 2 are also added to 1000 in roundTripOne to give the three records
// separate ids.
enum class Fill { Distinct, Nulls, ZerosAndEmpty };

// Sets every stored field of `r` by `fill`; distinct values differ per field and use Chinese and
// ASCII text, negative numbers and true.
template <class R>
void fillRecord(R& r, Fill fill, qint64 id)
{
    const auto& fields = R::binding().fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        // The first bound field is taken to be the id, so a binding has to list it first. It keeps
        // the given id in every fill.
        if (i == 0) {
            f.set(r, Value(id));
            continue;
        }
        // Fields that cannot be null fall through and get their distinct values, so the Nulls
        // record mixes nulls with ordinary data.
        if (fill == Fill::Nulls && f.nullable()) {
            f.set(r, Value());
            continue;
        }
        const bool zero = fill == Fill::ZerosAndEmpty;
        switch (f.type()) {
        // The factor comes from the field index, so field 3 gets -3000009 and two swapped integer
        // columns would be noticed. Bools are simply true or false, so a swap between two of them
        // would not show.
        case platform::objectstore::PropertyType::Long: f.set(r, Value(zero ? qint64(0) : -qint64(i) * 1000003)); break;
        case platform::objectstore::PropertyType::Bool: f.set(r, Value(!zero)); break;
        case platform::objectstore::PropertyType::String:
            // Odd indexes get Chinese text and even ones ASCII, with the index filled in: field 2
            // becomes "plain ascii 2". The empty string has no place for the index and stays
            // empty.
            f.set(r, Value(zero ? u""_s : (i % 2 ? u"第%1章　风雪夜归人"_s : u"plain ascii %1"_s).arg(i)));
            break;
        }
    }
}

// The comparison goes through the binding, so in-memory members are not looked at, and a mismatch
// is reported with its entity and field name.
template <class R>
void expectSameStoredValues(const R& a, const R& b, const char* what)
{
    for (const auto& f : R::binding().fields)
        EXPECT_EQ(f.get(a), f.get(b)) << R::binding().entity.name.toStdString() << "." << f.name << " (" << what << ")";
}

template <class R>
void roundTripOne(RecordStoreTest* t, Store& store)
{
    auto box = store.box<R>();
    for (Fill fill : {Fill::Distinct, Fill::Nulls, Fill::ZerosAndEmpty}) {
        R original{};
        fillRecord(original, fill, 1000 + int(fill));
        // put receives the copy, so original keeps exactly the filled values for the comparison.
        R copy = original;
        ASSERT_TRUE(box.put(copy).ok());
        auto got = box.get(original.id);
        ASSERT_TRUE(got.ok() && got->has_value()) << R::binding().entity.name.toStdString();
        expectSameStoredValues(original, **got, fill == Fill::Distinct ? "distinct" : fill == Fill::Nulls ? "nulls" : "zeros");
    }
    // Ids 1000, 1001 and 1002 are the only rows expected, which holds because the folder is new
    // and the type is handled once.
    EXPECT_EQ(*box.count(), 3);
    Q_UNUSED(t);
}

// The tuple pointer serves only to deduce the list of types and is never dereferenced, so the
// caller can pass nullptr. The fold runs the types one after another on the same store.
template <class... R>
void roundTripAll(RecordStoreTest* t, Store& store, std::tuple<R...>*)
{
    (roundTripOne<R>(t, store), ...);
}

TEST_F(RecordStoreTest, everyRecordTypeRoundTripsItsStoredValues)
{
    roundTripAll(this, *store, static_cast<AllRecordTypes*>(nullptr));
    reopen();
    EXPECT_EQ(*store->box<RoleTemplateItemBox>().count(), 3) << "records survive reopening the folder";
}

TEST_F(RecordStoreTest, absentValuesReadAsTheStoredFormsDefaultsNotTheConstructorDefaults)
{
    WriteChapterBox chapter{.id = 1, .bookId = 2, .juanId = 3, .name = u"第一章"_s, .content = u"正文"_s};
    EXPECT_TRUE(chapter.enable) << "constructor default";
    putAndGet(chapter);
    RelationNodeBox person{.id = 2, .name = u"林"_s};
    EXPECT_EQ(person.showBg, 1);
    putAndGet(person);
    MindMapNodeBox node{.id = 3, .mapId = 4, .content = u"根"_s};
    EXPECT_EQ(node.direction, u"right"_s);
    putAndGet(node);
    AutoReplaceBox rule{.id = 5, .contentA = u"a"_s, .contentB = u"b"_s};
    putAndGet(rule);
    // The store is closed before the rows are changed from outside and opened again afterwards, so
    // the reads below start from the file.
    store.reset();
    // Rows as a model without these properties wrote them.
    sql("UPDATE WriteChapterBox SET enable = NULL, hintText = NULL, isMarkdown = NULL;"
        "UPDATE RelationNodeBox SET showBg = NULL; UPDATE MindMapNodeBox SET direction = NULL;"
        "UPDATE AutoReplaceBox SET enable = NULL, isDelete = NULL, remark = NULL;");
    reopen();
    const WriteChapterBox c = **store->box<WriteChapterBox>().get(1);
    // The record was written with enable true and the constructor also gives true, so false can
    // only come from reading NULL. Non-nullable properties read NULL as false, 0 or empty text,
    // while the nullable hintText stays absent.
    EXPECT_FALSE(c.enable);
    EXPECT_FALSE(c.isMarkdown);
    EXPECT_FALSE(c.hintText.has_value());
    EXPECT_EQ((**store->box<RelationNodeBox>().get(2)).showBg, 0);
    EXPECT_EQ((**store->box<MindMapNodeBox>().get(3)).direction, u""_s);
    const AutoReplaceBox r = **store->box<AutoReplaceBox>().get(5);
    EXPECT_FALSE(r.enable);
    EXPECT_EQ(r.isDelete, 0);
    EXPECT_TRUE(r.remark.isEmpty());
}

TEST_F(RecordStoreTest, nullableIdsKeepNullApartFromZero)
{
    WriteBookBox book{.id = 1, .name = u"书"_s};
    EXPECT_EQ(book.lastFloatingId, std::optional<qint64>(0)) << "constructor default";
    // The three states are kept apart in one record: lastFloatingId holds 0, this one is cleared
    // explicitly, and lastAddJuanNum is never set.
    book.lastFixRightId.reset();
    const WriteBookBox b = putAndGet(book);
    EXPECT_EQ(b.lastFloatingId, std::optional<qint64>(0));
    EXPECT_FALSE(b.lastFixRightId.has_value());
    EXPECT_FALSE(b.lastAddJuanNum.has_value());
    EXPECT_FALSE(b.author.has_value());

    // Empty text and 0 are set on purpose next to juanId and remark, which stay unset. Storing 0
    // or "" as NULL would make the two pairs look the same.
    TimeLineBox timeline{.id = 2, .name = u"主线"_s, .header = u""_s, .footer = u""_s, .chapterId = 0};
    const TimeLineBox t = putAndGet(timeline);
    EXPECT_EQ(t.header, std::optional<QString>(u""_s));
    EXPECT_EQ(t.chapterId, std::optional<qint64>(0));
    EXPECT_FALSE(t.juanId.has_value());
    EXPECT_FALSE(t.remark.has_value());
}

TEST_F(RecordStoreTest, inMemoryFieldsComeBackAtTheirInitialValues)
{
    // The in-memory members get values that differ from their initial ones, so anything that had
    // been stored would show after reading.
    WriteBookBox book{.id = 1, .name = u"书"_s, .childCount = 4, .isHover = true, .childBookCount = 9, .selected = true};
    const WriteBookBox b = putAndGet(book);
    EXPECT_EQ(b.childCount, 0);
    EXPECT_FALSE(b.isHover);
    EXPECT_EQ(b.childBookCount, 0);
    EXPECT_FALSE(b.selected);

    WriteChapterBox chapter{.id = 2, .name = u"章"_s, .bookName = u"书"_s, .juanName = u"卷"_s, .childCount = 3,
                            .isCheck = true};
    const WriteChapterBox c = putAndGet(chapter);
    // bookName and juanName are optionals, so this tests presence: even an empty text would fail.
    EXPECT_FALSE(c.bookName || c.juanName || c.childCount);
    EXPECT_FALSE(c.isCheck);

    WriteJuanBox juan{.id = 3, .name = u"卷一"_s, .chapters = QList<WriteChapterBox>{chapter}, .bookName = u"书"_s};
    const WriteJuanBox j = putAndGet(juan);
    EXPECT_FALSE(j.chapters.has_value()) << "absent, not an empty list";
    EXPECT_FALSE(j.bookName.has_value());

    // The node refers to its parent weakly, and this local pointer keeps the parent alive through
    // the put. An expired parent in the result therefore means the link was not carried over, not
    // that the object had died.
    auto parent = std::make_shared<MindMapNodeBox>();
    MindMapNodeBox node{.id = 4, .content = u"节点"_s, .isExpand = 0, .level = 3, .rect = QRectF(1, 2, 3, 4),
                        .parent = parent, .children = {parent}, .width = 5, .height = 6};
    const MindMapNodeBox n = putAndGet(node);
    EXPECT_EQ(n.isExpand, 1);
    EXPECT_EQ(n.level, 1);
    EXPECT_FALSE(n.rect.has_value());
    EXPECT_TRUE(n.parent.expired());
    EXPECT_TRUE(n.children.isEmpty());
    EXPECT_EQ(n.width, 0.0);

    RelationNodeBox person{.id = 5, .name = u"林"_s, .isSnapTarget = true, .snapAxis = u"x"_s};
    const RelationNodeBox p = putAndGet(person);
    EXPECT_FALSE(p.isSnapTarget);
    EXPECT_FALSE(p.snapAxis.has_value());

    CardTypeBox type{.id = 6, .name = u"人物"_s, .selected = true};
    EXPECT_FALSE(putAndGet(type).selected);
    FuBiBox mark{.id = 7, .chapterName = u"章"_s, .chapterNum = 12};
    const FuBiBox m = putAndGet(mark);
    EXPECT_FALSE(m.chapterName.has_value());
    EXPECT_EQ(m.chapterNum, 0);
}

TEST_F(RecordStoreTest, liveAndTopLevelQueriesFindRowsThatLackTheProperty)
{
    WriteBookBox top{.id = 1, .name = u"顶层"_s, .pid = 0};
    WriteBookBox inner{.id = 2, .name = u"分类下"_s, .pid = 1};
    WriteBookBox old{.id = 3, .name = u"旧书"_s};
    putAndGet(top);
    putAndGet(inner);
    putAndGet(old);
    CardBox live{.id = 4, .name = u"卡"_s};
    CardBox trashed{.id = 5, .name = u"卡"_s, .isDelete = 1};
    CardBox older{.id = 6, .name = u"卡"_s};
    putAndGet(live);
    putAndGet(trashed);
    putAndGet(older);
    // The store stays open here, so the queries below must see rows changed through another
    // connection.
    sql("UPDATE WriteBookBox SET pid = NULL WHERE id = 3; UPDATE CardBox SET isDelete = NULL WHERE id = 6;");

    // A comparison with NULL is not true in SQL, so equals(0) alone would find book 1 and lose
    // book 3. The isNull() part adds it, and book 2 with pid 1 stays out.
    auto topLevel = store->box<WriteBookBox>()
                        .query(WriteBookBox_::pid.equals(0) || WriteBookBox_::pid.isNull())
                        .order(WriteBookBox_::id)
                        .findIds();
    EXPECT_EQ(*topLevel, QList<qint64>({1, 3}));
    auto liveCards = store->box<CardBox>().query(CardBox_::isDelete.equals(0) || CardBox_::isDelete.isNull()).findIds();
    EXPECT_EQ(*liveCards, QList<qint64>({4, 6}));
    // Card 6 with NULL is not matched here, so it counts as live and not as trashed.
    EXPECT_EQ(*store->box<CardBox>().query(CardBox_::isDelete.equals(1)).findIds(), QList<qint64>({5}));
}

TEST_F(RecordStoreTest, tablesHaveOneColumnPerStoredPropertyAndNoneForRetiredIds)
{
    // Reads the column names from the file itself and not from the model, so the test sees the
    // table that was really created.
    auto columns = [&](const char* table) {
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() + u"/data.db"_s).toUtf8().constData(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("SELECT name FROM pragma_table_info('") + table + "')").constData(), -1, &s,
                           nullptr);
        // SQLite's text pointer is valid only until the next step or finalize, so the name is
        // copied into a QString at once.
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    };
    // Ten columns stand for a last property id of 11 with id 9 retired. name comes after sortIndex
    // and expand, whose ids are 10 and 11, so the columns are not in property id order.
    EXPECT_EQ(columns("WriteJuanBox"),
              QStringList({u"id"_s, u"createTime"_s, u"updateTime"_s, u"bookId"_s, u"charCount"_s, u"textCount"_s,
                           u"chapterCount"_s, u"sortIndex"_s, u"expand"_s, u"name"_s}));
    EXPECT_EQ(columns("MindMapNodeBox").size(), 16);
    EXPECT_EQ(columns("RoleBox").size(), 9) << "the character types are in the model though nothing uses them";
}

} // namespace
