// The recycle bin page: its tabs and head bar, one search over every list (a list off screen loads
// when it is next shown), the route's fromEdit, and a fresh start on each opening. Screenshots of
// the tabs with data go to $PENNOVA_SCREENSHOT_DIR when it is set.
#include "app/pages/com_service/recycle_bin/card_trash_view.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_list.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_view.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_controller.h"
#include "app/pages/com_service/recycle_bin/mind_map_trash_view.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_page.h"
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"
#include "app/pages/com_service/recycle_bin/time_line_trash_view.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "recycle_bin_test_support.h"

namespace {

// Opens the page through its route and reads the lists by tab index: 0 and 1 are both
// ChapterTrashView (chapters, then outline items), 2 to 5 are cards, timelines, relations and mind
// maps.
class RecycleBinPageTest : public RecycleBinStoreTest {
protected:
    void SetUp() override
    {
        RecycleBinStoreTest::SetUp();
        routes.add(RouteMap::recycleBin, [] { return new RecycleBinPage; });
    }

    // Goes through the route, so the page gets fromEdit the way the app hands it over. The wait
    // ends once the page is visible and refreshStamp has left 0; if the current widget is another
    // type, the expectation fails and null comes back.
    RecycleBinPage* open(bool fromEdit = false)
    {
        RouteMap::goRecycleBinPage(fromEdit);
        auto* page = qobject_cast<RecycleBinPage*>(navigator->currentWidget());
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(waitUntil([&] { return page && page->isVisible() && page->controller()->state.refreshStamp > 0; }));
        QCoreApplication::processEvents();
        return page;
    }
    // The cast gives null for a planning tab, so this is for tabs 0 and 1; callers use the result
    // unchecked.
    static ChapterTrashView* chapterList(RecycleBinPage* page, int tab)
    {
        return qobject_cast<ChapterTrashView*>(page->lists().value(tab));
    }
    // Keeps the order of the row model, so comparing with a list checks the sorting as well as the
    // content.
    static QStringList shownNames(ChapterTrashView* view)
    {
        QStringList out;
        for (const ChapterTrashRow& row : view->list()->rowModel()->rows())
            out << row.name;
        return out;
    }
    // A failed ASSERT in a helper leaves only the helper: the test is marked failed but goes on
    // after the call.
    void showTab(RecycleBinPage* page, int index)
    {
        page->tabs()->jumpToPage(index);
        QWidget* list = page->lists().value(index);
        // Shown, and come to rest after the slide.
        ASSERT_TRUE(waitUntil([&] { return list->isVisible() && list->mapTo(page, QPoint()).x() == 0; }));
        QCoreApplication::processEvents();
    }
    // Two records for each tab, exactly one of them holding "alpha" in some letter case, so a
    // search has one row to keep and one to drop. The spelling differs on purpose: capital in the
    // card and the relation, small in the timeline and the mind map.
    void fill()
    {
        trashedChapter(u"第十二章 雨夜"_s, u"　　雨下了一整夜。城南的巷子里积满了水，他踩着水走到门前，敲了三下。\n　　门开了。"_s);
        trashedChapter(u"第十三章 Alpha"_s, u"　　清晨的钟声响起。"_s);
        trashedChapter(u"人物：林舟"_s, u"二十岁，渡口的船夫，话少。"_s, true);
        // Here "alpha" is in the text and not in the name, so finding this row proves that the
        // search reads the text too.
        trashedChapter(u"地点：南城"_s, u"雨多，巷子窄。alpha"_s, true);
        card(u"林舟"_s);
        card(u"Alpha 船"_s);
        timeLine(u"南城大事记"_s);
        timeLine(u"alpha 年表"_s);
        relation(u"渡口众人"_s);
        relation(u"Alpha 一家"_s);
        mindMap(u"第三卷构思"_s);
        mindMap(u"alpha 支线"_s);
    }
    // Takes the view's accessor and the record's field as member pointers, so one helper serves
    // the four planning views. A view of the wrong type gives one "not a ..." entry instead of an
    // empty list, which keeps a comparison with an empty list from passing by mistake.
    template <class View, class R>
    static QStringList planningNames(RecycleBinPage* page, int tab, const QList<R>& (View::*rows)() const,
                                     QString R::*field)
    {
        auto* view = qobject_cast<View*>(page->lists().value(tab));
        return view ? texts((view->*rows)(), field) : QStringList{u"not a "_s + QString::fromLatin1(View::staticMetaObject.className())};
    }
};

TEST_F(RecycleBinPageTest, OpensOnTheChapterTabWithItsHeadBarAndMenu)
{
    fill();
    RecycleBinPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tabs()->currentIndex(), 0);
    EXPECT_EQ(page->controller()->state.mode, TitleBarShowMode::normal);
    EXPECT_TRUE(page->controller()->state.searchText.isEmpty());
    ASSERT_GE(page->lists().size(), 2);
    // Last trashed comes first: fill() puts chapter twelve in the bin before chapter thirteen.
    EXPECT_EQ(shownNames(chapterList(page, 0)), (QStringList{u"第十三章 Alpha"_s, u"第十二章 雨夜"_s}));
    auto* more = page->headBar()->findChild<RvHeadButton*>(u"recycleBinMore"_s);
    ASSERT_NE(more, nullptr);
    EXPECT_NE(page->headBar()->findChild<RvHeadButton*>(u"recycleBinSearch"_s), nullptr);
    saveScreenshot(host.get(), u"recycle_bin_chapters"_s);

