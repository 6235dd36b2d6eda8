// The global search on a real store with generated books: the controller's search, history, tab
// rule and slices, and the page offscreen.
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/search_word_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/global_search/global_search_controller.h"
#include "app/pages/my_book/global_search/global_search_page.h"
#include "app/pages/my_book/global_search/search_hit_list.h"
#include "app/router/route_map.h"
#include "lumenkit/widgets/view/rv_select_tag.h"
#include "platform/state/route.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "tests/app/database/db_manager/dao_test_fixture.h"

#include <QListView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <algorithm>

namespace {

using Category = GlobalSearchState::Category;

// Gives each test a store holding one book, 龙城, with one volume, 第1卷. Tests add their rows through
// the DAOs or straight into a box, build a controller with controller(), run it with searchAll()
// and then read its state. A search may end on a later turn of the event loop, so results are read
// after waiting for isSearching() to turn false. The clock is the one in ctx, and the helpers move
// it on by hand.
class GlobalSearchTest : public OverlayFixtureOn<DaoTest> {
protected:
    // The base set-up runs first because the two DAO calls after it need the store.
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        bookId = must(WriteBookDao::importBook(u"龙城"_s, 0));
        juanId = must(WriteJuanDao::addJuan(bookId, u"第1卷"_s));
    }

    // Adds a chapter and returns its id. The id is taken from the test clock, which is then moved
    // on a millisecond so that the next chapter's id comes from a later time. A juan of -1 puts
    // the row outside the volumes, and isGang makes it an outline item.
    qint64 addChapter(qint64 book, qint64 juan, const QString& name, const QString& content, qint64 sortIndex,
                      bool isGang = false)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(book, juan, id, 0, isGang, false, name, content, sortIndex));
        ctx.advanceMillis(1);
        return id;
    }

    // Runs the search to its end.
    void searchAll(GlobalSearchController& c, const QString& text)
    {
        // Two searches in a row get different times, so the history has an order to go by.
        ctx.advanceMillis(1);
        c.searchFor(text);
        // A fatal assertion in a helper leaves just the helper: on a timeout the test is marked
        // failed, but its next lines still run.
        ASSERT_TRUE(waitUntil([&] { return !c.isSearching(); }, 10000));
    }

    // Returns a started controller. Book 0 searches all books; another id limits the search to
    // that book, whose name then appears in the hint.
    std::unique_ptr<GlobalSearchController> controller(qint64 book = 0, const QString& name = QString())
    {
        auto c = std::make_unique<GlobalSearchController>(book, name);
        c->start();
        return c;
    }

    qint64 bookId = 0;
    qint64 juanId = 0;
};

TEST_F(GlobalSearchTest, HistoryPutsAWordSearchedAgainFirstAndANewWordLast)
{
    // Taken before the first search and compared after the clear, so recording words, moving them
    // and clearing them are all covered.
    const int stamps = ctx.editStamps;
    auto c = controller();
    for (const QString& word : {u"ab"_s, u"abc"_s})
        searchAll(*c, word);
    searchAll(*c, u"ab"_s);
    searchAll(*c, u"xyz"_s);
    // An empty word finds nothing and does not enter the history: the list read next holds the
    // three real words.
    searchAll(*c, QString());
    EXPECT_TRUE(c->state.chapters.isEmpty());
    EXPECT_EQ(texts(c->state.history, &SearchRecordBox::searchWord), (QStringList{u"ab"_s, u"abc"_s, u"xyz"_s}));
    // "ab" was already ahead of "abc" when it was repeated. Repeating "abc" from second place
    // shows the move itself: ab, abc, xyz becomes abc, ab, xyz.
    searchAll(*c, u"abc"_s);
    searchAll(*c, QString());
    EXPECT_EQ(texts(c->state.history, &SearchRecordBox::searchWord), (QStringList{u"abc"_s, u"ab"_s, u"xyz"_s}));
    c->clearHistory();
    EXPECT_TRUE(c->state.history.isEmpty()) << "cleared without a question";
    EXPECT_EQ(ctx.editStamps, stamps) << "search words are local and stamp nothing";
}

