/*
 * Asks for a text in a dialog and hands it to callbacks. A scrolled body holds the title, the
 * field and the caller's extra widgets, the button row stays fixed below it, and fitHeight derives
 * the card's height from both. The buttons and the key handling read the text from the controller,
 * which must not be null. The event filter refits the height when the body changes and, if asked
 * for, handles Enter in a multi-line field.
 */
#include "lumenkit/widgets/dialog/rv_input_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

RvInputDialog::RvInputDialog(const RvInputDialogLayout& layout, RvTextEditingController* controller,
                             std::function<void()> onCancel, TextCallback onMiddle, TextCallback onConfirm)
    : RvDialogCard(layout.width, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8)),
      _controller(controller), _onConfirm(std::move(onConfirm)), _layout(layout)
{
    const auto theme = RvThemeManager::getDialogConfig();
    // Single-line, or multi-line without a line count: the card's height is capped.
    _capped = !layout.multiline || !layout.maxLines;

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 24, 20, 20);
    bodyColumn->setSpacing(16);
    auto* title = RvDialogParts::label(layout.title, 16, RvDialogParts::colorOr(theme.titleColor, QColor(0xFF262626)),
                                       QFont::DemiBold);
    title->setWordWrap(true);
    bodyColumn->addWidget(title);

    RvTextFiledOptions field;
    field.multiline = layout.multiline;
    // A single-line field is held to one line, even if the layout gives another count.
    field.maxLines = layout.multiline ? layout.maxLines : std::optional<int>(1);
    field.autofocus = true;
    field.hintText = layout.hint;
    field.obscureText = layout.password;
    field.maxLength = layout.maxCharCount;
    field.inputFormatters = layout.inputFormatters;
    field.controller = controller;
    field.contentPadding = QMargins(10, 12, 10, 12);
    // Calls the member, because the constructor's parameter has already been moved into it.
    field.onSubmitted = [this](const QString& text) { _onConfirm(text); };
    _field = new RvTextFiled(field);
    bodyColumn->addWidget(RvDialogParts::inputFrame(_field));
    for (QWidget* below : layout.customWidgetsBelowInput)
        bodyColumn->addWidget(below);

    _scroll = RvDialogParts::scrollArea(body);

    _cancel = RvDialogParts::button(RvIntl::currentResource().cancel(),
                                    RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF8C8C8C)), 48,
                                    std::move(onCancel));
    QList<RvInkWell*> buttons{_cancel};
    // A null text leaves the middle button out; an empty one still makes a button.
    if (!layout.middleBtnText.isNull()) {
        _middle = RvDialogParts::button(layout.middleBtnText,
                                        RvDialogParts::colorOr(theme.middleBtnTextColor, QColor(0xFF8C8C8C)), 48,
                                        [this, onMiddle = std::move(onMiddle)] { onMiddle(_controller->text()); });
        buttons.append(_middle);
    }
    _confirm = RvDialogParts::button(layout.rightBtnText,
                                     RvDialogParts::colorOr(theme.rightBtnTextColor, palette().color(QPalette::WindowText)),
                                     48, [this] { _onConfirm(_controller->text()); });
    buttons.append(_confirm);
    _buttons = RvDialogParts::buttonRow(buttons, 48);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The body takes the height that is left, so the buttons keep theirs when the card is capped.
    column->addWidget(_scroll, 1);
    column->addWidget(_buttons);

    if (layout.multiline && layout.altEnterNewLine && _field->plainTextEdit())
        _field->plainTextEdit()->installEventFilter(this);
    // eventFilter uses _scroll and _field, so the filters are installed once both exist.
    body->installEventFilter(this);
    fitHeight();
}

void RvInputDialog::fitHeight()
{
    QWidget* body = _scroll->widget();
    // heightForWidth gives no positive value when nothing in the body depends on the width; the
    // size hint is used then.
    const int needed = body->heightForWidth(width()) > 0 ? body->heightForWidth(width()) : body->sizeHint().height();
    const int buttons = _buttons->sizeHint().height();
    int height = needed + buttons;
    // With a body of 260, buttons of 49 and a maximum of 300, the sum of 309 is cut to 300 and the
    // body scrolls in the remaining 251.
    if (_capped)
        height = std::min(height, _layout.maxHeight);
    setFixedHeight(height);
}

void RvInputDialog::insertNewLine()
{
    const RvTextEditingValue value = _controller->value();
    const int start = value.selection.start();
    const int end = value.selection.end();
    // A negative offset means there is no valid caret, so nothing is inserted.
    if (start < 0 || end < 0)
        return;
    QString text = value.text;
    // A selection is replaced: in "abcd" with 1 to 3 selected, the result is "a", a line break and
    // "d", with the caret at 2.
    text.replace(start, end - start, QStringLiteral("\n"));
    _controller->setValue({text, RvTextSelection::collapsed(start + 1), {}});
}

bool RvInputDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _scroll->widget() && event->type() == QEvent::LayoutRequest) {
        // The refit waits for the event loop, so the height does not change in the middle of the
        // layout event. With this as the context, it is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { fitHeight(); });
    } else if (_field->plainTextEdit() && watched == _field->plainTextEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the number pad carries the keypad modifier; without masking it would match
            // neither case below.
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers == Qt::NoModifier) {
                _onConfirm(_controller->text());
                // Swallows the key, so that the editor does not add a line break as well.
                return true;
            }
            if (modifiers == Qt::AltModifier) {
                insertNewLine();
                return true;
            }
        }
    }
    // Other combinations, such as Shift+Enter, are not handled here and go on to the editor.
    return RvDialogCard::eventFilter(watched, event);
}
