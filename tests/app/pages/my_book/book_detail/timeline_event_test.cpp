// The events page's controller and the event form on a fresh store: inserting above and below
// (−1 above the first, the order shown kept for a descending timeline), the sides alternating,
// the form's refusals and edits, restoring a trashed timeline and deleting it for good (whole or
// not at all), and a picture of the page.
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/timeline_event_controller.h"
#include "app/pages/my_book/book_detail/timeline_event_form.h"
#include "app/pages/my_book/book_detail/timeline_event_list.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "timeline_test_support.h"

#include "app/database/tables/local_delete_record_box.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "support/wait_until.h"

#include <QLineEdit>

namespace {

using Request = TimelineEventController::FormRequest;

// Runs the events controller without its form. An insert on c builds a request with a place and a
// side and hands it to openForm, which here records it, stores an event titled with the answer and
// calls saved(), after which c.state shows the new event. Tests therefore look at three things:
// the request, the list in c.state and the numbers in the store.
class TimelineEventTest : public TimelineStoreTest {
protected:
    void SetUp() override
    {
        TimelineStoreTest::SetUp();
        line = timeline(u"主线"_s, type(u"甲"_s));
        c = std::make_unique<TimelineEventController>(line);
        // The form is answered by the test: it stores what the request says with a title.
        c->openForm = [this](const Request& request, std::function<void()> saved) {
            requests.append(request);
            // An empty answer plays the user closing the form: nothing is stored and saved() is
            // not called.
            if (!answer.isEmpty()) {
                must(TimelineEventForm::store(request, answer, QString(), QString(), QString(), request.isRight));
                saved();
            }
        };
    }
    TimeLineBox line;
    std::unique_ptr<TimelineEventController> c;
    QList<Request> requests;
    QString answer = u"新事件"_s;
};

TEST_F(TimelineEventTest, InsertingAboveTheFirstGivesMinusOneAndListsTheNewEventFirst)
{
    event(line, u"一"_s, 5);
    event(line, u"二"_s, 9);
    c->getEventList();
    c->addEventTop(c->state.events.first());
    ASSERT_EQ(requests.size(), 1);
    // The first event needs no room made before it, since −1 sorts ahead of whatever number it
    // has.
    EXPECT_EQ(requests[0].sortIndex, -1);
    EXPECT_EQ(titles(c->state.events), (QStringList{u"新事件"_s, u"一"_s, u"二"_s}));
}

TEST_F(TimelineEventTest, InsertingBelowPutsTheEventRightAfterItsTarget)
{
    // Numbers larger than the places, as events added with "+" in a book of several timelines get.
    event(line, u"一"_s, 10);
    event(line, u"二"_s, 20);
    event(line, u"三"_s, 30);
    c->getEventList();
    c->addEventBottom(c->state.events[0]);
    // The new event gets 1, the place after its target at place 0. Against the old numbers 10, 20
    // and 30 it would sort first, so the list below comes out right only because the existing
    // events were renumbered around it.
    EXPECT_EQ(requests.value(0).sortIndex, 1);
    EXPECT_EQ(titles(c->state.events), (QStringList{u"一"_s, u"新事件"_s, u"二"_s, u"三"_s}));
}

TEST_F(TimelineEventTest, ACancelledInsertKeepsTheNewNumbersAndAddsNothing)
{
    event(line, u"一"_s, 10);
    event(line, u"二"_s, 20);
    answer.clear();
    c->getEventList();
    // Inserting above the second event renumbers before the form opens: 10 and 20 become 0 and 2,
    // with 1 kept free for the new event. Cancelling leaves that gap, which does no harm because
    // the order is unchanged.
    c->addEventTop(c->state.events[1]);
    const auto stored = events(line.id);
    EXPECT_EQ(titles(stored), (QStringList{u"一"_s, u"二"_s}));
    EXPECT_EQ(stored[0].sortIndex, 0);
    EXPECT_EQ(stored[1].sortIndex, 2);
}

TEST_F(TimelineEventTest, ADescendingTimelineIsRenumberedInTheOrderShownNeverTurnedRound)
{
    line.isDesc = 1;
    must(TimeLineDao::update(line));
    // The controller from SetUp was made while the timeline was ascending, so a new one is built
    // from the changed timeline.
    c = std::make_unique<TimelineEventController>(line);
    // This form is never answered, so the renumbering is the one change left to see.
    c->openForm = [](const Request&, std::function<void()>) {};
    event(line, u"一"_s, 0);
    event(line, u"二"_s, 1);
    event(line, u"三"_s, 2);
    c->getEventList();
    c->addEventBottom(c->state.events[0]);
    // Numbering against the order shown would turn the stored events round to 三, 二, 一.
    EXPECT_EQ(titles(events(line.id)), (QStringList{u"一"_s, u"二"_s, u"三"_s}));
}

// Storing an event remembers its side, and the next request takes the opposite one: right with
// nothing remembered, then left, then right. The sides alternate here because the form really
// stores each event; with cancelled forms nothing would be remembered.
TEST_F(TimelineEventTest, NewEventsAlternateSidesStartingOnTheRight)
{
    c->getEventList();
    c->addEvent();
    c->addEvent();
    c->addEvent();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].isRight);
    EXPECT_FALSE(requests[1].isRight);
    EXPECT_TRUE(requests[2].isRight);
    EXPECT_EQ(requests[1].sortIndex, 1) << "after the book's events";
}

