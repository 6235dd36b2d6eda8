// The store's chapter change notices: each committed write of WriteChapterDao is announced once
// with the rows as stored (without their text), a transaction announces at its outermost commit,
// and what a failed or rolled-back transaction wrote is never announced.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "dao_test_fixture.h"

#include <functional>

namespace {

// Records the notices in heard in the order they arrive. Setup writes go through the same
// data-access class as the writes under test, so a test clears heard after its setup; otherwise
// the notices for the added chapters would be counted too.
class ChapterChangeNotifierTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        // The notifier is a shared instance that is not tied to one test, while the lambda
        // captures this. Passing listening as the context object ends the connection when the
        // fixture is destroyed, so a later test's write cannot call into a dead fixture. The tests
        // read heard right after a write, without running an event loop, so they depend on the
        // notice arriving synchronously.
        QObject::connect(&ChapterChangeNotifier::instance(), &ChapterChangeNotifier::chaptersChanged, &listening,
                         [this](const ChapterChanges& changes) { heard.append(changes); });
    }
    qint64 addChapter(const QString& name, qint64 juanId = 7)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(1, juanId, id, 0, false, false, name, u"　　正文"_s));
        return id;
    }
    // A missing row comes back as a default-constructed box, so a comparison fails normally
    // instead of reading an empty optional.
    WriteChapterBox stored(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    QList<qint64> storedIds(const ChapterChanges& changes)
    {
        QList<qint64> ids;
        for (const WriteChapterBox& row : changes.stored)
            ids.append(row.id);
        return ids;
    }

    QObject listening;
    QList<ChapterChanges> heard;
};

TEST_F(ChapterChangeNotifierTest, EachWriteOfAChapterIsAnnouncedOnceAsStoredWithoutItsText)
{
    const qint64 a = addChapter(u"第1章"_s);
    const qint64 b = addChapter(u"第2章"_s);
    struct Row {
        const char* what;
        std::function<void()> write;
        // Compared as a list, so the order of the ids counts as well.
        QList<qint64> ids;
    };
    // The rows run in this order on the same two chapters, each starting from what the one before
    // left: a goes from volume 7 to 9, then both go to 8. Binning b has to stay last, because the
    // check after the loop reads the notice it leaves in heard.
    const Row rows[] = {
        {"a save", [&] {
             WriteChapterBox row = stored(a);
             row.content = u"　　新写的"_s;
             must(WriteChapterDao::update(&row));
         }, {a}},
        {"a rename", [&] { must(WriteChapterDao::renameChapter(b, u"新名"_s)); }, {b}},
        {"a move to another volume", [&] { must(WriteChapterDao::moveToJuan(a, 1, 9)); }, {a}},
        {"a batch move", [&] {
             // Read inside the closure, so the batch starts from the rows as the earlier entries
             // left them and not from copies taken when the table was built.
             auto both = must(WriteChapterDao::getStoredByIds({a, b}));
             must(WriteChapterDao::batchMoveToJuan(both, 1, 8));
         }, {a, b}},
        {"a renumbering", [&] {
             must(WriteChapterDao::applyOrderChanges({{.id = b, .sortIndex = 5, .name = u"第5章"_s}}));
         }, {b}},
        {"a move to the recycle bin", [&] { must(WriteChapterDao::moveToTrash(b)); }, {b}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        heard.clear();
        row.write();
        // Fatal on purpose: first() on an empty list below would be invalid.
        ASSERT_EQ(heard.size(), 1);
        EXPECT_EQ(storedIds(heard.first()), row.ids);
        for (const WriteChapterBox& announced : heard.first().stored) {
            // The expected values are read back after the write, so version and update time can be
            // compared without knowing how the write computes them.
            const WriteChapterBox now = stored(announced.id);
            EXPECT_EQ(announced.name, now.name);
            EXPECT_EQ(announced.juanId, now.juanId);
            EXPECT_EQ(announced.sortIndex, now.sortIndex);
            EXPECT_EQ(announced.version, now.version);
            EXPECT_EQ(announced.updateTime, now.updateTime);
            EXPECT_EQ(announced.isDelete, now.isDelete);
            EXPECT_TRUE(announced.content.isEmpty()) << "listeners take fields, never the text";
        }
    }
    EXPECT_TRUE(heard.first().find(b)->isDelete) << "a binned chapter is announced as binned";

    heard.clear();
    // A permanent delete leaves no row to describe, so the notice carries the bare id in removed
    // and nothing in stored.
    must(WriteChapterDao::deleteChapter(a));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().removed, QList<qint64>{a});
    EXPECT_TRUE(heard.first().stored.isEmpty());

    // A whole book deleted: each of its rows, once.
    heard.clear();
    // Chapter a is already gone, which leaves b as the one row of book 1. It is in the recycle bin
    // by now, so this also shows that binned chapters are deleted with their book.
    must(WriteChapterDao::deleteOfBook(1));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().removed, QList<qint64>{b});
}

