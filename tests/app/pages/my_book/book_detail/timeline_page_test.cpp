// The timelines tab on screen: chips and cards from the store, the search hiding the type row,
// the menus of both forms, the empty view, and pictures of both forms.
#include "app/pages/my_book/book_detail/add_type_button.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "app/pages/my_book/book_detail/timeline_lists.h"
#include "app/pages/my_book/book_detail/timeline_page.h"
#include "timeline_test_support.h"

#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "platform/state/registry.h"
#include "support/wait_until.h"

#include <QTest>

namespace {

using platform::state::Registry;

// Pushes the real page onto the fixture's navigator, so pages, menus and dialogs run against the
// stored rows of the current book.
class TimelinePageTest : public TimelineStoreTest {
protected:
    // Pages are closed before the registry is emptied, so no open page loses its entries while it
    // is still on screen. The base then resets the preferences and the store.
    void TearDown() override
    {
        navigator->closeAll();
        Registry::instance().clear();
        TimelineStoreTest::TearDown();
    }
    // Opens the page for whatever `book` holds at the time of the call. Without a colour it takes
    // the book detail form; with one it takes the side panel form. The wait covers visibility and
    // the book id, not the rows, so tests wait for their own row counts. A timeout is recorded as
    // a failure, but the page is still returned.
    TimelinePage* open(std::optional<QColor> colour = std::nullopt)
    {
        PlanningTabHost h;
        h.bookId = book;
        h.textColor = colour;
        auto* page = new TimelinePage(h);
        host->resize(420, 640);
        navigator->pushPage(page, u"/TimelineUnderTest"_s);
        EXPECT_TRUE(waitUntil([&] { return page->isVisible() && page->controller()->bookId == book; }));
        QCoreApplication::processEvents();
        return page;
    }
    // Stores three types, of which the first holds two timelines and the others none. Tests rely
    // on this: two cards mean the first type is selected.
    void fill()
    {
        const qint64 a = type(u"主线"_s);
        type(u"人物支线"_s);
        type(u"势力"_s);
        timeline(u"第一卷大事记"_s, a);
        // The helper adds a timeline without a remark, so the stored row is read back, given its
        // remark and updated.
        TimeLineBox withRemark = timeline(u"主角成长线"_s, a);
        withRemark.remark = u"从山村少年到一派宗师，按年份记下每一次转折。\n第二行备注"_s;
        must(TimeLineDao::update(withRemark));
    }
};

TEST_F(TimelinePageTest, ShowsTheTypesAsChipsAndTheSelectedTypesTimelinesAsCards)
{
    fill();
    TimelinePage* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->listModel()->rowCount() == 2; }));
    EXPECT_EQ(page->typeModel()->rowCount(), 3);
    EXPECT_TRUE(page->typeModel()->index(0).data(TimelineTypeModel::SelectedRole).toBool());
    EXPECT_TRUE(page->typeRow()->isVisible());

    // Of the two names only 主角成长线 contains 成长, so the list falls from two rows to one. The checks
    // follow without a wait, so the filter has to act within the call.
    page->controller()->setSearchText(u"成长"_s);
    EXPECT_FALSE(page->typeRow()->isVisible());
    EXPECT_FALSE(page->addButton()->isVisible());
    EXPECT_EQ(page->listModel()->rowCount(), 1);
}

