/*
 * Builds the dialog for adding or editing one event and writes the result to the database. show()
 * puts the form into a modal route and hands it a callback that closes that route; save() passes
 * the field texts to store(), which adds a row or updates a copy of the given event. Whether the
 * request holds an event decides between the two, both for the starting values and for the write.
 * After a successful write the form closes first and then runs the saved callback, which the
 * controller uses to reload its list.
 */
#include "app/pages/my_book/book_detail/timeline_event_form.h"

#include "app/database/db_manager/time_line_event_dao.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Status;

namespace timeline_event_form_detail {

// cls becomes the style sheet selector, so the same frame serves both kinds of field and does not
// spread to child widgets of other classes.
QString fieldSheet(const QString& cls)
{
    return cls + u" { border: 1px solid rgba(0,0,0,40); border-radius: 4px; padding: 6px; background: transparent; }"_s;
}

QLineEdit* line(const QString& hint, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setPlaceholderText(hint);
    field->setStyleSheet(fieldSheet(u"QLineEdit"_s));
    return field;
}

} // namespace timeline_event_form_detail

using namespace timeline_event_form_detail;

TimelineEventForm* TimelineEventForm::show(const Request& request, std::function<void()> saved)
{
    // Checked before anything is created, so a null return leaves no route or form behind.
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return nullptr;
    auto* route = new RvModalRoute(nullptr);
    // The form reaches its route only through this guard, so closing after the route has been
    // deleted does nothing.
    QPointer<RvModalRoute> guard(route);
    auto* form = new TimelineEventForm(request, std::move(saved), [guard] {
        if (guard)
            guard->close();
    });
    route->setContent(form);
    route->setBarrierDismissible(false);
    overlay->push(route);
    QPointer<QLineEdit> title(form->titleField());
    // Focus is set from the event loop, after this call has returned with the route pushed. With
    // the form as context, the timer does not fire once the form is deleted.
    QTimer::singleShot(0, form, [title] {
        if (title)
            title->setFocus(Qt::OtherFocusReason);
    });
    return form;
}

TimelineEventForm::TimelineEventForm(Request request, std::function<void()> saved, std::function<void()> close)
    : RvDialogCard(450, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8)),
      _request(std::move(request)), _saved(std::move(saved)), _close(std::move(close))
{
    // Points into the member, not the parameter, which has been moved from by now. Null means a
    // new event, whose fields start empty.
    const TimeLineEventBox* event = _request.event ? &*_request.event : nullptr;
    // An edit keeps the side of its event, a new event takes the one the request suggests. Only a
    // stored 1 counts as right; other numbers show as left.
    _isRight = event ? event->isRight == 1 : _request.isRight;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    auto* heading = new QLabel(_request.title);
    QFont font = heading->font();
    font.setPointSizeF(16);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(ThemeUtils::isDarkMode() ? u"color: white;"_s : u"color: black;"_s);
    column->addWidget(heading);

    _title = line(u"标题 (必填)"_s, event ? event->events : QString());
    _content = new QPlainTextEdit(event ? event->remark.value_or(QString()) : QString());
    _content->setPlaceholderText(u"内容 (非必填)"_s);
    _content->setStyleSheet(fieldSheet(u"QPlainTextEdit"_s));
    // Four text lines plus 20: with a line spacing of 18 that is 92. The border and padding of the
    // style sheet use 14 of the 20 (1 + 6 at the top and again at the bottom).
    _content->setFixedHeight(QFontMetrics(_content->font()).lineSpacing() * 4 + 20);
    _time = line(u"时间 (非必填)"_s, event ? event->showTime.value_or(QString()) : QString());
    _place = line(u"地点 (非必填)"_s, event ? event->address.value_or(QString()) : QString());
    for (QLineEdit* field : {_title, _time, _place})
        connect(field, &QLineEdit::returnPressed, this, &TimelineEventForm::save);
    column->addWidget(_title);
    column->addWidget(_content);
    column->addWidget(_time);
    column->addWidget(_place);

    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(u"在右侧显示"_s));
    sideRow->addStretch(1);
    QPointer<TimelineEventForm> self(this);
    // save() reads _isRight and not the switch, so each flip is copied into the member.
    sideRow->addWidget(new VnSwitchButton(_isRight, [self](bool on) {
        if (self)
            self->_isRight = on;
    }));
    column->addLayout(sideRow);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(u"color: rgba(0,0,0,30);"_s);
    column->addWidget(divider);
    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(u"取消"_s);
    auto* confirmButton = new QPushButton(u"确认"_s);
    // The equal stretch gives each button half of the row. Without auto default neither can act as
    // a dialog's default button, so Enter in a field reaches save() through returnPressed only.
    for (QPushButton* button : {cancelButton, confirmButton}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        buttons->addWidget(button, 1);
    }
    connect(cancelButton, &QPushButton::clicked, this, &TimelineEventForm::cancel);
    connect(confirmButton, &QPushButton::clicked, this, &TimelineEventForm::save);
    column->addLayout(buttons);
}

// Uses no widgets, so it works without an open form. The title is trimmed before the check: one
// made of spaces alone is refused, and nothing has been written by then.
Status TimelineEventForm::store(const Request& request, const QString& title, const QString& content,
                                const QString& time, const QString& place, bool isRight)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return Status::failure(kEmptyTitle);
    if (!request.event) {
        if (Status added = TimeLineEventDao::add(time.trimmed(), place.trimmed(), name, content.trimmed(),
                                                 isRight ? 1 : 0, request.timelineId, request.bookId,
                                                 request.sortIndex);
            !added.ok())
            return added;
        // Remembered only after the event is stored, for addEvent to start the next one on the
        // other side. A failure here must not fail the save: the form would stay open, and
        // confirming again would add the event twice.
        platform::ignoreResult(RvSpUtil::setBool(TimelineEventController::kLastSideKey, isRight),
                               "the next event only starts on the same side again");
        return Status::success();
    }
    // Starts from a copy of the whole event, so what the form does not show, such as its id and
    // sortIndex, is written back unchanged.
    TimeLineEventBox event = *request.event;
    event.events = name;
    // A cleared field is stored as an empty string, not as a missing value; the form and the list
    // read both alike through value_or.
    event.remark = content.trimmed();
    event.showTime = time.trimmed();
    event.address = place.trimmed();
    event.isRight = isRight ? 1 : 0;
    event.updateTime = ToolsClock::currentTimeMillis();
    return TimeLineEventDao::update(event);
}

void TimelineEventForm::save()
{
    const Status stored =
        store(_request, _title->text(), _content->toPlainText(), _time->text(), _place->text(), _isRight);
    if (!stored.ok()) {
        // The form stays open: nothing typed is lost.
        RvToast::showNormal(stored.error());
        return;
    }
    // Copied because closing may delete the form and _saved with it. After _close() no member may
    // be touched.
    auto saved = _saved;
    if (_close)
        _close();
    if (saved)
        saved();
}

// Nothing is stored and the saved callback does not run, so the caller's list is not reloaded.
void TimelineEventForm::cancel()
{
    if (_close)
        _close();
}
