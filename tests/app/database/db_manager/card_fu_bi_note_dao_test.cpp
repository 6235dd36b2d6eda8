/*
 * Tests the data-access classes for cards, card types, marks and notes against a test store, with
 * a fake context that supplies the time, the order setting and a count of edit stamps. Rows are
 * made through the classes themselves, or put straight into a box when a test needs a state that
 * the class's add call does not offer. The tests then compare listings in order and check two side
 * effects of a change: the delete records it leaves and the edit stamps it adds. Stamp counts are
 * mostly compared with a baseline taken after set-up, so the order of those lines matters.
 */
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "dao_test_fixture.h"

#include <algorithm>

namespace {

class CardDaoTest : public DaoTest {
protected:
    // Adds a card and returns it as stored. The add call's result is not used to find the card;
    // the row with the highest id is taken instead, which relies on later cards getting higher
    // ids. The list must not be empty when the maximum is dereferenced, and the add just before
    // ensures that.
    CardBox addCard(const QString& name, qint64 bookId, qint64 typeId, std::optional<QString> remark = std::nullopt,
                    std::optional<QString> aliases = std::nullopt)
    {
        must(CardDao::addCard(aliases, std::nullopt, bookId, u"#FF0000"_s, 0xFFFF0000, 0, std::nullopt, name, remark,
                              typeId));
        QList<CardBox> all = must(CardDao::getAllCards());
        return *std::max_element(all.begin(), all.end(), [](const CardBox& a, const CardBox& b) { return a.id < b.id; });
    }
    qint64 deleteRecordCount() { return must(box<LocalDeleteRecordBox>().count()); }
};

TEST_F(CardDaoTest, NewCardGoesAfterEveryCardOfItsTypeTrashedOnesIncluded)
{
    addCard(u"甲"_s, 1, 5);
    const CardBox second = addCard(u"乙"_s, 1, 5);
    addCard(u"丙"_s, 2, 5); // another book, same type id
    must(CardDao::deleteCard(second));
    // Three cards of type 5 exist by now, one of them in book 2 and one in the bin, so the new one
    // gets index 3. Counting just the live cards of book 1 would give 1.
    const CardBox fourth = addCard(u"丁"_s, 1, 5);
    EXPECT_EQ(fourth.sortIndex, 3);
    EXPECT_EQ(fourth.isDelete, 0);
    EXPECT_EQ(fourth.createTime, ctx.currentTimeMillis());
    EXPECT_EQ(addCard(u"无类型"_s, 9, 0).sortIndex, 0);
    EXPECT_EQ(addCard(u"无类型2"_s, 8, 0).sortIndex, 1) << "untyped cards of every book are siblings";
}

TEST_F(CardDaoTest, SearchesAreCaseSensitiveAndStayInTheBookAndOutOfTheBin)
{
    // Each card differs from the search in one respect: lower case, another type, a match in the
    // remark, a match in the aliases, another book, or being in the bin.
    addCard(u"li"_s, 1, 1);
    addCard(u"Li Wei"_s, 1, 2);
    addCard(u"王"_s, 1, 0, u"Li的师父"_s);
    addCard(u"张"_s, 1, 1, std::nullopt, u"小Li|阿张"_s);
    addCard(u"Li Other"_s, 2, 1);
    must(CardDao::deleteCard(addCard(u"Li Gone"_s, 1, 1)));

    struct Case {
        const char* what;
        qint64 typeId;
        QString text;
        QStringList expected;
    };
    // Once text is given the type no longer narrows the search: the third case asks for type 1 and
    // still finds Li Wei of type 2 and the untyped 王. Without text, type 0 means the untyped cards
    // and not all types. Null and empty text behave alike.
    const Case cases[] = {
        {"no text: the type's live cards", 1, QString(), {u"li"_s, u"张"_s}},
        {"empty text filters nothing", 1, u""_s, {u"li"_s, u"张"_s}},
        {"text: every type of the book, untyped included", 1, u"Li"_s, {u"Li Wei"_s, u"王"_s, u"张"_s}},
        {"lower case does not find upper case", 2, u"wei"_s, {}},
        {"type 0: the book's untyped cards", 0, QString(), {u"王"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(must(CardDao::getAllCardsByTypeId(1, c.typeId, c.text)), &CardBox::name), c.expected) << c.what;

    // 王 has Li in its remark alone, so the type search above finds it and this one does not.
    EXPECT_EQ(texts(must(CardDao::getAllCardsByBookId(1, u"Li"_s)), &CardBox::name), (QStringList{u"Li Wei"_s, u"张"_s}))
        << "the book search looks at name and aliases only";
    EXPECT_EQ(texts(must(CardDao::getTrash(u"Li"_s)), &CardBox::name), QStringList{u"Li Gone"_s});
    EXPECT_EQ(texts(must(CardDao::getTrash(QString())), &CardBox::name), QStringList{u"Li Gone"_s});
}

TEST_F(CardDaoTest, HighlightedCardsAreTheLiveOnesFlaggedOne)
{
    // The two cards differ in name and in the sixth argument, the highlight flag, so the flag
    // decides which one is listed.
    must(CardDao::addCard(std::nullopt, std::nullopt, 1, std::nullopt, 0, 1, std::nullopt, u"亮"_s, std::nullopt, 0));
    must(CardDao::addCard(std::nullopt, std::nullopt, 1, std::nullopt, 0, 0, std::nullopt, u"暗"_s, std::nullopt, 0));
    EXPECT_EQ(texts(must(CardDao::getAllCardsByBookIdHighlight(1)), &CardBox::name), QStringList{u"亮"_s});
}

TEST_F(CardDaoTest, DeletingATypeRecordsOnlyTheTypeAndTrashesItsCards)
{
    const qint64 type = must(CardTypeDao::addCardType(u"角色"_s, 1));
    const qint64 other = must(CardTypeDao::addCardType(u"地点"_s, 1));
    EXPECT_EQ(must(CardTypeDao::count(1)), 2);
    const CardBox a = addCard(u"甲"_s, 1, type);
    addCard(u"乙"_s, 1, other);
    // Taken after the set-up, so that the difference below counts the deletion alone.
    const int stamps = ctx.editStamps;
    must(CardTypeDao::deleteCardType(type));

    // The total of one, together with one record for the type, shows that the trashed card gets no
    // delete record: it still exists and can be restored.
    EXPECT_EQ(deleteRecordCount(), 1);
    EXPECT_EQ(deleteRecordsFor(type), 1);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    const QList<CardTypeBox> types = must(CardTypeDao::getAllCardTypesByBookId(1));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.first().id, other);
    const CardBox trashed = *must(CardDao::getCardById(a.id));
    EXPECT_EQ(trashed.isDelete, 1);
    EXPECT_EQ(trashed.typeId, type) << "the card keeps its type until it is restored";
    EXPECT_EQ(texts(must(CardDao::getTrash(QString())), &CardBox::name), QStringList{u"甲"_s});
}

TEST_F(CardDaoTest, DeletingATypeIsOneStepThatAFailureUndoes)
{
    const qint64 type = must(CardTypeDao::addCardType(u"角色"_s, 1));
    addCard(u"甲"_s, 1, type);
    // Deleting the type must also write its cards, so this makes the operation fail part of the
    // way through. Without a rollback the type could be gone, or its delete record written, while
    // its card stayed live with a type that no longer exists.
    failWritesTo("CardBox");
    EXPECT_FALSE(CardTypeDao::deleteCardType(type).ok());
    EXPECT_EQ(must(CardTypeDao::count(1)), 1);
    EXPECT_EQ(deleteRecordCount(), 0);
    EXPECT_EQ(must(CardDao::getAllCards()).first().isDelete, 0);
}

TEST_F(CardDaoTest, PurgesRecordOrNotAndNeverStamp)
{
    const CardBox a = addCard(u"甲"_s, 1, 1);
    const CardBox b = addCard(u"乙"_s, 1, 1);
    const CardBox c = addCard(u"丙"_s, 1, 1);
    const CardBox d = addCard(u"丁"_s, 1, 1);
    for (const CardBox& card : {a, b, c})
        must(CardDao::deleteCard(card));
    // The baseline follows the three moves to the bin. The later move of the fourth card accounts
    // for the single extra stamp, so the purges in between must add none.
    const int stamps = ctx.editStamps;

    must(CardDao::deleteCardForever(a));
    EXPECT_EQ(deleteRecordsFor(a.id), 1);
    // The first card is already purged, so this removes the other two from the bin, with a record
    // for each, and leaves the live fourth card alone.
    must(CardDao::clearTrash());
    EXPECT_EQ(deleteRecordsFor(b.id), 1);
    EXPECT_EQ(deleteRecordsFor(c.id), 1);
    EXPECT_EQ(texts(must(CardDao::getAllCards()), &CardBox::name), QStringList{u"丁"_s});

    must(CardDao::deleteCard(d));
    const int afterTrash = ctx.editStamps;
    // Unlike the two purges above, this one removes the binned rows without leaving delete
    // records.
    must(CardDao::deleteAllLogicDeleted());
    EXPECT_EQ(deleteRecordsFor(d.id), 0);
    EXPECT_TRUE(must(CardDao::getAllCards()).isEmpty());
    EXPECT_EQ(ctx.editStamps, afterTrash);
    EXPECT_EQ(afterTrash, stamps + 1) << "only the move to the recycle bin stamps";
}

TEST_F(CardDaoTest, PutAllOfNothingWritesAndStampsNothing)
{
    must(CardDao::putAll({}));
    must(CardTypeDao::putAll({}));
    // Compared with zero and not with a baseline, so it relies on the stamp counter starting at 0
    // in this test.
    EXPECT_EQ(ctx.editStamps, 0);
}

TEST_F(CardDaoTest, ACardWithoutDeleteFlagIsLive)
{
    CardBox card;
    card.id = ctx.nanoTime();
    card.name = u"旧"_s;
    card.bookId = 1;
    // Stores the row with no value for isDelete. A filter that accepted just a stored 0 would lose
    // the card from the live list, so absent has to count as not deleted.
    putWithout(card, {"isDelete"});
    EXPECT_EQ(texts(must(CardDao::getAllCardsByTypeId(1, 0)), &CardBox::name), QStringList{u"旧"_s});
    EXPECT_TRUE(must(CardDao::getTrash(QString())).isEmpty());
}

class FuBiDaoTest : public DaoTest {
protected:
    // Puts the chapter straight into its box, always in book 1, so that a test controls its title
    // and sortIndex, the two values from which a mark's chapter number is taken.
    qint64 putChapter(const QString& name, qint64 sortIndex)
    {
        WriteChapterBox chapter;
        chapter.id = ctx.nanoTime();
        chapter.bookId = 1;
        chapter.juanId = 2;
        chapter.name = name;
        chapter.sortIndex = sortIndex;
        EXPECT_TRUE(box<WriteChapterBox>().put(chapter).ok());
        return chapter.id;
    }
    // Adds a mark whose passage is its title with a fixed prefix, so a passage search can pick out
    // one mark. The clock moves on 1 ms after each, which keeps their times distinct for the
    // newest-first listing. The add call takes no done flag, so a finished mark is updated
    // afterwards; it is found by title, so titles must be unique within a test.
    void addMark(const QString& title, qint64 chapterId, qint64 isDone = 0)
    {
        must(FuBiDao::addBiaoJi(u"片段"_s + title, u"批注"_s, 1, chapterId, u"#E60026"_s, title));
        ctx.advanceMillis(1);
        if (isDone) {
            QList<FuBiBox> all = must(FuBiDao::getAllFuBis());
            for (FuBiBox& m : all) {
                if (m.title == title) {
                    m.isDone = 1;
                    must(FuBiDao::update(m));
                }
            }
        }
    }
};

TEST_F(FuBiDaoTest, NewMarkStoresThePassageAsSelectedAndItsRebuiltPattern)
{
    struct Case {
        QString passage;
        QString pattern;
    };
    // Six characters are kept whole. Seven become the first three and last three with a gap of up
    // to 27 between them, and ten become four and four with a gap of up to 30. The last passage
    // has seven characters with its spaces but three once trimmed, so it is kept whole, with the
    // dot escaped to match literally.
    const Case cases[] = {
        {u"abcdef"_s, u"abcdef"_s},
        {u"abcdefg"_s, u"abc.{0,27}efg"_s},
        {u"abcdefghij"_s, u"abcd.{0,30}ghij"_s},
        {u"  a.b  "_s, u"a\\.b"_s},
    };
    for (const Case& c : cases) {
        must(FuBiDao::addBiaoJi(c.passage, QString(), 1, 2, std::nullopt, QString()));
        const QList<FuBiBox> all = must(FuBiDao::getAllFuBis());
        // Takes the last row as the mark just added, so the listing has to keep the order of
        // creation.
        const FuBiBox mark = all.last();
        EXPECT_EQ(mark.relativeContent, c.passage);
        EXPECT_EQ(mark.relativeRegular, c.pattern) << c.passage.toStdString();
        EXPECT_EQ(mark.isDone, 0);
        EXPECT_EQ(mark.sortIndex, 0);
    }
    // One stamp for each of the four cases.
    EXPECT_EQ(ctx.editStamps, 4);
}

TEST_F(FuBiDaoTest, BookMarksListOpenFirstThenByChapterNumber)
{
    // The sortIndex values disagree with the numbers in the titles: chapter 12 has 0 and chapter 3
    // has 1, so sorting by sortIndex would put a before e. The title of chapter 12 also needs its
    // Chinese numeral read.
    const qint64 ch12 = putChapter(u"第十二章 归来"_s, 0);
    const qint64 ch3 = putChapter(u"第3章"_s, 1);
    const qint64 prologue = putChapter(u"楔子"_s, 5);
    addMark(u"a"_s, ch12);
    addMark(u"b"_s, ch3, 1);
    addMark(u"c"_s, prologue);
    addMark(u"d"_s, 424242); // its chapter is gone
    addMark(u"e"_s, ch3);

    const QList<FuBiBox> marks = must(FuBiDao::getAllFuBisByBookId(1, QString()));
    // The open marks sort by 0, 3, 5 and 12, the 0 standing for the missing chapter. Mark b
    // belongs to chapter 3 but is done, so it comes last.
    EXPECT_EQ(texts(marks, &FuBiBox::title), (QStringList{u"d"_s, u"e"_s, u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(marks[0].chapterName, std::nullopt);
    EXPECT_EQ(marks[0].chapterNum, 0);
    EXPECT_EQ(marks[2].chapterNum, 5) << "a title without a number sorts by its sortIndex";
    EXPECT_EQ(marks[3].chapterNum, 12);
    EXPECT_EQ(marks[3].chapterName, u"第十二章 归来"_s);

    ctx.orderDesc = true;
    // Descending order reverses the numbers among the open marks, giving 12, 5, 3, 0; the done
    // mark still stays at the end.
    EXPECT_EQ(texts(must(FuBiDao::getAllFuBisByBookId(1, QString())), &FuBiBox::title), (QStringList{u"a"_s, u"c"_s, u"e"_s, u"d"_s, u"b"_s}));
    EXPECT_EQ(texts(must(FuBiDao::getAllFuBisByBookId(1, u"片段e"_s)), &FuBiBox::title), QStringList{u"e"_s});
}

TEST_F(FuBiDaoTest, ChapterTodoListAndDeletes)
{
    const qint64 chapter = putChapter(u"第1章"_s, 0);
    addMark(u"first"_s, chapter);
    addMark(u"second"_s, chapter);
    addMark(u"done"_s, chapter, 1);
    // Newest first, with the done mark left out.
    EXPECT_EQ(texts(must(FuBiDao::getAllFuBisByChapterIdTodo(chapter)), &FuBiBox::title), (QStringList{u"second"_s, u"first"_s}));

    const qint64 id = must(FuBiDao::getAllFuBis()).first().id;
    const int stamps = ctx.editStamps;
    must(FuBiDao::deleteFuBi(id));
    EXPECT_EQ(deleteRecordsFor(id), 1);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // Looking up a deleted mark succeeds with an empty optional; it is not an error.
    EXPECT_EQ(must(FuBiDao::getFuBiById(id)), std::nullopt);

    // Two marks are left at this point, yet removing them with their book writes a single record
    // under the book's id, not one for each mark.
    must(FuBiDao::deleteOfBook(1));
    EXPECT_TRUE(must(FuBiDao::getAllFuBis()).isEmpty());
    EXPECT_EQ(deleteRecordsFor(1), 1) << "one record holds the book's id";
}

class NoteDaoTest : public DaoTest {
protected:
    // Puts the note straight into the box, which lets a test set the done, pinned and parent
    // fields that the add call does not take. The 1 ms step gives each note its own update time,
    // so newest-first order is well defined.
    NoteBox put(const QString& content, qint64 bookId, qint64 isDone, qint64 isTop, qint64 pid = 0,
                std::optional<QString> color = std::nullopt)
    {
        NoteBox note;
        note.id = ctx.nanoTime();
        note.content = content;
        note.bookId = bookId;
        note.isDone = isDone;
        note.isTop = isTop;
        note.pid = pid;
        note.bgColor = color;
        note.createTime = note.updateTime = ctx.currentTimeMillis();
        ctx.advanceMillis(1);
        EXPECT_TRUE(box<NoteBox>().put(note).ok());
        return note;
    }
};

TEST_F(NoteDaoTest, ListsOpenThenPinnedThenNewestAndRepairsTheDoneFlag)
{
    put(u"旧"_s, 1, 0, 0);
    put(u"置顶已完成"_s, 1, 1, 1);
    put(u"置顶"_s, 1, 0, 1);
    put(u"子"_s, 1, 0, 0, 7);
    put(u"他书"_s, 2, 0, 0, 0, u"#FF00FF00"_s);
    NoteBox legacy;
    legacy.id = ctx.nanoTime();
    legacy.content = u"无完成标记"_s;
    legacy.bookId = 1;
    legacy.updateTime = ctx.currentTimeMillis();
    // The row is stored without a done flag, a state that the listing below has to cope with.
    putWithout(legacy, {"isDone"});
    must(NoteDao::deleteNote(put(u"删"_s, 1, 0, 0)));
    const int stamps = ctx.editStamps;

    // Done outranks pinned: the finished pinned note comes last, after the unpinned open ones. The
    // note without a flag counts as open and is newer than 旧. The child note with pid 7, the other
    // book's note and the deleted one are left out.
    EXPECT_EQ(texts(must(NoteDao::getAllNotesByPid(1, false, QString(), QString())), &NoteBox::content),
              (QStringList{u"置顶"_s, u"无完成标记"_s, u"旧"_s, u"置顶已完成"_s}));
    // The listing call itself writes the missing flags, so this check has to come after it.
    EXPECT_EQ(must(box<NoteBox>().query(NoteBox_::isDone.isNull()).count()), 0) << "absent done flags are stored as 0";
    EXPECT_EQ(ctx.editStamps, stamps) << "the repair does not stamp";

    // With true as the second argument the search goes beyond the given book: book 1 is passed,
    // and the match is in book 2.
    EXPECT_EQ(texts(must(NoteDao::getAllNotesByPid(1, true, QString(), u"书"_s)), &NoteBox::content), QStringList{u"他书"_s});
    EXPECT_EQ(texts(must(NoteDao::getAllNotesByPid(0, true, u"#FF00FF00"_s, QString())), &NoteBox::content), QStringList{u"他书"_s});
    // Book 2 does hold a note of this colour, written in upper case, so the empty result shows
    // that the colour is compared case-sensitively.
    EXPECT_TRUE(must(NoteDao::getAllNotesByPid(2, false, u"#ff00ff00"_s, QString())).isEmpty());
}

TEST_F(NoteDaoTest, NewNoteAndItsPurge)
{
    must(NoteDao::addNote(u"灵感"_s, u"#FFFFFF"_s, 3));
    const NoteBox note = must(NoteDao::getAllNotes()).first();
    EXPECT_EQ(note.isDone, 0);
    EXPECT_EQ(note.isTop, 0);
    EXPECT_EQ(note.pid, 0);
    EXPECT_EQ(note.bookId, 3);
    EXPECT_EQ(ctx.editStamps, 1);
    must(NoteDao::deleteNote(note));
    // The full listing includes binned notes, so the note is still found here, now flagged as
    // deleted.
    EXPECT_EQ(must(NoteDao::getAllNotes()).first().isDelete, 1);
    must(NoteDao::deleteAllLogicDeleted());
    EXPECT_TRUE(must(NoteDao::getAllNotes()).isEmpty());
    // This purge drops the row without leaving a delete record, as the matching one for cards
    // does.
    EXPECT_EQ(deleteRecordsFor(note.id), 0);
}

} // namespace
