/*
 * Keeps one book's timeline types and the selected type's timelines in state, and writes changes
 * through the DAOs. The user actions mostly open a dialog or a confirm, whose answer runs a method
 * returning a Status; that method stores the change and arranges the reload. refreshData() is the
 * one place that fills the lists, and its update() tells the tabs to redraw. Where an answer's
 * Status is not handed back to a dialog, it ends in failed(), which shows the error and reloads.
 * setBookId() must have set a book before anything loads.
 */
#include "app/pages/my_book/book_detail/timeline_controller.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/book_detail/category_list_parts.h"
#include "app/pages/my_book/book_detail/timeline_util.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/name_remark_dialog.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Status;

TimelineController::TimelineController(QObject* parent) : RvPageController(parent) {}

// Each book has its own key: book 12 gives "12_select_timeline_type_id".
QString TimelineController::typeKey(qint64 id) { return QString::number(id) + u"_select_timeline_type_id"_s; }

// The selected type goes back to 0 together with the lists, so an id of the former book is not
// used for the new one. The search text is kept and applies to the next load. The caller has to
// start that load itself.
bool TimelineController::setBookId(qint64 id)
{
    if (id == bookId)
        return false;
    bookId = id;
    state.types.clear();
    state.timelines.clear();
    state.selectedTypeId = 0;
    return true;
}

// The reload after the message replaces whatever the lists held in memory with the stored rows, so
// a change that was refused does not stay on screen.
bool TimelineController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    refreshData();
    return true;
}

// Types load first because the timeline query needs the selected type's id, which is worked out
// from them. If either read fails, its error is shown and update() is not reached, so listeners
// are not told of a half-finished load.
void TimelineController::refreshData()
{
    if (bookId == 0)
        return;
    auto types = TimeLineTypeDao::getAllByBookId(bookId);
    if (!types.ok()) {
        RvToast::showNormal(types.error());
        return;
    }
    state.types = std::move(types).value();
    // Marks the selected type within state.types, which selectType() later relies on, and answers
    // its id by way of the book's preference key.
    const qint64 selected = category_list::markSelected(state.types, typeKey(bookId));
    state.selectedTypeId = selected;
    auto timelines = TimeLineDao::getAllByTypeId(bookId, selected, state.searchText);
    if (!timelines.ok()) {
        RvToast::showNormal(timelines.error());
        return;
    }
    state.timelines = std::move(timelines).value();
    update();
}

void TimelineController::setSearchText(const QString& text)
{
    state.searchText = text;
    refreshData();
}

// ---- Types ---------------------------------------------------------------------------------------

void TimelineController::selectType(const TimeLineTypeBox& type)
{
    if (type.selected) {
        editTimelineType(type);
        return;
    }
    // The choice is only written to the preference here; the refreshData() below reads it back and
    // moves the mark. If the write fails, failed() has already reloaded, hence the early return.
    if (failed(RvSpUtil::setInt(typeKey(bookId), type.id)))
        return;
    refreshData();
}

void TimelineController::swapType(int from, int to)
{
    // The new order is stored for the list as a whole. If that is refused, the reload in failed()
    // brings back the stored order.
    failed(category_list::reorder(state.types, from, to, *this, &TimeLineTypeDao::putAll));
}

void TimelineController::addTimelineType()
{
    category_list::askTypeName(u"新建时间轴分类"_s, QString(), this,
                               [this](const QString& name) { failed(createType(name)); });
}

Status TimelineController::createType(const QString& name)
{
    // The type and its adopted timelines in one step: a failure leaves no type behind whose
    // timelines stayed untyped.
    const Status stored = dao::inTransaction([&]() -> Status {
        LET(id, TimeLineTypeDao::add(name, bookId));
        // Timelines without a type (from a device that had none) join the book's new type.
        LET(adopted, TimeLineDao::getAllByTypeId(bookId, 0));
        const qint64 now = ToolsClock::currentTimeMillis();
        for (TimeLineBox& timeline : adopted) {
            timeline.typeId = id;
            timeline.updateTime = now;
        }
        return TimeLineDao::putAll(adopted);
    });
    return category_list::reloadAfter(stored, [this] { refreshData(); });
}

void TimelineController::editTimelineType(const TimeLineTypeBox& type)
{
    // The type is captured by value, since a reload while the dialog is open replaces the rows in
    // state.types that the reference may point into.
    category_list::askTypeName(u"编辑时间轴分类"_s, type.name, this,
                               [this, type](const QString& name) { failed(renameType(type, name)); });
}

Status TimelineController::renameType(TimeLineTypeBox type, const QString& name)
{
    return category_list::storeChanged(
        type, [&name](TimeLineTypeBox& t) { t.name = name; }, &TimeLineTypeDao::update, [this] { refreshData(); });
}