    showTab(page, 1);
    EXPECT_EQ(shownNames(chapterList(page, 1)), (QStringList{u"地点：南城"_s, u"人物：林舟"_s}));
    saveScreenshot(host.get(), u"recycle_bin_outline"_s);

    // The loop below counts on tabs 2 to 5, and the file names are picked by tab - 2, so a
    // different number of tabs must stop the test here.
    ASSERT_EQ(page->lists().size(), 6);
    const char* shots[] = {"recycle_bin_cards", "recycle_bin_timelines", "recycle_bin_relations", "recycle_bin_mind_maps"};
    for (int tab = 2; tab < 6; ++tab) {
        showTab(page, tab);
        saveScreenshot(host.get(), QString::fromLatin1(shots[tab - 2]));
    }
    // Read only after the loop has shown each tab, as a list off screen has not loaded its rows
    // yet.
    EXPECT_EQ(planningNames(page, 2, &CardTrashView::cards, &CardBox::name).size(), 2);
    EXPECT_EQ(planningNames(page, 3, &TimeLineTrashView::timelines, &TimeLineBox::name).size(), 2);
    EXPECT_EQ(planningNames(page, 4, &RelationTrashView::graphs, &RelationBox::name).size(), 2);
    EXPECT_EQ(planningNames(page, 5, &MindMapTrashView::maps, &MindMapBox::title).size(), 2);
}