// The "+" stood at the far end of the row, a few pixels of text, wherever the chips ended. It now
// follows the last chip, as large as the card page's, and follows it as types come and go.
TEST_F(TimelinePageTest, TheAddTypeButtonFollowsTheLastChip)
{
    fill();
    TimelinePage* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->typeModel()->rowCount() == 3; }));
    auto* plus = page->typeRow()->findChild<AddTypeButton*>();
    ASSERT_NE(plus, nullptr);
    TimelineChipView* chips = page->chipView();
    // Returns the pixels between the last chip and the button. The chip's corner is mapped from
    // viewport to view to type row, and events run first so the layout has settled. QRect's right
    // edge is left + width - 1: a chip at 100 that is 60 wide ends at 159, and a button touching
    // it at 160 gives 1.
    const auto gapAfterChips = [&] {
        QCoreApplication::processEvents();
        const QRect last = chips->visualRect(page->typeModel()->index(page->typeModel()->rowCount() - 1));
        return plus->x() - chips->mapTo(page->typeRow(), chips->viewport()->mapTo(chips, last.topRight())).x();
    };
    EXPECT_GE(plus->width(), 24);
    EXPECT_LE(gapAfterChips(), 12);
    // The type goes straight into the store, so the page is told to reload before the fourth chip
    // is awaited.
    type(u"四"_s);
    page->reload();
    ASSERT_TRUE(waitUntil([&] { return page->typeModel()->rowCount() == 4; }));
    EXPECT_LE(gapAfterChips(), 12) << "after a new type";
    // The upper bound alone would also pass if the button lay on top of the chip; this one rules
    // that out.
    EXPECT_GE(gapAfterChips(), 0);
}

TEST_F(TimelinePageTest, TheMenuHasSixItemsInTheBookDetailFormAndSevenInTheSidePanel)
{
    fill();
    TimelinePage* detail = open();
    ASSERT_TRUE(waitUntil([&] { return detail->listModel()->rowCount() == 2; }));
    // Held as a copy, because the same timeline is used again after the page it came from is
    // closed.
    const TimeLineBox shown = detail->controller()->state.timelines.first();
    QStringList texts;
    for (const RightPopMenuData& item : detail->timelineMenu(shown))
        texts << item.title;
    EXPECT_EQ(texts, (QStringList{u"重命名"_s, u"移动到分类"_s, u"移动到作品"_s, u"复制为副本"_s, u"导出.csv文件"_s,
                                  u"移动到废纸篓"_s}));
    navigator->closeAll();

    TimelinePage* side = open(QColor(0x33, 0x33, 0x33));
    ASSERT_TRUE(waitUntil([&] { return side->listModel()->rowCount() == 2; }));
    texts.clear();
    for (const RightPopMenuData& item : side->timelineMenu(shown))
        texts << item.title;
    EXPECT_EQ(texts.size(), 7);
    EXPECT_EQ(texts.value(1), u"在边栏打开"_s);
    host->grab().save(u"/tmp/timeline_side_tab.png"_s);
}

TEST_F(TimelinePageTest, OpenInPanelShowsTheEventsPageInsideTheTabUntilItsBackButton)
{
    fill();
    TimelinePage* side = open(QColor(0x33, 0x33, 0x33));
    ASSERT_TRUE(waitUntil([&] { return side->listModel()->rowCount() == 2; }));
    const TimeLineBox shown = side->controller()->state.timelines.first();
    const QList<RightPopMenuData> menu = side->timelineMenu(shown);
    // The result points into `menu`, so that list has to stay alive until the action has run.
    const auto* item = RightPopMenuData::firstWithTitle(menu, u"在边栏打开"_s);
    ASSERT_NE(item, nullptr);
    item->action();
    // The cast gives null both when the panel is empty and when it holds some other page.
    auto* events = qobject_cast<TimelineEventPage*>(side->panelPage());
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->isVisible());
    EXPECT_TRUE(events->moreEntries().isEmpty()) << "no more menu in the side panel";
    events->controller()->closePage(true);
    EXPECT_TRUE(waitUntil([&] { return side->panelPage() == nullptr && side->listView()->isVisible(); }));
}