TEST_F(GlobalSearchTest, TheTabRulePicksTheFirstCategoryWithHitsOnceAndAChosenTabStays)
{
    // The timeline is the one category with a hit for 雪线, since neither the book, the volume nor
    // the chapter contains it.
    TimeLineBox line;
    line.id = ctx.nanoTime();
    line.name = u"雪线"_s;
    line.bookId = bookId;
    ASSERT_TRUE(box<TimeLineBox>().put(line).ok());
    addChapter(bookId, juanId, u"第一章"_s, u"无"_s, 0);
    const struct {
        const char* what;
        qint64 book;
        // With all books the tabs run books 0, volumes 1, chapters 2, outline 3, timeline 4.
        // Searching one book drops the first, so each later index is one lower.
        int tab;
    } modes[] = {{"all books: the timeline tab is 4", 0, 4}, {"one book: no book tab, so 3", bookId, 3}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.what);
        auto c = controller(mode.book, u"龙城"_s);
        searchAll(*c, u"雪线"_s);
        EXPECT_EQ(c->state.selectedTab, mode.tab);
        // Picks the chapters tab, index 2 or 1 by mode. The next word, 雪, again hits the timeline
        // alone, so the first-hit rule would move the selection if it still applied.
        c->selectTab(mode.book == 0 ? 2 : 1);
        searchAll(*c, u"雪"_s);
        EXPECT_EQ(c->state.categoryAt(c->state.selectedTab), Category::Chapters) << "a chosen tab stays, even empty";
        EXPECT_TRUE(c->state.chapters.isEmpty());
    }
    auto none = controller();
    searchAll(*none, u"没有的词"_s);
    EXPECT_EQ(none->state.selectedTab, 0) << "no hits anywhere: tab 0";
}

TEST_F(GlobalSearchTest, CaseRulesBookLabelsAndTheOutlineVolume)
{
    addChapter(bookId, juanId, u"第一章"_s, u"The DRAGON sleeps"_s, 0);
    // In volume -1 but not flagged as an outline item, so it counts as a chapter and merely takes
    // 大纲 as its volume label; the outline tag below stays at 0.
    addChapter(bookId, -1, u"卷外"_s, u"dragon"_s, 1);
    must(WriteJuanDao::addJuan(bookId, u"DRAGON卷"_s));
    RelationBox orphan;
    orphan.id = ctx.nanoTime();
    orphan.name = u"dragon图"_s;
    orphan.bookId = 0;
    ASSERT_TRUE(box<RelationBox>().put(orphan).ok());

    auto c = controller();
    searchAll(*c, u"dragon"_s);
    const GlobalSearchState& s = c->state;
    ASSERT_EQ(s.chapters.size(), 2) << "chapters ignore case";
    EXPECT_EQ(s.chapters[0].bookName, u"龙城"_s);
    EXPECT_EQ(s.chapters[0].juanName, u"第1卷"_s);
    EXPECT_EQ(s.chapters[1].juanName, u"大纲"_s) << "volume id -1";
    EXPECT_TRUE(s.volumes.isEmpty()) << "volumes match case exactly";
    ASSERT_EQ(s.relations.size(), 1);
    EXPECT_EQ(s.relations[0].bookName, u"未关联作品"_s) << "book id 0";
    EXPECT_EQ(s.tagTexts(), (QStringList{u"作品 (0)"_s, u"分卷 (0)"_s, u"章节 (2)"_s, u"大纲 (0)"_s, u"时间轴 (0)"_s,
                                         u"角色关系图 (1)"_s, u"思维导图 (0)"_s}));
    EXPECT_EQ(s.hint(), u"搜索作品、分卷、章节、大纲、时间轴、导图、关系图..."_s);
    // The hint is ready without a search. For one book it names the book and leaves out 作品,
    // matching the missing book tab.
    EXPECT_EQ(controller(bookId, u"龙城"_s)->state.hint(), u"搜索《龙城》的分卷、章节、大纲、时间轴、导图、关系图..."_s);
}