TEST_F(TimelineEventTest, TheFormRefusesABlankTitleAndAnEditKeepsTheNextSide)
{
    // A request without an event is an addition, one with an event is an edit of it.
    const Request add{.bookId = book, .timelineId = line.id};
    // A title of spaces counts as empty, and the refusal comes before anything is written.
    EXPECT_EQ(TimelineEventForm::store(add, u"   "_s, {}, {}, {}, true).error(), TimelineEventForm::kEmptyTitle);
    EXPECT_TRUE(events(line.id).isEmpty());

    // Title and time lose the spaces around them. The side given, left, is also remembered for the
    // next new event.
    must(TimelineEventForm::store(add, u" 出发 "_s, u"内容"_s, u" 春 "_s, QString(), false));
    TimeLineEventBox stored = events(line.id).value(0);
    EXPECT_EQ(stored.events, u"出发"_s);
    EXPECT_EQ(stored.showTime, u"春"_s);
    EXPECT_EQ(stored.address, QString()) << "an empty place is an empty text";
    // The fallback is true, so reading false proves that the side was really stored and not just
    // missing.
    EXPECT_FALSE(RvSpUtil::getBool(TimelineEventController::kLastSideKey, true));

    // The edit puts the event on the right, but the remembered side must stay left; otherwise
    // correcting an old event would change where the next new one goes.
    must(TimelineEventForm::store(Request{.event = stored}, u"出发"_s, {}, {}, {}, true));
    EXPECT_EQ(events(line.id).value(0).isRight, 1);
    EXPECT_FALSE(RvSpUtil::getBool(TimelineEventController::kLastSideKey, true)) << "an edit leaves the side";
}

TEST_F(TimelineEventTest, TheFormOnScreenKeepsItselfOpenOnAnEmptyTitle)
{
    bool saved = false;
    TimelineEventForm* form = TimelineEventForm::show(Request{.title = u"新增事件"_s, .bookId = book, .timelineId = line.id},
                                                      [&] { saved = true; });
    ASSERT_NE(form, nullptr);
    QCoreApplication::processEvents();
    // The title is still empty, so this save is refused: the form stays on top and what was typed
    // is not lost.
    form->save();
    EXPECT_EQ(lastToastText(), TimelineEventForm::kEmptyTitle);
    EXPECT_NE(top<TimelineEventForm>(), nullptr);
    form->titleField()->setText(u"出发"_s);
    form->timeField()->setText(u"春天"_s);
    // The picture is for looking at by eye; no check depends on it.
    host->grab().save(u"/tmp/timeline_event_form.png"_s);
    form->save();
    EXPECT_TRUE(saved);
    EXPECT_EQ(titles(events(line.id)), QStringList{u"出发"_s});
}

