/*
 * Holds the events of one timeline in state and turns page actions into dialogs, form requests and
 * database writes. Events come in through getEventList; after an add, edit or delete the list is
 * read again, while swap and makeRoom renumber it in memory and store it themselves. Errors of the
 * controller's own writes go through failed, which shows the message and reloads, so that the
 * screen matches the store. Dialog and form callbacks run later and hold a QPointer, since the
 * controller may be gone by then.
 */
#include "app/pages/my_book/book_detail/timeline_event_controller.h"

#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/tables/write_book_box.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/pages/my_book/book_detail/timeline_event_form.h"
#include "app/pages/my_book/book_detail/timeline_util.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using platform::Status;

TimelineEventController::TimelineEventController(std::optional<TimeLineBox> timeline, bool fromTrash, QObject* parent)
    : RvPageController(parent)
{
    state.timeline = std::move(timeline);
    state.fromTrash = fromTrash;
    openForm = [](const FormRequest& request, std::function<void()> saved) {
        TimelineEventForm::show(request, std::move(saved));
    };
}

// Also names the CSV export, so a controller without a timeline still has a title to pass on.
QString TimelineEventController::title() const { return state.timeline ? state.timeline->name : u"时间轴"_s; }

// Returns true for an error, so a caller can stop on it. An ok status does nothing here, not even
// a reload: a caller that needs one does it itself, as deleteEvent does.
bool TimelineEventController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    // Memory may already hold the change that could not be stored, as after swap, so the stored
    // list is read back.
    getEventList();
    return true;
}

void TimelineEventController::getEventList()
{
    // Without a timeline nothing is read, yet update() below still runs. After a read error the
    // method returns before it, and the events loaded earlier stay.
    if (state.timeline) {
        auto events = TimeLineEventDao::getAllByTimelineId(state.timeline->id, state.fromTrash);
        if (!events.ok()) {
            RvToast::showNormal(events.error());
            return;
        }
        state.events = std::move(events).value();
    }
    update();
}

// The optional is tested, not the number: 0 and −1 are valid positions that makeRoom can return.
void TimelineEventController::addEvent(std::optional<qint64> targetSortIndex)
{
    if (!state.timeline)
        return;
    qint64 sortIndex = 0;
    if (targetSortIndex) {
        sortIndex = *targetSortIndex;
    } else {
        // Counted by book, not by timeline: with a count of 12, of which this timeline holds 3,
        // the new event gets 12. Numbers inside one timeline can therefore have gaps; only their
        // order matters.
        auto count = TimeLineEventDao::count(state.timeline->bookId);
        if (!count.ok()) {
            RvToast::showNormal(count.error());
            return;
        }
        sortIndex = count.value();
    }
    FormRequest request;
    request.title = u"新增事件"_s;
    request.bookId = state.timeline->bookId;
    request.timelineId = state.timeline->id;
    request.sortIndex = sortIndex;
    // Starts on the side opposite to the last one stored, so new events alternate. With nothing
    // stored yet getBool gives false, and the first event starts on the right.
    request.isRight = !RvSpUtil::getBool(kLastSideKey, false);
    QPointer<TimelineEventController> self(this);
    openForm(request, [self] {
        if (self)
            self->getEventList();
    });
}

// With four events and the third as target (k = 2), above turns 0 1 2 3 into 0 1 3 4 and returns
// 1, while below gives 0 1 2 4 and returns 3. The work is done on a copy, so a missing target
// leaves state.events untouched.
std::optional<qint64> TimelineEventController::makeRoom(qint64 targetId, bool above)
{
    QList<TimeLineEventBox> working = state.events;
    const qint64 now = ToolsClock::currentTimeMillis();
    qint64 k = -1;
    // Stored numbers can have gaps, or repeats after an insert above. Numbering by position first
    // means that the shift by one below opens exactly one free place.
    for (qsizetype i = 0; i < working.size(); ++i) {
        working[i].sortIndex = i;
        working[i].updateTime = now;
        if (working[i].id == targetId)
            k = i;
    }
    // The list may have been reloaded without the target while its menu was open; nothing is
    // written then.
    if (k < 0)
        return std::nullopt;
    for (TimeLineEventBox& event : working)
        if (above ? event.sortIndex >= k : event.sortIndex > k)
            ++event.sortIndex;
    if (failed(TimeLineEventDao::putAll(working)))
        return std::nullopt;
    // The new numbers keep the order already shown, so no update() is needed here; the reload
    // follows once the form has saved.
    state.events = working;
    // Above: the new event shares the number of the one before the target (−1 before the first)
    // and, being newer, lists after it.
    return above ? k - 1 : k + 1;
}