TEST_F(GlobalSearchTest, WordsAreLiteralAndOutlineItemsAreTheirOwnCategory)
{
    addChapter(bookId, juanId, u"折扣"_s, u"打折50%了"_s, 0);
    // The stored text has single backslashes; the doubled ones are C++ escapes. This row answers
    // "_", "(" and "\", which a pattern search would treat as special.
    addChapter(bookId, juanId, u"路径"_s, u"C:\\书\\(草稿)_1"_s, 1);
    addChapter(bookId, juanId, u"五十"_s, u"打折50了"_s, 2);
    // Contains both % and 50 yet must not show up among the chapters in the rows below, because
    // the flag sends it to the outline items.
    addChapter(bookId, -1, u"大纲一"_s, u"也打折50%"_s, 0, true);
    const struct {
        // As a wildcard, "%" or "_" would match all three chapters, so a single name in the
        // expected list shows the word was taken literally.
        QString word;
        QStringList chapters;
    } rows[] = {{u"%"_s, {u"折扣"_s}}, {u"_"_s, {u"路径"_s}}, {u"("_s, {u"路径"_s}}, {u"\\"_s, {u"路径"_s}},
                {u"50"_s, {u"折扣"_s, u"五十"_s}}};
    auto c = controller();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word.toStdString());
        searchAll(*c, row.word);
        EXPECT_EQ(texts(c->state.chapters, &WriteChapterBox::name), row.chapters);
    }
    searchAll(*c, u"%"_s);
    EXPECT_EQ(texts(c->state.outlineItems, &WriteChapterBox::name), QStringList{u"大纲一"_s});
}

TEST_F(GlobalSearchTest, SlicesOfAnySizeKeepTheOrderOfTheWholeSearch)
{
    // Chapters of several books with shared and shuffled places and creation times.
    QRandomGenerator random(7);
    const qint64 other = must(WriteBookDao::importBook(u"雾岛"_s, 0));
    const qint64 otherJuan = must(WriteJuanDao::addJuan(other, u"上卷"_s));
    // Every third text lacks 雾, which is 14 of 40, leaving 26 hits spread over two books. Five
    // possible places for them force many ties in sortIndex.
    for (int i = 0; i < 40; ++i) {
        const bool first = i % 2 == 0;
        const QString text = i % 3 == 0 ? u"没有"_s : u"有雾的夜"_s;
        const qint64 id = addChapter(first ? bookId : other, first ? juanId : otherJuan, u"章%1"_s.arg(i), text,
                                     random.bounded(5));
        // Three possible creation times for these rows make some tie on that key too, leaving the
        // id to decide.
        if (i % 4 == 0) {
            WriteChapterBox row = must(WriteChapterDao::getChapterById(id)).value();
            row.createTime = 1000 + random.bounded(3);
            must(WriteChapterDao::update(&row, false));
        }
    }
    QList<WriteChapterBox> whole = must(WriteChapterDao::searchChapterGlobal(u"雾"_s));
    // The id comes last and is unique, so no two rows compare equal and there is one expected
    // order.
    std::stable_sort(whole.begin(), whole.end(), [](const WriteChapterBox& a, const WriteChapterBox& b) {
        return std::tie(a.sortIndex, a.createTime, a.id) < std::tie(b.sortIndex, b.createTime, b.id);
    });
    ASSERT_GT(whole.size(), 20);
    for (int rows : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(rows);
        auto c = controller();
        c->setSliceRows(rows);
        // Attached before the search starts, so a signal sent from inside searchFor would be
        // counted as well.
        QSignalSpy finished(c.get(), &GlobalSearchController::searchFinished);
        c->searchFor(u"雾"_s);
        // A slice smaller than the 40 chapters cannot finish within the call. With 64 rows one
        // slice could cover them all, so nothing is claimed for that size.
        if (rows < 40)
            EXPECT_TRUE(c->isSearching()) << "the slices come on later turns";
        ASSERT_TRUE(waitUntil([&] { return !c->isSearching(); }, 10000));
        // The signal marks the end of the whole search, not of each slice.
        EXPECT_EQ(finished.count(), 1);
        QList<qint64> ids, expected;
        for (const WriteChapterBox& row : c->state.chapters)
            ids.append(row.id);
        for (const WriteChapterBox& row : whole)
            expected.append(row.id);
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(GlobalSearchTest, ANewerSearchDropsTheSlicesOfTheOlderOne)
{
    for (int i = 0; i < 12; ++i)
        addChapter(bookId, juanId, u"章%1"_s.arg(i), i % 2 ? u"春"_s : u"秋"_s, i);
    auto c = controller();
    // One row per slice keeps the first search unfinished when the second one starts, which the
    // assertion below confirms.
    c->setSliceRows(1);
    c->searchFor(u"春"_s);
    ASSERT_TRUE(c->isSearching());
    c->searchFor(u"秋"_s);
    ASSERT_TRUE(waitUntil([&] { return !c->isSearching(); }, 10000));
    // Even places hold 秋 and odd ones 春, six of each. A leftover slice of the older search would
    // raise the count or fail the content check.
    ASSERT_EQ(c->state.chapters.size(), 6);
    for (const WriteChapterBox& row : c->state.chapters)
        EXPECT_EQ(row.content, u"秋"_s);
}

TEST_F(GlobalSearchTest, ComingBackFromTheEditorSearchesAgain)
{
    const qint64 id = addChapter(bookId, juanId, u"第一章"_s, u"河边的柳"_s, 0);
    platform::state::RouteTable routes;
    // An empty widget takes the editor's place, so the test changes the chapter itself through the
    // DAO while that route is on top.
    routes.add(RouteMap::editChapter, [] { return new QWidget; });
    navigator->setRouteTable(&routes);
    auto c = controller();
    searchAll(*c, u"柳"_s);
    ASSERT_EQ(c->state.chapters.size(), 1);
    c->openChapter(c->state.chapters[0]);
    ASSERT_EQ(navigator->current()->name, RouteMap::editChapter);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argSearchText).toString(), u"柳"_s);
    WriteChapterBox row = must(WriteChapterDao::getChapterById(id)).value();
    row.content = u"河边的桥"_s;
    must(WriteChapterDao::update(&row));
    navigator->pop();
    // Both conditions are needed: right after the pop the new search may not have begun, and the
    // old hit would still be listed.
    ASSERT_TRUE(waitUntil([&] { return !c->isSearching() && c->state.chapters.isEmpty(); }, 10000));
}

