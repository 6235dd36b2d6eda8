/*
 * Exercises the DAOs of the small editable lists: quick symbols, phrases, helper sites, toolbar
 * entries, replacement rules, sensitive words and colours. The tests change rows through static
 * DAO calls, read them back, and unwrap each result with must(). Two things from the fixture carry
 * most of the checks: a clock that tests move by hand, and ctx.editStamps, a counter compared
 * before and after a step to see whether it counted as an edit. Lists differ on purpose in whether
 * a delete stamps, keeps the row or leaves a delete record, so a rule seen for one DAO must not be
 * assumed for the next.
 */
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/default_rows.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/fast_edit_char_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/database/db_manager/tool_bar_dao.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "dao_test_fixture.h"

namespace {

// Seeding goes through the single DAOs here, so most tests do without the outline repair that
// DefaultRows::createIfNeeded also performs.
class WordListTest : public DaoTest {
protected:
    // The start-up order of the default rows.
    void createDefaults()
    {
        must(FastEditCharDao::createDefDataIfNeeded());
        must(FastEditWordsDao::createDefDataIfNeeded());
        must(WebHelperDao::createDefDataIfNeeded());
        must(ToolBarDao::createDefDataIfNeeded());
        must(AutoReplaceDao::createDefDataIfNeeded());
    }
};

TEST_F(WordListTest, FreshStoreGetsTheDefaultRowsOnce)
{
    createDefaults();
    const QList<FastEditCharBox> symbols = must(FastEditCharDao::getAll());
    ASSERT_EQ(symbols.size(), 13);
    EXPECT_EQ(symbols[0].value, u"，"_s);
    // A paired mark is one row that holds both halves, so this value has two characters.
    EXPECT_EQ(symbols[4].value, u"\u201C\u201D"_s);
    EXPECT_EQ(symbols[6].value, u"\u2026\u2026"_s);
    EXPECT_EQ(symbols[12].value, u"「」"_s);
    EXPECT_EQ(symbols[12].sortIndex, 12);

    const QList<FastEditWordsBox> phrases = must(FastEditWordsDao::getAll());
    ASSERT_EQ(phrases.size(), 1);
    EXPECT_EQ(phrases[0].title, u"缩进"_s);
    EXPECT_EQ(phrases[0].value, u"\u3000\u3000"_s);
    // The value is two ideographic spaces, so cursor index 2 puts the cursor behind both of them.
    EXPECT_EQ(phrases[0].cursorIndex, 2);

    const QList<WebHelperBox> sites = must(WebHelperDao::getAll());
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].name, u"百度"_s);
    EXPECT_TRUE(sites[0].url.startsWith(u"https://"_s));

    const QList<ToolbarBox> tools = must(ToolBarDao::getAll());
    ASSERT_EQ(tools.size(), 13);
    // Codes start at 1 and sort indexes at 0: code 1 has index 0 and code 13 has index 12.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(tools[i].code, i + 1);
        EXPECT_EQ(tools[i].sortIndex, i);
        EXPECT_TRUE(tools[i].enable);
    }
    EXPECT_EQ(tools[7].name, u"复制选中/正文"_s);

    const QList<AutoReplaceBox> rules = must(AutoReplaceDao::getAll());
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].contentA, u"。。。"_s);
    EXPECT_EQ(rules[0].contentB, u"……"_s);
    EXPECT_EQ(rules[0].remark, u"输入3个句号自动变省略号"_s);
    EXPECT_EQ(rules[0].isDelete, 0);
    EXPECT_GT(ctx.editStamps, 0);

    // The second run finds its rows present and must leave both the row counts and the stamp count
    // alone. Otherwise each start would look like an edit.
    const int stamps = ctx.editStamps;
    createDefaults();
    EXPECT_EQ(must(FastEditCharDao::count()), 13);
    EXPECT_EQ(must(FastEditWordsDao::count()), 1);
    EXPECT_EQ(must(WebHelperDao::count()), 1);
    EXPECT_EQ(must(ToolBarDao::getAll()).size(), 13);
    EXPECT_EQ(must(AutoReplaceDao::count()), 1);
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WordListTest, MissingToolbarCodeComesBackWithoutStamping)
{
    createDefaults();
    // Codes follow the index plus one, so the entry at index 4 is the one with code 5.
    const ToolbarBox fifth = must(ToolBarDao::getAll())[4];
    ASSERT_TRUE(box<ToolbarBox>().remove(fifth.id).ok());
    const int stamps = ctx.editStamps;
    must(ToolBarDao::createDefDataIfNeeded());
    const QList<ToolbarBox> tools = must(ToolBarDao::getAll());
    ASSERT_EQ(tools.size(), 13);
    // One of 13 rows is gone, so 12 are left, and the restored entry takes that count as its
    // index. It comes back at the end, not at its old place 4.
    EXPECT_EQ(tools.last().code, 5);
    EXPECT_EQ(tools.last().sortIndex, 12);
    EXPECT_EQ(ctx.editStamps, stamps);
    // The code decides whether an entry exists: a different name with code 5 adds no row.
    must(ToolBarDao::add(u"另一个"_s, 5));
    EXPECT_EQ(must(ToolBarDao::getAll()).size(), 13);
}

