/*
 * Collects two texts in a card shown on a modal route. show() creates the route and the dialog and
 * gives the dialog a callback that closes the route. confirm() reads both controllers and passes
 * the result to the caller, leaving the dialog open, while close() goes through the callback. The
 * buttons, Enter and Esc all end in one of these two methods.
 */
#include "app/widgets/vn_two_edit_dialog.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QWidget* withSideMargins(QWidget* inner, int margin)
{
    // Created without a parent: the caller has to put it in a layout, which then takes it over.
    // The inner widget becomes its child.
    auto* outer = new QWidget;
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->addWidget(inner);
    return outer;
}

int caretOf(const RvTextEditingController* controller)
{
    // The base is where the selection was started, not its lower end: text selected from offset 5
    // back to 2 gives 5.
    return controller->selection().baseOffset;
}

} // namespace

VnTwoEditDialog* VnTwoEditDialog::show(const QString& hint1, const QString& hint2, bool multiline1, OnConfirm onConfirm,
                                       const QString& title, const VnTwoEditOptions& options)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return nullptr;
    auto* route = new RvModalRoute(nullptr);
    // The dialog's callback may be called after the route is gone; the guard is null by then and
    // the call does nothing.
    QPointer<RvModalRoute> guard(route);
    auto* view = new VnTwoEditDialog(hint1, hint2, multiline1, std::move(onConfirm), title, options, [guard] {
        if (guard)
            guard->close();
    });
    route->setContent(view);
    route->setBarrierDismissible(false);
    // Set before the push, so that a close right after it already finds the callback in place.
    if (options.onDismiss)
        route->setOnComplete(options.onDismiss);
    // No higher than the window: the fields scroll instead.
    view->setMaximumHeight(overlay->host()->height());
    // The fields and the caller's view at their own height, up to the window's (a scroll area on
    // its own stops at its default cap and hides what lies below it).
    view->_scroll->setMinimumHeight(
        std::min(view->_scroll->widget()->sizeHint().height(), overlay->host()->height() - kButtonHeight));
    overlay->push(route);
    route->closeWith(options.owner);
    // closeWith() may have closed the route at once, so this check has to follow it; the caller
    // then gets no pointer to a dialog that is going away.
    if (route->isClosed())
        return nullptr;
    // Once the dialog is on screen, the first field takes the keyboard, once.
    QPointer<VnTwoEditDialog> shown(view);
    // A zero timer runs when control is back in the event loop, after show() has returned. With
    // the view as its context, it does not fire once the view is destroyed.
    QTimer::singleShot(0, view, [shown] {
        if (shown && !shown->_firstFocused) {
            shown->_firstFocused = true;
            shown->_first->editor()->setFocus(Qt::OtherFocusReason);
        }
    });
    return view;
}

// The card's colour and radius are read from the theme in the initialiser list because the base
// class needs them before the body runs. Both controllers are children of the dialog and live as
// long as it does.
VnTwoEditDialog::VnTwoEditDialog(const QString& hint1, const QString& hint2, bool multiline1, OnConfirm onConfirm,
                                 const QString& title, const VnTwoEditOptions& options, std::function<void()> onClose)
    : RvDialogCard(int(std::lround(options.customWidth)),
                   RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8)),
      _onConfirm(std::move(onConfirm)), _onClose(std::move(onClose)), _controller1(new RvTextEditingController(QString(), this)),
      _controller2(new RvTextEditingController(QString(), this))
{
    const auto theme = RvThemeManager::getDialogConfig();
    // Only a null text is skipped; an empty text that is not null still goes through setValue().
    if (!options.def1.isNull())
        TextFiledUtil::setValue(_controller1, options.def1);
    if (!options.def2.isNull())
        TextFiledUtil::setValue(_controller2, options.def2);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 22, 0, 0);
    column->setSpacing(0);
    QLabel* heading = RvDialogParts::label(title, 16, RvDialogParts::colorOr(theme.titleColor, QColor(0xFF333333)),
                                           QFont::DemiBold);
    heading->setWordWrap(true);
    column->addWidget(withSideMargins(heading, 16));
    column->addSpacing(22);
    _first = makeField(hint1, multiline1, _controller1);
    column->addWidget(withSideMargins(RvDialogParts::inputFrame(_first), 16));
    column->addSpacing(20);
    _second = makeField(hint2, options.multiline2, _controller2);
    column->addWidget(withSideMargins(RvDialogParts::inputFrame(_second), 16));
    // The layout makes the caller's view a child of the body, so it is destroyed with the dialog
    // and cannot serve a second one. Unlike the fields, it gets no side margins.
    if (options.customBottomView)
        column->addWidget(options.customBottomView);
    column->addSpacing(22);

    _cancel = RvDialogParts::button(RvIntl::currentResource().cancel(),
                                    RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF999999)), kButtonHeight,
                                    [this] { close(); });
    // The first colour that is set wins: the dialog theme's right button colour, then the common
    // accent colour, then the fixed blue.
    const QColor accent = RvDialogParts::colorOr(
        theme.rightBtnTextColor, QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF)));
    _confirm = RvDialogParts::button(RvIntl::currentResource().confirm(), accent, kButtonHeight, [this] { confirm(); });
    QWidget* buttons = RvDialogParts::buttonRow({_cancel, _confirm}, kButtonHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _scroll = RvDialogParts::scrollArea(body);
    // The stretch gives all spare height to the fields; the button row stays outside the scroll
    // area, so it remains in view however long the fields get.
    layout->addWidget(_scroll, 1);
    layout->addWidget(buttons);
}

RvTextFiled* VnTwoEditDialog::makeField(const QString& hint, bool multiline, RvTextEditingController* controller)
{
    RvTextFiledOptions field;
    field.multiline = multiline;
    field.maxLines = multiline ? 4 : 1;
    field.hintText = hint;
    field.controller = controller;
    // 10 and 12 of room inside the field's frame.
    field.contentPadding = QMargins(10, 12, 10, 12);
    // A field that takes the focus without a caret gets one at the end, as a click would place it.
    field.onFocusChange = [controller](bool focused) {
        // A negative offset means no caret yet, so a caret the user has already placed is kept
        // when the focus returns. With the text "abc" and no caret, the new one goes to offset 3.
        if (focused && controller->selection().baseOffset < 0)
            controller->setSelection(RvTextSelection::collapsed(int(controller->text().size())));
    };
    // Enter in a single-line field confirms; a multi-line field keeps its own new line.
    if (!multiline)
        field.onSubmitted = [this](const QString&) { confirm(); };
    return new RvTextFiled(field);
}

void VnTwoEditDialog::confirm()
{
    // Nothing is checked here: empty texts are handed over too, and a caret offset may be -1. As
    // the dialog stays open, the callback can run several times and has to cope with that.
    if (_onConfirm)
        _onConfirm(_controller1->text(), _controller2->text(), caretOf(_controller1), caretOf(_controller2));
}

void VnTwoEditDialog::close()
{
    // Does not touch the widget itself; what closing means is up to the callback, which in show()
    // closes the route.
    if (_onClose)
        _onClose();
}

void VnTwoEditDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is used up here and not passed on to the base card; every other key goes there.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    RvDialogCard::keyPressEvent(event);
}
