#pragma once
// The events page of one timeline: a head bar with the timeline's name, "新增事件" (not from the
// recycle bin) and, as a full page, the menu "更多菜单"; below it the events on both sides of a
// dashed line, reordered by dragging. A tap edits an event, a right click offers inserting above
// or below and deleting it. Opened from the recycle bin it lists the trashed events too, takes no
// taps and offers restoring or deleting the timeline for good. In the timelines side tab (a colour
// given) the bar is transparent in that colour and its back button runs the given back action.
#include "app/pages/my_book/book_detail/timeline_event_controller.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

struct RightPopMenuData;
struct RvPopMenuItemData;
class BookGangListView;
class QStackedWidget;
class TimelineEventModel;

class TimelineEventPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<TimeLineBox> timeline;
        bool fromTrash = false;
        std::optional<QColor> colour;
        std::function<void()> back;
    };
    // The route's page: "timeline" and "fromTrash" from the route's arguments.
    static TimelineEventPage* fromRoute();

    explicit TimelineEventPage(Options options, TimelineEventController* controller = nullptr, QWidget* parent = nullptr);

    TimelineEventController* controller() const { return _controller; }
    QList<RightPopMenuData> eventMenu(const TimeLineEventBox& event);
    // The head bar's "更多菜单" entries (none in the side panel).
    QList<RvPopMenuItemData> moreEntries() const;
    void chooseMore(const QString& value);
    BookGangListView* listView() const { return _list; }
    TimelineEventModel* model() const { return _model; }
    QWidget* emptyView() const { return _empty; }

private:
    void refresh();

    Options _options;
    TimelineEventController* _controller;
    BookGangListView* _list = nullptr;
    TimelineEventModel* _model = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
};
