#pragma once
// The timelines of one book, grouped in types: loads the selected type's timelines (or a search's
// matches in every type), adds, renames, reorders and deletes types, and adds, renames,
// reorders, copies, moves (to another type or book), exports and trashes timelines.
//
// One controller serves the timelines tabs shown at once (the book detail page's and the editor's
// side tab, shared_tab_controller.h). The selected type of each book is a preference, so it
// survives restarts. Deleting a type that still holds timelines first asks whether they move to
// another type of the book or go with it for good (each timeline and event with a delete record).
// A change of several records (a type with the timelines it adopts or gives away, a timeline with
// its events when it is moved, copied or trashed) is stored whole or not at all; a refused write
// is shown and the list reloads what is stored.
#include "app/pages/my_book/book_detail/timeline_state.h"
#include "app/pages/my_book/book_detail/category_list_parts.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <functional>

class TimelineController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kEmptyName = QStringLiteral("名称不能为空");
    static inline const QString kEmptyTypeName = category_list::kEmptyTypeName;

    explicit TimelineController(QObject* parent = nullptr);

    // The book shown; 0 until a tab sets it, and nothing is loaded while it is 0.
    qint64 bookId = 0;
    TimelineState state;

    // The preference key of the book's selected type.
    static QString typeKey(qint64 bookId);

    // Takes a tab's book; true when it changed (the lists are emptied until the next load).
    bool setBookId(qint64 id);
    void refreshData();
    // The search bar's text; an empty one lists the selected type again.
    void setSearchText(const QString& text);

    // ---- Types ---------------------------------------------------------------------------------
    // Selects the type; the selected one opens its rename dialog instead.
    void selectType(const TimeLineTypeBox& type);
    void swapType(int from, int to);
    void addTimelineType();
    void editTimelineType(const TimeLineTypeBox& type);
    // An empty type goes after a confirm; one with timelines asks where they go first.
    void deleteTimelineType(const TimeLineTypeBox& type);
    // The dialogs' answers.
    platform::Status createType(const QString& name);
    platform::Status renameType(TimeLineTypeBox type, const QString& name);
    // Moves the type's live timelines after those of `targetTypeId`, then removes the type.
    platform::Status moveTimelinesAndRemoveType(qint64 typeId, qint64 targetTypeId);
    platform::Status removeType(qint64 typeId);

    // ---- Timelines -----------------------------------------------------------------------------
    void addTimeline();
    void editTimeline(const TimeLineBox& timeline);
    void swapTimeline(int from, int to);
    void moveTo(const TimeLineBox& timeline);
    void chooseBookToMoveBook(const TimeLineBox& timeline);
    void copyToNew(const TimeLineBox& timeline);
    void exportCsv(const TimeLineBox& timeline);
    void deleteTimeline(const TimeLineBox& timeline);
    void goTimelineDetails(const TimeLineBox& timeline);
    // The dialogs' answers.
    platform::Status createTimeline(const QString& name, const QString& remark);
    platform::Status renameTimeline(TimeLineBox timeline, const QString& name, const QString& remark);
    platform::Status setType(TimeLineBox timeline, qint64 typeId);
    // The timeline and all its events (trashed ones too, which stay trashed) to the book and
    // type, in one step.
    platform::Status restoreToType(const TimeLineBox& timeline, qint64 typeId, const QString& typeName, qint64 toBookId,
                                   const QString& bookName);
    // A copy after the source with the source's live events (their text colour dropped), in one
    // step.
    platform::Status copyTimeline(const TimeLineBox& source, const QString& name, const QString& remark);
    platform::Status trashTimeline(const TimeLineBox& timeline);

private:
    // A store error is shown and the list reloads; true when it failed.
    bool failed(const platform::Status& status);
};
