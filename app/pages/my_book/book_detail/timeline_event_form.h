#pragma once
// The event form, a modal dialog 450 wide that a tap outside does not close: the title (needed),
// the content (several lines, Enter starts a new line), the time (free text), the place, the
// switch "在右侧显示", and "取消" / "确认". Enter in the title, time or place field saves. A
// new event stores the side it was given under "last_event_is_right"; an edit leaves it.
#include "app/pages/my_book/book_detail/timeline_event_controller.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class VnSwitchButton;

class TimelineEventForm : public RvDialogCard {
    Q_OBJECT
public:
    static inline const QString kEmptyTitle = QStringLiteral("请输入标题");
    using Request = TimelineEventController::FormRequest;

    // Opens the form on the global overlay; null without one.
    static TimelineEventForm* show(const Request& request, std::function<void()> saved);
    TimelineEventForm(Request request, std::function<void()> saved, std::function<void()> close);

    // The trimmed texts stored as the request says; an empty title is refused with kEmptyTitle.
    static platform::Status store(const Request& request, const QString& title, const QString& content,
                                  const QString& time, const QString& place, bool isRight);

    QLineEdit* titleField() const { return _title; }
    QPlainTextEdit* contentField() const { return _content; }
    QLineEdit* timeField() const { return _time; }
    QLineEdit* placeField() const { return _place; }
    bool isRight() const { return _isRight; }
    void setRight(bool right) { _isRight = right; }
    // "确认": stores and closes, or keeps the form open with the reason shown.
    void save();
    void cancel();

private:
    Request _request;
    std::function<void()> _saved;
    std::function<void()> _close;
    QLineEdit* _title;
    QPlainTextEdit* _content;
    QLineEdit* _time;
    QLineEdit* _place;
    bool _isRight = false;
};