// Picks between two dialogs. A plain confirm is enough when the type is empty, when it is the
// book's only type and its timelines have nowhere to go, or when its timelines could not be read;
// its text warns that timelines are deleted too. Otherwise the user picks a target type or
// deletion.
void TimelineController::deleteTimelineType(const TimeLineTypeBox& type)
{
    QPointer<TimelineController> self(this);
    auto held = TimeLineDao::getAllByTypeId(bookId, type.id);
    QList<TimeLineTypeBox> others;
    for (const TimeLineTypeBox& other : state.types)
        if (other.id != type.id)
            others.append(other);
    if (!held.ok() || held.value().isEmpty() || others.isEmpty()) {
        category_list::confirm(u"删除时间轴分类"_s, u"该分类下的时间轴也会一起删除，确定删除该时间轴分类吗？"_s, this,
                               [this, id = type.id] { failed(removeType(id)); });
        return;
    }
    // Timelines are still there: they move to one of the other types, or go with it.
    const int count = int(others.size()) + 1;
    // The dialog's callbacks hold their own copy of the other types, so an index still means the
    // type that was listed even if state.types reloads meanwhile. The QPointer covers a controller
    // destroyed before the answer.
    RvDialog::showReasonDialog(
        [self, others, id = type.id](int index) {
            if (!self)
                return;
            if (index < others.size())
                self->failed(self->moveTimelinesAndRemoveType(id, others[index].id));
            else
                self->failed(self->removeType(id));
        },
        450,
        [others](int index) { return index < others.size() ? u"移到“"_s + others[index].name + u"”"_s : u"连同时间轴一起删除"_s; },
        u"删除分类：其中的时间轴…"_s, count);
}

Status TimelineController::moveTimelinesAndRemoveType(qint64 typeId, qint64 targetTypeId)
{
    // One step: a failure leaves the type with all its timelines, none of them half moved.
    const Status stored = dao::inTransaction([&]() -> Status {
        LET(moved, TimeLineDao::getAllByTypeId(bookId, typeId));
        LET(staying, TimeLineDao::getAllByTypeId(bookId, targetTypeId));
        // The moved timelines are numbered on from the count of those already in the target: with
        // 3 there, two moved ones get sort indexes 3 and 4.
        qint64 next = staying.size();
        const qint64 now = ToolsClock::currentTimeMillis();
        for (TimeLineBox& timeline : moved) {
            timeline.typeId = targetTypeId;
            timeline.sortIndex = next++;
            timeline.updateTime = now;
        }
        // The moved timelines must be stored before the type is removed, because removing a type
        // deletes the timelines it still holds.
        TRY(TimeLineDao::putAll(moved));
        return TimeLineTypeDao::remove(typeId);
    });
    return category_list::reloadAfter(stored, [this] { refreshData(); });
}

Status TimelineController::removeType(qint64 typeId)
{
    return category_list::reloadAfter(TimeLineTypeDao::remove(typeId), [this] { refreshData(); });
}

// ---- Timelines -----------------------------------------------------------------------------------

void TimelineController::addTimeline()
{
    // The first argument tells whether the book has a type yet; addTimelineType() is handed over
    // for the case where it has none, as a new timeline is stored under the selected type.
    category_list::addRecord(!state.types.isEmpty(), u"时间轴"_s, this, [this] { addTimelineType(); },
                             [this](const QString& name, const QString& remark) { return createTimeline(name, remark); });
}

Status TimelineController::createTimeline(const QString& name, const QString& remark)
{
    return category_list::reloadAfter(TimeLineDao::add(name, remark, state.selectedTypeId, bookId),
                                      [this] { refreshData(); });
}

void TimelineController::editTimeline(const TimeLineBox& timeline)
{
    // The Status is returned to the dialog instead of going through failed(), so the dialog learns
    // whether the name and remark were stored.
    NameRemarkDialog::show(u"重命名时间轴"_s, timeline.name, timeline.remark.value_or(QString()), this,
                           [this, timeline](const QString& name, const QString& remark) {
                               return renameTimeline(timeline, name, remark);
                           });
}

Status TimelineController::renameTimeline(TimeLineBox timeline, const QString& name, const QString& remark)
{
    return category_list::storeChanged(
        timeline,
        [&](TimeLineBox& t) {
            t.name = name;
            t.remark = remark;
        },
        &TimeLineDao::update, [this] { refreshData(); });
}

void TimelineController::swapTimeline(int from, int to)
{
    failed(category_list::reorder(state.timelines, from, to, *this, &TimeLineDao::putAll));
}

void TimelineController::moveTo(const TimeLineBox& timeline)
{
    // The timeline is captured by value because the chooser answers later, when state.timelines
    // may have been reloaded.
    category_list::chooseType<TimeLineTypeBox>(
        state.types, this, [this, timeline](const TimeLineTypeBox& type) { failed(setType(timeline, type.id)); });
}

Status TimelineController::setType(TimeLineBox timeline, qint64 typeId)
{
    return category_list::storeChanged(
        timeline, [typeId](TimeLineBox& t) { t.typeId = typeId; }, &TimeLineDao::update, [this] { refreshData(); });
}