TEST_F(GlobalSearchTest, ThePageShowsHistoryThenTagsAndCardsAndIsPictured)
{
    addChapter(bookId, juanId, u"第一章 龙起"_s, u"　　龙城的夜很长，龙在云里翻身。城门外的龙旗被风吹得猎猎作响。"_s, 0);
    addChapter(bookId, juanId, u"第二章 回城"_s, u"　　他回到龙城，城里一片寂静。"_s, 1);
    addChapter(bookId, -1, u"人物：龙王"_s, u"龙王的设定"_s, 0, true);
    must(SearchWordDao::addSearchWord(u"旧词"_s));
    must(SearchWordDao::addSearchWord(u"龙"_s));
    auto* page = new GlobalSearchPage(new GlobalSearchController(0, {}));
    navigator->pushPage(page, RouteMap::globalSearch);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    GlobalSearchController* c = page->controller();
    ASSERT_TRUE(waitUntil([&] { return page->showsHistory(); }));
    ASSERT_TRUE(waitUntil([&] { return page->historyChips()->model()->rowCount() == 2; })) << (page->historyChips()->model()->rowCount());
    // The pictures go to the temporary folder for a person to look at. The test checks that they
    // were saved, not what they show.
    ASSERT_TRUE(host->grab().save(QDir::temp().filePath(u"global_search_history.png"_s)));

    QListView* chips = page->historyChips();
    // New words are added at the end, so row 1 is 龙, after 旧词. Clicking the chip must start the
    // search just as typing the word would.
    QTest::mouseClick(chips->viewport(), Qt::LeftButton, {}, chips->visualRect(chips->model()->index(1, 0)).center());
    EXPECT_EQ(c->state.searchText, u"龙"_s);
    ASSERT_TRUE(waitUntil([&] { return !c->isSearching(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return !page->showsHistory(); }));
    EXPECT_EQ(c->state.selectedTab, 0) << "the book 龙城 is a hit";
    ASSERT_TRUE(waitUntil([&] { return page->tags()->count() == 7; })) << (page->tags()->count());
    ASSERT_TRUE(waitUntil([&] { return page->bookGrid()->isVisible() && page->bookGrid()->model()->rowCount() == 1; }));
    EXPECT_EQ(page->bookGrid()->cardDelegate()->highlight(), u"龙"_s) << "book names mark the word as the hit cards do";
    ASSERT_TRUE(host->grab().save(QDir::temp().filePath(u"global_search_books.png"_s)));
    page->controller()->selectTab(2);
    // Two rows, since 人物：龙王 also contains the word but is an outline item.
    ASSERT_TRUE(waitUntil([&] { return page->listOf(Category::Chapters)->model()->rowCount() == 2; })) << (page->listOf(Category::Chapters)->model()->rowCount());
    ASSERT_TRUE(waitUntil([&] { return page->listOf(Category::Chapters)->isVisible(); }));
    ASSERT_TRUE(host->grab().save(QDir::temp().filePath(u"global_search_results.png"_s)));
}

} // namespace