TEST_F(ChapterChangeNotifierTest, ATransactionAnnouncesAtItsCommitEachChapterOnceWithItsLastWrite)
{
    const qint64 a = addChapter(u"第1章"_s);
    const qint64 b = addChapter(u"第2章"_s);
    heard.clear();
    must(dao::inTransaction([&]() -> platform::Status {
        TRY(WriteChapterDao::renameChapter(a, u"一"_s));
        TRY(WriteChapterDao::renameChapter(b, u"二"_s));
        // The nested level has succeeded by the time heard is checked below, so an inner commit
        // alone must not send anything.
        TRY(dao::inTransaction([&] { return WriteChapterDao::renameChapter(a, u"壹"_s); }));
        EXPECT_TRUE(heard.isEmpty()) << "nothing is told before the commit";
        return platform::Status::success();
    }));
    ASSERT_EQ(heard.size(), 1);
    // Three renames touch two chapters. Chapter a is written first and again last, yet it appears
    // once, ahead of b, and with the name from the nested level.
    EXPECT_EQ(storedIds(heard.first()), (QList<qint64>{a, b}));
    EXPECT_EQ(heard.first().find(a)->name, u"壹"_s);
    EXPECT_EQ(heard.first().find(a)->version, stored(a).version);
}

TEST_F(ChapterChangeNotifierTest, WhatARolledBackTransactionWroteIsNeverAnnounced)
{
    const qint64 a = addChapter(u"第1章"_s);
    const qint64 b = addChapter(u"第2章"_s);
    heard.clear();
    // The status is kept instead of passed to must, which would report this intended failure as a
    // test failure.
    const platform::Status failed = dao::inTransaction([&]() -> platform::Status {
        TRY(WriteChapterDao::renameChapter(a, u"一"_s));
        return platform::Status::failure(u"磁盘已满"_s);
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(stored(a).name, u"第1章"_s);

    // A nested level that fails takes only its own writes away; the outer one commits the rest.
    must(dao::inTransaction([&]() -> platform::Status {
        // Written before the nested level fails, so its survival shows that the inner rollback
        // stops at its own start.
        TRY(WriteChapterDao::renameChapter(b, u"二"_s));
        platform::ignoreResult(dao::inTransaction([&]() -> platform::Status {
                                   TRY(WriteChapterDao::renameChapter(a, u"一"_s));
                                   return platform::Status::failure(u"磁盘已满"_s);
                               }),
                               "the test goes on with the outer level");
        return platform::Status::success();
    }));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(storedIds(heard.first()), QList<qint64>{b});
    EXPECT_EQ(stored(a).name, u"第1章"_s);

    // A write the store refuses is not announced either.
    heard.clear();
    // The triggers also block inserts and stay in place, so this part has to follow every write
    // that is meant to succeed.
    failWritesTo("WriteChapterBox");
    EXPECT_FALSE(WriteChapterDao::renameChapter(b, u"三"_s).ok());
    EXPECT_TRUE(heard.isEmpty());
}

} // namespace
