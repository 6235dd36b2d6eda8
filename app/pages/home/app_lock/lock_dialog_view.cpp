/*
 * Shows the state of LockDialogSteps around a pad and carries the pad's codes back to it. A
 * finished code runs from the pad's onComplete through complete() into handle(), which applies the
 * outcome to the pad, refreshes the texts and then reports a success; a tap on the link takes the
 * same way through relink(). Each subclass creates its pad, sets the callbacks and calls build()
 * from its own constructor. The base class decides when input waits, the subclass how its pad is
 * blocked.
 */
#include "app/pages/home/app_lock/lock_dialog_view.h"

#include "app/pages/home/app_lock/gesture_password_widget.h"
#include "app/pages/home/app_lock/number_password_widget.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/widgets/button/rv_underline_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace lock_dialog_view_detail {

QLabel* textLine(int pixelSize, Qt::Alignment alignment)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

void paintText(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QColor greyText() { return QColor::fromRgba(ThemeUtils::isDarkMode() ? 0xFFCCCCCC : 0xFF999999); }

} // namespace lock_dialog_view_detail

using namespace lock_dialog_view_detail;

LockDialogView* LockDialogView::create(LockKind kind, LockAction action, std::function<void()> onSuccess,
                                       QWidget* parent)
{
    if (kind == LockKind::gesture)
        return new GestureDialogView(action, std::move(onSuccess), parent);
    return new NumberDialogView(action, std::move(onSuccess), parent);
}

LockDialogView::LockDialogView(LockKind kind, LockAction action, std::function<void()> onSuccess, QWidget* parent)
    : QWidget(parent), _steps(kind, action), _onSuccess(std::move(onSuccess))
{
    _waitTicker.setInterval(1000);
    connect(&_waitTicker, &QTimer::timeout, this, &LockDialogView::refreshWait);
}

// Has to run in the subclass constructor, once the pad exists: the closing refreshWait() calls the
// virtual setInputAllowed(), which is not yet the subclass's while the base constructor runs, and
// refresh() needs the labels made here. The pad comes without a parent and gets this widget as its
// parent through the layout.
void LockDialogView::build(QWidget* pad, int messageGap, int gap)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A box taller than the column (the lock overlay's) shows it in the middle.
    column->addStretch(1);
    _title = textLine(18, Qt::AlignCenter);
    _title->setText(_steps.title());
    paintText(_title, QColor::fromRgba(ThemeUtils::isDarkMode() ? 0xFFFFFFFF : 0xFF262626));
    column->addWidget(_title);
    column->addSpacing(messageGap);
    _message = textLine(14, Qt::AlignCenter);
    _message->setWordWrap(true);
    column->addWidget(_message);
    column->addSpacing(gap);
    column->addWidget(pad, 0, Qt::AlignHCenter);
    column->addSpacing(gap);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    _hint = textLine(14, Qt::AlignVCenter);
    paintText(_hint, greyText());
    row->addWidget(_hint);
    QPointer<LockDialogView> self(this);
    _link = new RvUnderlineButton(QString(), [self] {
        if (self)
            self->handle(self->_steps.relink());
    }, ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor::fromRgba(ThemeUtils::getLightColor()), 14);
    row->addWidget(_link);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    refreshWait();
}

void LockDialogView::handle(const LockDialogSteps::Outcome& outcome)
{
    applyInput(outcome.input);
    refreshWait();
    // Success is reported last, when the pad, the message and the ticker already reflect the
    // outcome.
    if (outcome.succeeded && _onSuccess)
        _onSuccess();
}

// Empties the label alone; the message in the steps stays, and the refresh after the finished drag
// writes the current one.
void LockDialogView::clearMessage()
{
    _message->clear();
}

void LockDialogView::refreshWait()
{
    const bool waiting = _steps.refreshWait();
    setInputAllowed(!waiting);
    // The ticker calls this method once a second, so the time left is rewritten and the pad opens
    // again by itself when the wait ends. A running ticker is left alone, as a restart would put
    // off its next tick.
    if (waiting && !_waitTicker.isActive())
        _waitTicker.start();
    else if (!waiting)
        _waitTicker.stop();
    refresh();
}

void LockDialogView::refresh()
{
    _message->setText(_steps.message());
    paintText(_message, _steps.messageIsError() ? QColor(Qt::red) : greyText());
    _hint->setText(_steps.hint());
    _hint->setVisible(!_steps.hint().isEmpty());
    _link->label()->setText(_steps.link());
    _link->setVisible(!_steps.link().isEmpty());
}

// ---- Gesture ---------------------------------------------------------------------------------------

GestureDialogView::GestureDialogView(LockAction action, std::function<void()> onSuccess, QWidget* parent)
    : LockDialogView(LockKind::gesture, action, std::move(onSuccess), parent), _pad(new GesturePasswordWidget(320))
{
    // The callbacks are stored in the pad; the guarded pointer makes them do nothing once the view
    // is destroyed.
    QPointer<GestureDialogView> self(this);
    _pad->onStart = [self] {
        if (self)
            self->clearMessage();
    };
    _pad->onComplete = [self](const QList<int>&, const QString& code) {
        if (self)
            self->handle(self->_steps.complete(code));
    };
    build(_pad, 14, 0);
}

void GestureDialogView::applyInput(LockDialogSteps::Input input)
{
    switch (input) {
    case LockDialogSteps::Input::keep:
        break;
    case LockDialogSteps::Input::showError:
        _pad->showError();
        break;
    case LockDialogSteps::Input::clearLater:
        _pad->startResetTimer();
        break;
    // A gesture gets here through relink(), since refused codes and the first code use the timed
    // variants above; reset() also cancels a clear still pending.
    case LockDialogSteps::Input::clear:
        _pad->reset();
        break;
    }
}

// Qt sends no mouse events to a disabled widget, but the pad's timer goes on, so a red pattern
// still clears while input waits.
void GestureDialogView::setInputAllowed(bool allowed) { _pad->setEnabled(allowed); }

// ---- PIN -------------------------------------------------------------------------------------------

NumberDialogView::NumberDialogView(LockAction action, std::function<void()> onSuccess, QWidget* parent)
    : LockDialogView(LockKind::number, action, std::move(onSuccess), parent),
      _pad(new NumberPasswordWidget(LockDialogSteps::kNumberLength))
{
    QPointer<NumberDialogView> self(this);
    _pad->onComplete = [self](const QString& code) {
        if (self)
            self->handle(self->_steps.complete(code));
    };
    build(_pad, 20, 20);
}

void NumberDialogView::applyInput(LockDialogSteps::Input input)
{
    // The steps answer a PIN with keep or clear, so the two gesture variants need no handling of
    // their own.
    if (input != LockDialogSteps::Input::keep)
        _pad->clearAndFocus();
}

void NumberDialogView::setInputAllowed(bool allowed) { _pad->setInputAllowed(allowed); }