TEST_F(WordListTest, ATrashedRuleIsStillARowForTheDefaults)
{
    must(AutoReplaceDao::add(u"a"_s, u"b"_s, 1, QString()));
    // Deleting a rule sets a flag and keeps the row. The table is therefore not empty when the
    // defaults are checked, and the default rule is not added beside the trashed one.
    must(AutoReplaceDao::deleteList(must(AutoReplaceDao::getAll())));
    must(AutoReplaceDao::createDefDataIfNeeded());
    // count() includes trashed rules, while getAllNoDelete() leaves them out.
    EXPECT_EQ(must(AutoReplaceDao::count()), 1);
    EXPECT_TRUE(must(AutoReplaceDao::getAllNoDelete()).isEmpty());
}

TEST_F(WordListTest, AddingRefusesEmptyRequiredTexts)
{
    const int stamps = ctx.editStamps;
    // A refused add reports no error. What shows the refusal is that neither the stamp count nor
    // the row counts move.
    must(FastEditWordsDao::add(u"标题"_s, QString(), 0));
    must(AutoReplaceDao::add(QString(), u"b"_s, 0, QString()));
    must(AutoReplaceDao::add(u"a"_s, QString(), 0, QString()));
    must(WebHelperDao::add(u"站"_s, QString()));
    must(WriteMinGanWordDao::add(QString()));
    must(FastEditCharDao::addCharWithCursorIndex(QString()));
    must(BgColorDao::add(QString(), 0));
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_EQ(must(FastEditWordsDao::count()), 0);
    EXPECT_EQ(must(AutoReplaceDao::count()), 0);

    // The title is optional: an empty one is filled with the phrase itself. The value is what may
    // not be empty.
    must(FastEditWordsDao::add(QString(), u"值"_s, 1));
    EXPECT_EQ(must(FastEditWordsDao::getAll()).first().title, u"值"_s);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(WordListTest, BookPhraseCountsThePhrasesOfAllBooks)
{
    // Books 100 to 104 get one phrase each, so five phrases exist before book 7 gets its first.
    for (int i = 0; i < 5; ++i)
        must(FastEditWordsOfBookDao::add(QString(), QString::number(i), 0, 100 + i));
    must(FastEditWordsOfBookDao::add(u"t"_s, u"v"_s, 0, 7));
    const QList<FastEditWordsBoxOfBook> mine = must(FastEditWordsOfBookDao::getAllOfBook(7));
    ASSERT_EQ(mine.size(), 1);
    // The index is the number of phrases stored before, whatever their book: 5 here, though this
    // is the first phrase of book 7. Indexes inside one book can thus start above 0 and have gaps.
    EXPECT_EQ(mine.first().sortIndex, 5);
    EXPECT_EQ(must(FastEditWordsOfBookDao::getAllEnabled(7)).size(), 1);
}

TEST_F(WordListTest, DeletingFollowsEachListsRules)
{
    must(AutoReplaceDao::add(u"a"_s, u"b"_s, 1, QString()));
    must(FastEditWordsDao::add(u"t"_s, u"v"_s, 0));
    must(FastEditWordsOfBookDao::add(u"t"_s, u"v"_s, 0, 7));
    must(WebHelperDao::add(u"站"_s, u"https://example.org/"_s));
    must(WriteMinGanWordDao::add(u"5pWP5oSf"_s));
    // The rows are read back because deleteList takes whole boxes, and their ids are needed after
    // the rows are gone.
    const AutoReplaceBox rule = must(AutoReplaceDao::getAll()).first();
    const FastEditWordsBox phrase = must(FastEditWordsDao::getAll()).first();
    const FastEditWordsBoxOfBook bookPhrase = must(FastEditWordsOfBookDao::getAll()).first();
    const WebHelperBox site = must(WebHelperDao::getAll()).first();
    const WriteMinGanWordBox word = must(WriteMinGanWordDao::getAll()).first();

    // With the clock moved on, the update time written by the delete differs from the one a row
    // got when it was added.
    ctx.advanceMillis(100);
    int stamps = ctx.editStamps;
    must(AutoReplaceDao::deleteList({rule}));
    must(FastEditWordsDao::deleteList({phrase}));
    must(FastEditWordsOfBookDao::deleteList({bookPhrase}));
    // Rules, phrases and book phrases are deleted without a stamp. Sites and sensitive words below
    // add one stamp for each call, which gives stamps + 2.
    EXPECT_EQ(ctx.editStamps, stamps);
    const AutoReplaceBox trashed = must(AutoReplaceDao::getAll()).first();
    EXPECT_EQ(trashed.isDelete, 1);
    EXPECT_EQ(trashed.updateTime, ctx.currentTimeMillis());
    // A trashed rule is still stored, so it leaves no delete record. The phrases are really
    // removed and leave one each.
    EXPECT_EQ(deleteRecordsFor(rule.id), 0);
    EXPECT_EQ(deleteRecordsFor(phrase.id), 1);
    EXPECT_EQ(deleteRecordsFor(bookPhrase.id), 1);
    EXPECT_TRUE(must(FastEditWordsDao::getAll()).isEmpty());

    must(WebHelperDao::deleteList({site}));
    must(WriteMinGanWordDao::deleteList({word}));
    EXPECT_EQ(ctx.editStamps, stamps + 2);
    EXPECT_EQ(deleteRecordsFor(site.id), 1);
    EXPECT_EQ(deleteRecordsFor(word.id), 1);

    // A row that is gone already is passed over: no second record.
    must(WebHelperDao::deleteList({site}));
    EXPECT_EQ(deleteRecordsFor(site.id), 1);
}

TEST_F(WordListTest, EditedSensitiveWordGetsANewUpdateTime)
{
    must(WriteMinGanWordDao::add(u"5pWP5oSf"_s));
    WriteMinGanWordBox word = must(WriteMinGanWordDao::getAll()).first();
    ctx.advanceMillis(100);
    word.enable = false;
    // The box still carries its old update time. The DAO sets the current one itself, so callers
    // need not.
    must(WriteMinGanWordDao::update(word));
    const WriteMinGanWordBox stored = must(WriteMinGanWordDao::getAll()).first();
    EXPECT_EQ(stored.updateTime, ctx.currentTimeMillis());
    EXPECT_TRUE(must(WriteMinGanWordDao::getAllEnabled()).isEmpty());
}

TEST_F(WordListTest, UpdatesByDeviceDoNotStamp)
{
    must(TextColorDao::add(u"#FF112233"_s, 0xFF112233));
    ctx.advanceMillis(1);
    must(TextColorDao::add(u"#FF445566"_s, 0xFF445566));
    QList<TextColorBox> colours = must(TextColorDao::getAll());
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[0].colorString, u"#FF112233"_s);

    ctx.advanceMillis(50);
    const int stamps = ctx.editStamps;
    // Passing false holds back the stamp and nothing else: the row still gets a new update time.
    // Without the argument the same call stamps.
    must(TextColorDao::update(colours[0], false));
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_EQ(must(TextColorDao::getAll())[0].updateTime, ctx.currentTimeMillis());
    must(TextColorDao::update(colours[0]));
    EXPECT_EQ(ctx.editStamps, stamps + 1);

    must(TextColorDao::remove(colours[1], false));
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // A removal without a stamp still leaves its delete record.
    EXPECT_EQ(deleteRecordsFor(colours[1].id), 1);
}