TEST_F(TimelineEventTest, DashesKeepAGapOfThreeWhateverTheGapAsked)
{
    // A stroke starts at each multiple of its length plus three that lies below the line's length.
    // Strokes of 4 on 20 start at 0, 7 and 14, as 21 is past the end; strokes of 5 on 16 start at
    // 0 and 8, as 16 is the end itself.
    EXPECT_EQ(VerticalDashedLine::strokeStarts(4, 20), (QList<double>{0, 7, 14}));
    EXPECT_EQ(VerticalDashedLine::strokeStarts(5, 16), (QList<double>{0, 8}));
}

TEST_F(TimelineEventTest, ThePageShowsTheEventsOnBothSides)
{
    event(line, u"少年离乡"_s, 0, 1);
    TimeLineEventBox second = event(line, u"拜师学艺"_s, 1, 0);
    second.address = u"青云山"_s;
    second.remark = u"在山上度过了七年，学会了剑法与医术。"_s;
    must(TimeLineEventDao::update(second));
    event(line, u"下山"_s, 2, 1);
    TimelineEventPage::Options options;
    options.timeline = line;
    auto* page = new TimelineEventPage(options);
    host->resize(700, 640);
    navigator->pushPage(page, u"/TimelineEventUnderTest"_s);
    // The page fills its model after it is pushed, so the rows are waited for.
    ASSERT_TRUE(waitUntil([&] { return page->model()->rowCount() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->eventMenu(c->state.events.value(0)).size(), 3);
    navigator->closeAll();
}

// Opening a timeline sized every event (wrapping its title and remark) before the first paint: a
// long timeline held the window for tens of milliseconds. The first events show at once and the
// rest are sized on the following turns, after which every event is in place and the list scrolls
// to the last one.
TEST_F(TimelineEventTest, ALongTimelineShowsItsFirstEventsAtOnceAndSizesTheRestAfter)
{
    constexpr int kEvents = 300;
    QList<TimeLineEventBox> events;
    for (int i = 0; i < kEvents; ++i)
        events.append(TimeLineEventBox{.id = 1000 + i,
                                       .events = u"第%1件事"_s.arg(i),
                                       .showTime = u"某时"_s,
                                       .remark = u"事件的经过写在这里，有两三行那么长，好让卡片换行。"_s,
                                       .isRight = i % 2,
                                       .timeLineId = line.id,
                                       .bookId = line.bookId,
                                       .sortIndex = i});
    must(TimeLineEventDao::putAll(events));
    TimelineEventPage::Options options;
    options.timeline = line;
    auto* page = new TimelineEventPage(options);
    host->resize(700, 640);
    navigator->pushPage(page, u"/TimelineEventUnderTest"_s);
    // All 300 rows are in the model from the start of the checks; what is put off is measuring
    // them, so the row count says nothing about whether the last event has its place.
    ASSERT_TRUE(waitUntil([&] { return page->model()->rowCount() == kEvents; }));
    BookGangListView* list = page->listView();
    const QModelIndex last = page->model()->index(kEvents - 1);
    EXPECT_FALSE(list->visualRect(page->model()->index(0)).isEmpty()) << "the first event is in place";

    // The last row gets a rectangle with an area once it has been sized, which marks the end of
    // the deferred work.
    ASSERT_TRUE(waitUntil([&] { return list->visualRect(last).isValid() && !list->visualRect(last).isEmpty(); }));
    // Rectangles are relative to the viewport, so they are measured from the top of row 0. Each
    // row must begin where the heights before it add up to, which shows that sizing in portions
    // left no gap and no overlap.
    const int top = list->visualRect(page->model()->index(0)).top();
    int total = 0;
    for (int row = 0; row < kEvents; ++row) {
        const QRect rect = list->visualRect(page->model()->index(row));
        EXPECT_EQ(rect.top() - top, total) << "row " << row;
        total += rect.height();
    }
    // Scrolling comes after the sizing, because the position of the last row depends on the
    // heights of all rows above it.
    list->scrollTo(last);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last))) << "the last event can be reached";
    navigator->closeAll();
}

