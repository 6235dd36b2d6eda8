#pragma once
// The events of one timeline, drawn on both sides of a line: loads them (with the trashed ones
// when the timeline is opened from the recycle bin), adds, inserts above or below an event, edits,
// trashes and reorders them, exports them as CSV, and restores or deletes a trashed timeline.
//
// An insert first numbers every shown event 0, 1, 2 … in the order shown and then makes room at
// the target, so the new event lands where it was asked for. The order shown is the stored order
// (sortIndex, then creation time) also for a timeline marked descending by another device: its
// stored order is never turned round.
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QList>
#include <functional>
#include <optional>

struct TimelineEventState {
    std::optional<TimeLineBox> timeline;
    QList<TimeLineEventBox> events;
    bool fromTrash = false;
};

class TimelineEventController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kLastSideKey = QStringLiteral("last_event_is_right");

    // What the form is opened with: its title, the event to edit (none: a new one), and for a
    // new event where it goes and on which side it starts.
    struct FormRequest {
        QString title;
        std::optional<TimeLineEventBox> event;
        qint64 bookId = 0;
        qint64 timelineId = 0;
        qint64 sortIndex = 0;
        bool isRight = false;
    };
    // Opens the event form; `saved` runs after it stored. Tests replace it.
    std::function<void(const FormRequest&, std::function<void()> saved)> openForm;
    // Closes the page with a result (the full page's route; the side panel's back action).
    std::function<void(bool)> closePage;

    explicit TimelineEventController(std::optional<TimeLineBox> timeline = std::nullopt, bool fromTrash = false,
                                     QObject* parent = nullptr);

    TimelineEventState state;

    void getEventList();
    // A new event at `targetSortIndex`, or after all events of the book.
    void addEvent(std::optional<qint64> targetSortIndex = std::nullopt);
    void addEventTop(const TimeLineEventBox& target);
    void addEventBottom(const TimeLineEventBox& target);
    // The renumbering before an insert: stored at once, kept when the form is cancelled. The
    // sortIndex of the new event, none when the target is not shown or the store failed.
    std::optional<qint64> makeRoom(qint64 targetId, bool above);
    void editEvent(const TimeLineEventBox& event);
    void deleteEvent(const TimeLineEventBox& event);
    void swap(int from, int to);
    void exportCsv();
    void showOptDesc();
    void restoreTo();
    platform::Status restoreToType(qint64 typeId, qint64 bookId);
    void deleteForever();

    QString title() const;

private:
    bool failed(const platform::Status& status);
};