TEST_F(WordListTest, EnabledListsLeaveOutDisabledAndTrashedRows)
{
    must(AutoReplaceDao::add(u"a"_s, u"b"_s, 0, QString()));
    must(AutoReplaceDao::add(u"c"_s, u"d"_s, 0, QString()));
    must(AutoReplaceDao::add(u"e"_s, u"f"_s, 0, QString()));
    QList<AutoReplaceBox> rules = must(AutoReplaceDao::getAll());
    rules[1].enable = false;
    must(AutoReplaceDao::update(rules[1]));
    must(AutoReplaceDao::deleteList({rules[2]}));
    // Rule c is disabled and rule e trashed, which leaves a. Being disabled is not being deleted,
    // so the list without deleted rules still holds a and c.
    const QList<AutoReplaceBox> enabled = must(AutoReplaceDao::getAllEnabled());
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_EQ(enabled.first().contentA, u"a"_s);
    EXPECT_EQ(must(AutoReplaceDao::getAllNoDelete()).size(), 2);

    // A rule stored without isDelete counts as live.
    AutoReplaceBox legacy = rules[0];
    // A new id makes the copy a fourth row; with the old id it would replace rule a.
    legacy.id = ctx.nanoTime();
    putWithout(legacy, {"isDelete"});
    // The live rules are now a, c and the copy without a stored flag. A filter that asked for a
    // flag equal to 0 alone would lose the copy.
    EXPECT_EQ(must(AutoReplaceDao::getAllNoDelete()).size(), 3);
}