// The page of a timeline opened from the recycle bin.
class TimelineFromTrashTest : public TimelineEventTest {
protected:
    // The order builds the case under test: 早已删 is trashed on its own while its timeline is live,
    // and the timeline goes into the bin afterwards with two live events.
    void SetUp() override
    {
        TimelineEventTest::SetUp();
        first = event(line, u"一"_s, 0);
        early = event(line, u"早已删"_s, 1);
        must(TimeLineEventDao::remove(early));
        second = event(line, u"二"_s, 2);
        must(TimeLineDao::remove(line));
        other = must(WriteBookDao::importBook(u"另一本"_s, 0));
        otherType = type(u"乙"_s, other);
        // The timeline is read back from the store because the copy in line was made before it was
        // trashed. The second argument opens the controller for a timeline in the bin.
        trash = std::make_unique<TimelineEventController>(*must(dao::box<TimeLineBox>().get(line.id)), true);
        trash->closePage = [this](bool result) { closedWith = result; };
        trash->getEventList();
    }
    TimeLineEventBox first, early, second;
    qint64 other = 0;
    qint64 otherType = 0;
    std::unique_ptr<TimelineEventController> trash;
    // Empty until the controller asks for the page to close, so "not closed" can be told from
    // "closed with false".
    std::optional<bool> closedWith;
};

TEST_F(TimelineFromTrashTest, ARestoreBringsBackEveryEventIntoTheChosenBookAndClosesThePage)
{
    // In the bin the list includes the event trashed earlier, in its old place between the other
    // two.
    ASSERT_EQ(titles(trash->state.events), (QStringList{u"一"_s, u"早已删"_s, u"二"_s}));
    trash->restoreTo();
    chooseBook(other);
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_TRUE(*closedWith);
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
    const TimeLineBox back = *must(dao::box<TimeLineBox>().get(line.id));
    EXPECT_EQ(back.isDelete, 0);
    EXPECT_EQ(back.bookId, other);
    EXPECT_EQ(back.typeId, otherType);
    // The restore clears the deleted mark on all three events, the one trashed before its timeline
    // included, and gives them the chosen book.
    for (const TimeLineEventBox& e : events(line.id, true)) {
        SCOPED_TRACE(e.events.toStdString());
        EXPECT_EQ(e.isDelete, 0);
        EXPECT_EQ(e.bookId, other);
    }
}

TEST_F(TimelineFromTrashTest, ARestoreRefusedHalfWayLeavesEverythingInTheBinAndSaysWhy)
{
    const auto lines = allRows<TimeLineBox>();
    const auto stored = allRows<TimeLineEventBox>();
    // The refused row is one of the three events, so the timeline and the other events must not
    // stay restored without it.
    failWritesWhere("TimeLineEventBox", "$ROW.events = '二'");
    trash->restoreTo();
    chooseBook(other);
    ASSERT_TRUE(waitUntil([&] { return lastToastText().startsWith(u"保存"_s); })) << lastToastText().toStdString();
    EXPECT_FALSE(closedWith.has_value()) << "the page stays, showing the timeline still in the bin";
    EXPECT_EQ(allRows<TimeLineBox>(), lines);
    EXPECT_EQ(allRows<TimeLineEventBox>(), stored);
    // The list in memory has to match the bin as well, so a failed restore must not empty it.
    EXPECT_EQ(trash->state.events.size(), 3);
}

// As the recycle bin's own purge: every record gone with a delete record, and the edit time
// stamped once, so the next sync carries the delete records to the other devices.
TEST_F(TimelineFromTrashTest, DeletingForGoodRecordsEverythingAndStampsForTheNextSync)
{
    // Counted from here, because the set-up may have stamped already. The purge removes four
    // records but must raise the count by one, not once per record.
    const int stamps = ctx.editStamps;
    trash->deleteForever();
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    tap(top<RvConfirmDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_TRUE(*closedWith);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // The timeline and its three events each need one delete record of their own, the event
    // trashed earlier as well; without it another device would keep its copy.
    for (qint64 id : {line.id, first.id, early.id, second.id}) {
        EXPECT_EQ(deleteRecordsFor(id), 1) << id;
        EXPECT_FALSE(must(dao::box<TimeLineEventBox>().contains(id)));
    }
    EXPECT_FALSE(must(dao::box<TimeLineBox>().contains(line.id)));
}

} // namespace