// Only the id of the target is used, so a copy taken before a reload still finds its event.
void TimelineEventController::addEventTop(const TimeLineEventBox& target)
{
    if (const auto at = makeRoom(target.id, true))
        addEvent(*at);
}

void TimelineEventController::addEventBottom(const TimeLineEventBox& target)
{
    if (const auto at = makeRoom(target.id, false))
        addEvent(*at);
}

void TimelineEventController::editEvent(const TimeLineEventBox& event)
{
    QPointer<TimelineEventController> self(this);
    // Only the title and the event are filled in: when an event is present the form takes the side
    // from it and leaves the ids and sortIndex of the request unused.
    FormRequest request;
    request.title = u"编辑事件"_s;
    request.event = event;
    openForm(request, [self] {
        if (self)
            self->getEventList();
    });
}

void TimelineEventController::deleteEvent(const TimeLineEventBox& event)
{
    QPointer<TimelineEventController> self(this);
    RvConfirmDialogOptions options;
    options.title = u"删除事件"_s;
    RvDialog::showConfirmDialog(
        u"确定删除该事件吗？"_s,
        [self, event] {
            // After an error failed has already reloaded the list, so both outcomes read it once.
            if (self && !self->failed(TimeLineEventDao::remove(event)))
                self->getEventList();
        },
        options);
}

void TimelineEventController::swap(int from, int to)
{
    // Moves and renumbers state.events in place; a false result ends the swap with nothing stored.
    if (!timeline_util::moveAndNumber(state.events, from, to, ToolsClock::currentTimeMillis()))
        return;
    // The new order shows first; then it is stored.
    update();
    // The result is not needed: on an error failed reads the stored order back, which undoes the
    // move on screen.
    failed(TimeLineEventDao::putAll(state.events));
}

void TimelineEventController::exportCsv() { timeline_util::exportCsv(title(), state.events, this); }

void TimelineEventController::showOptDesc()
{
    RvMsgDialogOptions options;
    options.title = u"操作说明"_s;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(u"1. 新增事件：鼠标左键点击 右上角加号\n"
                            u"2. 插入事件：鼠标右键点击 目标事件， 选择【上方插入新事件】或【下方插入新事件】\n"
                            u"3. 删除事件：鼠标右键点击 目标事件，点击 删除 按钮\n"
                            u"4. 事件排序：鼠标左键长按拖拽 目标事件"_s,
                            options);
}

void TimelineEventController::restoreTo()
{
    if (!state.timeline)
        return;
    QPointer<TimelineEventController> self(this);
    RouteMap::goChooseBookPage([self](const WriteBookBox& book) {
        if (!self)
            return;
        auto types = TimeLineTypeDao::getAllByBookId(book.id);
        if (!types.ok()) {
            RvToast::showNormal(types.error());
            return;
        }
        const QList<TimeLineTypeBox> list = std::move(types).value();
        if (list.isEmpty()) {
            RvToast::showNormal(u"该作品没有时间轴分类，请先新建分类"_s);
            return;
        }
        if (list.size() == 1) {
            // restoreToType returns its error instead of showing it; failed adds the message and
            // the reload.
            self->failed(self->restoreToType(list.first().id, book.id));
            return;
        }
        RvDialog::showReasonDialog(
            [self, list, bookId = book.id](int index) {
                // Both callbacks own a copy of the list, so they do not depend on the locals of
                // this function, and the index is checked against that same copy.
                if (self && index >= 0 && index < list.size())
                    self->failed(self->restoreToType(list[index].id, bookId));
            },
            450, [list](int index) { return list.value(index).name; }, u"恢复到分类..."_s, int(list.size()));
    });
}

Status TimelineEventController::restoreToType(qint64 typeId, qint64 bookId)
{
    if (!state.timeline)
        return Status::success();
    // Every event comes back with it, those trashed one by one before it too: the page lists them
    // all, and the store has them all.
    if (Status stored = planning_trash::restoreTimeline(*state.timeline, typeId, bookId); !stored.ok())
        return stored;
    // Reached only after the restore was stored, so a result of true tells the opener that
    // something changed.
    if (closePage)
        closePage(true);
    RvToast::showSuccess(u"恢复成功"_s);
    return Status::success();
}

void TimelineEventController::deleteForever()
{
    if (!state.timeline)
        return;
    QPointer<TimelineEventController> self(this);
    RvConfirmDialogOptions options;
    options.title = u"永久删除时间轴"_s;
    RvDialog::showConfirmDialog(
        u"确定永久删除该时间轴么？(不可撤回)"_s,
        [self] {
            // The recycle bin's own purge, so the delete records reach the next sync here too.
            if (!self || self->failed(planning_trash::purgeTimeline(*self->state.timeline)))
                return;
            // After a failed purge the page stays open with its list reloaded.
            if (self->closePage)
                self->closePage(true);
        },
        options);
}