TEST_F(WordListTest, StartUpCreatesTheDefaultsAndRepairsOutlineRows)
{
    WriteChapterBox item;
    item.id = ctx.nanoTime();
    item.bookId = 1;
    item.juanId = -1;
    item.isGang = true;
    item.name = u"项"_s;
    // The outline row is stored with no parent value at all, which is not the same as parent 0.
    putWithout(item, {"pid"});

    must(DefaultRows::createIfNeeded());
    EXPECT_EQ(must(FastEditCharDao::count()), 13);
    EXPECT_EQ(must(FastEditWordsDao::count()), 1);
    EXPECT_EQ(must(WebHelperDao::count()), 1);
    EXPECT_EQ(must(ToolBarDao::getAll()).size(), 13);
    EXPECT_EQ(must(AutoReplaceDao::count()), 1);
    // After start-up the row is listed at the top level, parent 0, of book 1.
    EXPECT_EQ(must(WriteChapterDao::getAllGang(1, 0)).size(), 1);
    // Made in the start-up order: the symbols first, the rule last.
    EXPECT_LT(must(FastEditCharDao::getAll()).last().id, must(FastEditWordsDao::getAll()).first().id);
    // Ids are taken from a growing clock, so a smaller id means an earlier row. The order among
    // phrases, sites and toolbar entries is not checked here.
    EXPECT_LT(must(ToolBarDao::getAll()).last().id, must(AutoReplaceDao::getAll()).first().id);
}

} // namespace