// The chips and cards answer the pointer: a click on another chip selects its type, a drag of a
// chip or a card stores the new order.
TEST_F(TimelinePageTest, AClickOnAChipSelectsItsTypeAndDragsReorderChipsAndCards)
{
    fill();
    TimelinePage* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->listModel()->rowCount() == 2; }));
    TimelineChipView* chips = page->chipView();
    const QRect second = chips->visualRect(page->typeModel()->index(1));
    QTest::mouseClick(chips->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(waitUntil([&] { return page->typeModel()->index(1).data(TimelineTypeModel::SelectedRole).toBool(); }));
    EXPECT_EQ(page->controller()->state.selectedTypeId, page->controller()->state.types[1].id);
    EXPECT_EQ(page->listModel()->rowCount(), 0) << "人物支线 holds no timeline";

    ASSERT_TRUE(chips->onReorder);
    // The handler is called directly in place of a mouse drag. The second number is the final
    // place: moving 0 to 2 turns 主线, 人物支线, 势力 into 人物支线, 势力, 主线.
    chips->onReorder(0, 2);
    const QList<TimeLineTypeBox> storedTypes = TimeLineTypeDao::getAllByBookId(book).value();
    QStringList names;
    for (const TimeLineTypeBox& stored : storedTypes)
        names << stored.name;
    EXPECT_EQ(names, (QStringList{u"人物支线"_s, u"势力"_s, u"主线"_s}));

    // 主线 now stands at index 2 and holds both timelines, so selecting it brings back the two cards
    // needed for the next reorder.
    QTest::mouseClick(chips->viewport(), Qt::LeftButton, {},
                      chips->visualRect(page->typeModel()->index(2)).center());
    ASSERT_TRUE(waitUntil([&] { return page->listModel()->rowCount() == 2; }));
    // The name is taken before the move, since the state may be in the new order afterwards.
    const QString first = page->controller()->state.timelines[0].name;
    ASSERT_TRUE(page->listView()->onReorder);
    page->listView()->onReorder(0, 1);
    EXPECT_EQ(TimeLineDao::getAllByTypeId(book, page->controller()->state.selectedTypeId).value()[1].name, first);
}

TEST_F(TimelinePageTest, ABookWithoutTimelinesShowsTheEmptyText)
{
    TimelinePage* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));
    EXPECT_EQ(page->typeModel()->rowCount(), 0);
}

// A type that still holds timelines asks where they go: to one of the other types (kept, at the
// end of it) or away with the type (each with its delete record).
TEST_F(TimelinePageTest, DeletingATypeThatHoldsTimelinesMovesThemOrDeletesThemAsPicked)
{
    struct Case {
        int cell;
        bool kept;
    };
    // Cell 0 is the first of the other types and keeps the timeline; cell 2, the last, deletes it.
    for (const Case& c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.cell);
        // Each round gets its own book. Assigning the member matters, because the type and
        // timeline helpers and `open` all read it.
        book = must(WriteBookDao::importBook(u"书"_s + QString::number(c.cell), 0));
        const qint64 gone = type(u"要删的分类"_s);
        const qint64 target = type(u"接收分类"_s);
        type(u"另一分类"_s);
        timeline(u"原有"_s, target);
        const TimeLineBox held = timeline(u"待安置"_s, gone);
        TimelinePage* page = open();
        ASSERT_TRUE(waitUntil([&] { return page->typeModel()->rowCount() == 3; }));
        // If the type is not found, the box keeps its default id and the assertion below stops the
        // test before anything is deleted.
        TimeLineTypeBox box;
        for (const TimeLineTypeBox& t : page->controller()->state.types)
            if (t.id == gone)
                box = t;
        ASSERT_EQ(box.id, gone);

        page->controller()->deleteTimelineType(box);
        auto* dialog = top<RvReasonDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->builtCells().size(), 3) << "the two other types and deleting the timelines too";
        if (c.kept)
            host->grab().save(u"/tmp/timeline_type_delete.png"_s);
        tap(dialog->builtCells()[c.cell]);

        ASSERT_TRUE(waitUntil([&] { return page->typeModel()->rowCount() == 2; }));
        // A moved timeline comes after the one already there, so the order of the names matters as
        // well as their number.
        EXPECT_EQ(names(must(TimeLineDao::getAllByTypeId(book, target))),
                  c.kept ? (QStringList{u"原有"_s, u"待安置"_s}) : QStringList{u"原有"_s});
        // A move must leave no delete record for the timeline, while deleting it leaves exactly
        // one.
        EXPECT_EQ(deleteRecordsFor(held.id), c.kept ? 0 : 1);
        navigator->closeAll();
    }
}

} // namespace