void TimelineController::chooseBookToMoveBook(const TimeLineBox& timeline)
{
    category_list::intoBookOfChoice<TimeLineTypeBox>(
        this, u"时间轴"_s, &TimeLineTypeDao::getAllByBookId,
        [this, timeline](const WriteBookBox& book, const TimeLineTypeBox& type) {
            failed(restoreToType(timeline, type.id, type.name, book.id, book.name));
        });
}

// On failure nothing is shown here: the Status goes back to the caller, whose failed() reports it
// and reloads. Only a stored move reaches the success message, and the reload then drops the
// timeline from this book's list if it went to another book.
Status TimelineController::restoreToType(const TimeLineBox& timeline, qint64 typeId, const QString& typeName,
                                         qint64 toBookId, const QString& bookName)
{
    // Events trashed one by one stay trashed; they move to the book with the others.
    if (Status stored = TimeLineDao::moveToType(timeline, typeId, toBookId, TimeLineDao::EventsOnMove::KeepDeleteState);
        !stored.ok())
        return stored;
    RvToast::showSuccess(u"已移动到《"_s + bookName + u"》作品的“"_s + typeName + u"”分类"_s);
    refreshData();
    return Status::success();
}

void TimelineController::copyToNew(const TimeLineBox& timeline)
{
    NameRemarkDialog::show(u"复制时间轴为副本"_s, timeline.name + u"(1)"_s, timeline.remark.value_or(QString()), this,
                           [this, timeline](const QString& name, const QString& remark) {
                               return copyTimeline(timeline, name, remark);
                           });
}

Status TimelineController::copyTimeline(const TimeLineBox& source, const QString& name, const QString& remark)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    // Starts from the whole source record, so fields not reset below, such as the type, the book
    // and the sort index, carry over. The new id is what makes it a separate timeline.
    TimeLineBox copy = source;
    copy.id = Tools::nanoTime();
    copy.name = name;
    copy.remark = remark;
    copy.header.reset();
    copy.footer.reset();
    copy.isDelete = 0;
    copy.createTime = now;
    copy.updateTime = now;
    copy.bookName.reset();
    // The copy and its events in one step: a failure leaves no copy without its events.
    const Status stored = dao::inTransaction([&]() -> Status {
        // The false argument leaves trashed events out, so the copy starts with the live ones
        // only.
        LET(copies, TimeLineEventDao::getAllByTimelineId(source.id, false));
        TRY(TimeLineDao::update(copy));
        // One block of ids is reserved for all the events, so they cannot collide within the loop:
        // a block starting at 1000 gives three events 1000, 1001 and 1002. With no events no block
        // is asked for and the loop does not run.
        const qint64 first = copies.isEmpty() ? 0 : Tools::nanoTimeBlock(copies.size());
        for (qsizetype i = 0; i < copies.size(); ++i) {
            TimeLineEventBox& event = copies[i];
            event.id = first + i;
            event.timeLineId = copy.id;
            event.textColorValue = 0;
            event.textColorString.reset();
            event.isDelete = 0;
            event.createTime = now;
            event.updateTime = now;
        }
        return TimeLineEventDao::putAll(copies);
    });
    return category_list::reloadAfter(stored, [this] { refreshData(); });
}

void TimelineController::exportCsv(const TimeLineBox& timeline)
{
    auto events = TimeLineEventDao::getAllByTimelineId(timeline.id, false);
    // Nothing was written, so the error is shown directly and the list is not reloaded as failed()
    // would do.
    if (!events.ok()) {
        RvToast::showNormal(events.error());
        return;
    }
    timeline_util::exportCsv(timeline.name, events.value(), this);
}

void TimelineController::deleteTimeline(const TimeLineBox& timeline)
{
    category_list::confirm(u"移动到废纸篓"_s, u"确定将该时间轴移动到废纸篓吗？"_s, this,
                           [this, timeline] { failed(trashTimeline(timeline)); });
}

Status TimelineController::trashTimeline(const TimeLineBox& timeline)
{
    // Events trashed before go for good first, so a restore brings back exactly the live ones; in
    // one step, so a failure purges none of them while the timeline stays live.
    const Status stored = dao::inTransaction([&]() -> Status {
        // The purge has to come before the removal: afterwards, events trashed one by one could no
        // longer be told from those trashed with the timeline.
        TRY(TimeLineEventDao::deleteLogicDeletedOf(timeline.id));
        return TimeLineDao::remove(timeline);
    });
    return category_list::reloadAfter(stored, [this] { refreshData(); });
}

void TimelineController::goTimelineDetails(const TimeLineBox& timeline)
{
    // The controller may be gone by the time the event page calls back, so the callback checks the
    // pointer before it reloads.
    QPointer<TimelineController> self(this);
    RouteMap::goTimelineEventPage(timeline, [self] {
        if (self)
            self->refreshData();
    });
}