TEST_F(RecycleBinPageTest, OneSearchFiltersEveryListAndClosingItShowsEverythingAgain)
{
    fill();
    RecycleBinPage* page = open();
    RecycleBinController* c = page->controller();
    c->startSearch();
    // The search bar may come after startSearch() returns, hence the wait. The qobject_cast comes
    // first so that the static_cast runs only on a real RvHeadBar.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RvHeadBar*>(page->headBar()) &&
                                       static_cast<RvHeadBar*>(page->headBar())->searchBar(); }));
    c->search(u"ALPHA"_s);
    EXPECT_TRUE(waitUntilEquals([&] { return shownNames(chapterList(page, 0)); }, QStringList{u"第十三章 Alpha"_s}))
        << "letter case ignored";
    // Tab 1 is still off screen, so only its query can be checked here; its rows are checked once
    // it is shown.
    EXPECT_EQ(chapterList(page, 1)->query().searchText, u"ALPHA"_s) << "every list is handed the text";
    showTab(page, 1);
    EXPECT_TRUE(waitUntilEquals([&] { return shownNames(chapterList(page, 1)); }, QStringList{u"地点：南城"_s}))
        << "loaded as it is shown";
    saveScreenshot(host.get(), u"recycle_bin_search"_s);
    // The planning lists match the letter case as typed.
    c->search(u"Alpha"_s);
    QCoreApplication::processEvents();
    for (int tab = 2; tab < 6; ++tab)
        showTab(page, tab);
    // "Alpha" finds the card and the relation spelled that way, while the timeline and the mind
    // map are spelled "alpha" and drop out, which leaves tabs 3 and 5 empty.
    EXPECT_EQ(planningNames(page, 2, &CardTrashView::cards, &CardBox::name), QStringList{u"Alpha 船"_s});
    EXPECT_EQ(planningNames(page, 3, &TimeLineTrashView::timelines, &TimeLineBox::name), QStringList{});
    EXPECT_EQ(planningNames(page, 4, &RelationTrashView::graphs, &RelationBox::name), QStringList{u"Alpha 一家"_s});
    EXPECT_EQ(planningNames(page, 5, &MindMapTrashView::maps, &MindMapBox::title), QStringList{});
    // Puts the outline on screen before the search closes, so it has to reload at once, while tabs
    // 0 and 5 below get their rows back when they are next shown.
    showTab(page, 1);

    c->closeSearch();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->state.mode, TitleBarShowMode::normal);
    EXPECT_EQ(shownNames(chapterList(page, 1)), (QStringList{u"地点：南城"_s, u"人物：林舟"_s}));
    showTab(page, 0);
    EXPECT_EQ(shownNames(chapterList(page, 0)).size(), 2);
    showTab(page, 5);
    EXPECT_EQ(planningNames(page, 5, &MindMapTrashView::maps, &MindMapBox::title).size(), 2);
}

TEST_F(RecycleBinPageTest, APurgeReloadsTheShownList)
{
    fill();
    RecycleBinPage* page = open();
    // Starts after the confirmation, so no dialog has to be answered. Entry "0" empties the
    // chapters alone.
    page->controller()->purgeConfirmed(*recycle_bin_purge::entryOf(u"0"_s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(chapterList(page, 0)->emptyView()->isVisible());
    showTab(page, 1);
    EXPECT_EQ(shownNames(chapterList(page, 1)).size(), 2) << "清空章节 leaves the outline items";
}

TEST_F(RecycleBinPageTest, TheRoutesFromEditReachesTheListsAndEachOpeningStartsAfresh)
{
    fill();
    RecycleBinPage* page = open(true);
    EXPECT_TRUE(page->controller()->state.fromEdit);
    EXPECT_TRUE(chapterList(page, 0)->controller()->fromEdit());
    // Both tabs use the same view class; isGang() is what marks the second one as the outline.
    EXPECT_TRUE(chapterList(page, 1)->controller()->isGang());
    // Leaves the first page on another tab, in search mode and with a text, so that each of these
    // would show if it carried over to the next opening.
    showTab(page, 1);
    page->controller()->startSearch();
    page->controller()->search(u"南城"_s);
    navigator->pop();
    // The controller must be out of the registry before the page is opened again, or the checks
    // below could be reading the first opening's state.
    ASSERT_TRUE(waitUntil([&] { return !platform::state::Registry::instance().isRegistered<RecycleBinController>(); }));

    page = open(false);
    EXPECT_FALSE(page->controller()->state.fromEdit);
    EXPECT_EQ(page->tabs()->currentIndex(), 0);
    EXPECT_EQ(page->controller()->state.mode, TitleBarShowMode::normal);
    EXPECT_TRUE(page->controller()->state.searchText.isEmpty());
}

} // namespace
