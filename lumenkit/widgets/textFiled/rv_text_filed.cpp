/*
 * Wraps a QLineEdit or a QPlainTextEdit and keeps it in step with a controller. An edit runs from
 * the editor's signals through userEdited() and the formatters into the controller, then to the
 * callbacks; a value set by code runs from the controller through controllerChanged() to
 * showValue(). `_applying` marks the field's own writes so that one direction does not set off the
 * other. `_shown` is the last value both sides agreed on, and each edit is compared with it.
 */
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"
#include "lumenkit/resources/l10n/rv_intl.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <cmath>

namespace rv_text_filed {
// fromRgba() keeps the alpha byte, which QColor's constructor from a QRgb would drop.
QColor themeColor(const std::optional<QRgb>& value, QRgb fallback)
{
    return QColor::fromRgba(value.value_or(fallback));
}
} // namespace rv_text_filed

RvTextFiled::RvTextFiled(const RvTextFiledOptions& options, QWidget* parent) : QWidget(parent), _options(options)
{
    // A controller made here is a child of the field and is deleted with it.
    _controller = options.controller ? options.controller : new RvTextEditingController(QString(), this);
    // Null means not given, whereas an empty but non-null string does replace the text.
    if (!options.initialText.isNull()) {
        // Put in once, without moving the caret.
        RvTextEditingValue value = _controller->value();
        value.text = options.initialText;
        // A caret at 8 moves to 5 in a text of five characters, and -1 stays -1, which showValue()
        // later takes as the end.
        value.selection = {std::min(value.selection.baseOffset, int(value.text.size())),
                           std::min(value.selection.extentOffset, int(value.text.size()))};
        _controller->setValue(value);
    }
    if (!options.text.isNull())
        TextFiledUtil::setValue(_controller, options.text);

    // The length limit goes to the end of the list, behind the single-line filter and the caller's
    // own formatters. Only userEdited() applies the list; text set by code does not pass through
    // it.
    if (!options.multiline)
        _formatters.append(FilteringTextInputFormatter::singleLine());
    _formatters.append(options.inputFormatters);
    if (options.maxLength)
        _formatters.append(std::make_shared<LengthLimitingTextInputFormatter>(*options.maxLength));

    _delay = new QTimer(this);
    _delay->setSingleShot(true);
    _delay->setInterval(options.delayMilliseconds.value_or(500));
    // Reads the text when the timer fires, not when it was started, so the callback gets the
    // latest one.
    connect(_delay, &QTimer::timeout, this, [this] {
        if (_options.onDelayChanged)
            _options.onDelayChanged(_controller ? _controller->text() : QString());
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);
    if (options.prefix)
        row->addWidget(options.prefix);
    // The border is drawn round this box, which leaves prefix and suffix outside it.
    _box = new QWidget;
    auto* boxLayout = new QHBoxLayout(_box);
    boxLayout->setContentsMargins(options.contentPadding.value_or(options.showBorder ? QMargins(24, 15, 24, 15) : QMargins()));
    row->addWidget(_box, 1);
    if (options.suffix)
        row->addWidget(options.suffix);
    if (options.height)
        setFixedHeight(*options.height);

    if (options.multiline)
        buildPlainTextEdit();
    else
        buildLineEdit();
    boxLayout->addWidget(editor());
    QWidget* field = editor();
    QFont font = field->font();
    font.setPixelSize(int(std::lround(options.fontSize.value_or(16))));
    field->setFont(font);
    field->setEnabled(options.enabled);
    field->installEventFilter(this);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Each request builds a new menu, so the menu has to delete itself when it closes.
        VnDesktopTextSelectionToolbar* menu = createContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popupAt(editor()->mapToGlobal(pos), editor());
    });
    applyPalette();
    // The editor's signals are already connected, so this first fill relies on `_applying` to
    // avoid being taken for an edit.
    showValue(_controller->value());
    connect(_controller, &RvTextEditingController::valueChanged, this, &RvTextFiled::controllerChanged);
    // An empty text fires no textChanged, so the first height has to be set here, once the font is
    // known.
    if (_plain)
        updatePlainHeight();
}

RvTextFiled::~RvTextFiled() = default;

QWidget* RvTextFiled::editor() const
{
    return _line ? static_cast<QWidget*>(_line) : static_cast<QWidget*>(_plain);
}

VnDesktopTextSelectionToolbar* RvTextFiled::createContextMenu()
{
    if (_line)
        return VnDesktopTextSelectionToolbar::editableText(_line, this);
    return VnDesktopTextSelectionToolbar::editableText(_plain, this);
}

QString RvTextFiled::hintText() const
{
    // Only a null hint falls back to the localized default; an empty one leaves the field without
    // a hint.
    return _options.hintText.isNull() ? RvIntl::currentResource().pleaseEnter() : _options.hintText;
}

void RvTextFiled::buildLineEdit()
{
    _line = new QLineEdit;
    _line->setFrame(false);
    _line->setPlaceholderText(hintText());
    _line->setReadOnly(_options.readOnly);
    _line->setAlignment(_options.textAlign.value_or(Qt::AlignLeft) | Qt::AlignVCenter);
    if (_options.obscureText) {
        _line->setEchoMode(QLineEdit::Password);
        // A style sheet makes the field draw its own background: keep it as transparent as the
        // palette's, or an obscured field stands out white on any page.
        _line->setStyleSheet(
            QStringLiteral("QLineEdit { lineedit-password-character: 8226; background: transparent; }"));
    }
    // textEdited is not sent for setText(), so it needs no `_applying` check, unlike the two
    // signals below. One key may fire several of them; after the first, userEdited() finds nothing
    // new and returns.
    connect(_line, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(_line, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!_applying)
            userEdited();
    });
    connect(_line, &QLineEdit::selectionChanged, this, [this] {
        if (!_applying)
            userEdited();
    });
    // Submits the controller's text, which has already been through the formatters.
    connect(_line, &QLineEdit::returnPressed, this, [this] {
        if (_options.onSubmitted)
            _options.onSubmitted(_controller->text());
    });
}

void RvTextFiled::buildPlainTextEdit()
{
    _plain = new QPlainTextEdit;
    _plain->setFrameShape(QFrame::NoFrame);
    _plain->setPlaceholderText(hintText());
    _plain->setReadOnly(_options.readOnly);
    _plain->document()->setDocumentMargin(0);
    _plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a line limit the field grows to its text, so there is nothing to scroll.
    if (!_options.maxLines)
        _plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is updated outside the check because text set by code changes the line count too.
    connect(_plain, &QPlainTextEdit::textChanged, this, [this] {
        if (!_applying)
            userEdited();
        updatePlainHeight();
    });
    connect(_plain, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!_applying)
            userEdited();
    });
}

void RvTextFiled::applyPalette()
{
    using namespace rv_text_filed;
    const auto common = RvThemeManager::getCommonConfig();
    const QColor text = _options.textColor.value_or(themeColor(common.contentTextColor, 0xFF595959));
    const QColor cursor = _options.cursorColor.value_or(themeColor(common.accentColor, 0xFF0A84FF));
    const bool hintShown = _options.enabled || _options.showHintWhenDisabled;
    // A disabled field hides its hint by painting it transparent; the placeholder text itself
    // stays set.
    _hintColor = hintShown ? _options.hintColor.value_or(themeColor(common.hintTextColor, 0xFFBFBFBF))
                           : QColor(Qt::transparent);
    QWidget* field = editor();
    QPalette palette = field->palette();
    // Each group has its own colours, so setting just the active one would change the look on
    // losing focus or being disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, _hintColor);
        QColor selection = cursor;
        selection.setAlphaF(0.45);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, text);
        palette.setColor(group, QPalette::Base, Qt::transparent);
    }
    field->setPalette(palette);
    field->setAutoFillBackground(false);
    if (_plain)
        _plain->viewport()->setAutoFillBackground(false);
}

RvTextEditingValue RvTextFiled::editorValue() const
{
    RvTextEditingValue value;
    if (_line) {
        value.text = _line->text();
        const int cursor = _line->cursorPosition();
        if (_line->hasSelectedText()) {
            const int start = _line->selectionStart();
            const int end = start + int(_line->selectedText().size());
            // The base is the end away from the cursor: characters 1 to 4 selected leftwards leave
            // the cursor at 1 and give base 4, extent 1.
            value.selection = {cursor == start ? end : start, cursor};
        } else {
            value.selection = RvTextSelection::collapsed(cursor);
        }
    } else {
        value.text = _plain->toPlainText();
        const QTextCursor cursor = _plain->textCursor();
        value.selection = {cursor.anchor(), cursor.position()};
    }
    return value;
}

// Shows a value without reporting it as an edit. Negative offsets mean the end of the text and
// larger ones are cut to its length, so the editor never gets a position outside its text.
void RvTextFiled::showValue(const RvTextEditingValue& value)
{
    _applying = true;
    const int length = int(value.text.size());
    const int base = value.selection.baseOffset < 0 ? length : std::min(value.selection.baseOffset, length);
    const int extent = value.selection.extentOffset < 0 ? length : std::min(value.selection.extentOffset, length);
    if (_line) {
        // setText() clears the undo history and moves the caret, so it is skipped when only the
        // selection differs. The same holds for setPlainText() below.
        if (_line->text() != value.text)
            _line->setText(value.text);
        // A negative length selects backwards: base 4 and extent 1 give a length of -3 and leave
        // the cursor at 1.
        if (base == extent)
            _line->setCursorPosition(extent);
        else
            _line->setSelection(base, extent - base);
    } else {
        if (_plain->toPlainText() != value.text)
            _plain->setPlainText(value.text);
        QTextCursor cursor = _plain->textCursor();
        // The first call moves anchor and position together, the second only the position, which
        // keeps the direction of the selection.
        cursor.setPosition(base);
        cursor.setPosition(extent, QTextCursor::KeepAnchor);
        _plain->setTextCursor(cursor);
    }
    _shown = value;
    _applying = false;
}

void RvTextFiled::userEdited()
{
    // Copied, because showValue() below overwrites `_shown`.
    const RvTextEditingValue before = _shown;
    const RvTextEditingValue edited = editorValue();
    if (edited == before)
        return;
    RvTextEditingValue kept = edited;
    // Moving the caret or selecting goes to the controller unformatted.
    if (edited.text != before.text)
        kept = rvApplyFormatters(_formatters, before, edited);
    // If the formatters turn "hellox" back into "hello", the editor is rewritten here, and since
    // the text then equals the earlier one no callback runs.
    if (kept != edited)
        showValue(kept);
    _shown = kept;
    // The controller answers with valueChanged at once; the flag keeps controllerChanged() from
    // showing the same value again.
    _applying = true;
    _controller->setValue(kept);
    _applying = false;
    // Called last, when editor, `_shown` and controller agree, so a callback can read the new
    // value or set another.
    if (kept.text != before.text) {
        if (_options.onChanged)
            _options.onChanged(kept.text);
        if (_options.onDelayChanged)
            startTimer();
    }
}

void RvTextFiled::controllerChanged()
{
    // Values from code end here: they reach the editor without onChanged and without starting the
    // delay.
    if (!_applying)
        showValue(_controller->value());
}

void RvTextFiled::setText(const QString& text)
{
    _options.text = text;
    // Passing the present text again leaves caret and selection where they are.
    if (_controller->text() != text)
        TextFiledUtil::setValue(_controller, text);
}

void RvTextFiled::startTimer()
{
    // Starting a running timer restarts it: with 500 ms, edits at 0, 300 and 600 give one report
    // at 1100.
    _delay->start();
}

void RvTextFiled::cancelDelay()
{
    // The pending report is dropped, not sent early.
    _delay->stop();
}

bool RvTextFiled::isDelayPending() const
{
    return _delay->isActive();
}

QColor RvTextFiled::borderColor() const
{
    // Focus wins over the caller's border colour.
    if (_hasFocus) {
        const auto primary = RvThemeManager::getCommonConfig().primaryColor;
        return QColor::fromRgba(primary.value_or(0xFF3A559B));
    }
    return _options.borderColor.value_or(QColor(0xFFEBEBEB));
}

void RvTextFiled::focusChanged(bool focused)
{
    // Set before the callback, so that borderColor() already answers for the new state.
    _hasFocus = focused;
    if (_options.onFocusChange)
        _options.onFocusChange(focused);
    if (_options.showBorder)
        update();
}

void RvTextFiled::updatePlainHeight()
{
    if (!_plain)
        return;
    const QFontMetrics metrics(_plain->font());
    int lines = _options.maxLines.value_or(0);
    if (!_options.maxLines) {
        // Grows with its text: count the laid-out lines.
        lines = 0;
        // Wrapped lines count singly and a block without laid-out lines counts as one: a paragraph
        // wrapped over three lines and an empty one make 4, which at a line spacing of 20 and no
        // frame gives 4 * 20 + 6 = 86.
        for (QTextBlock block = _plain->document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        lines = std::max(lines, 1);
    }
    _plain->setFixedHeight(lines * metrics.lineSpacing() + 2 * _plain->frameWidth() + 6);
}

// Only observes: the event goes on to the editor unless the base class says otherwise.
bool RvTextFiled::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusChanged(true);
            break;
        case QEvent::FocusOut:
            focusChanged(false);
            break;
        case QEvent::Show:
            // Runs at each showing, so a field hidden and shown again asks for the focus once
            // more.
            if (_options.autofocus && !_hasFocus)
                editor()->setFocus(Qt::OtherFocusReason);
            break;
        case QEvent::Resize:
            // A new width changes the wrapping, but the filter runs before the editor handles the
            // resize, so counting waits for the event loop. Having `this` as context drops the
            // call if the field is gone by then.
            if (_plain && !_options.maxLines)
                QTimer::singleShot(0, this, [this] { updatePlainHeight(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RvTextFiled::paintEvent(QPaintEvent*)
{
    if (!_options.showBorder)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel centres the 1 px pen on whole pixels and inside the box: 100 by 40 is
    // outlined as 99 by 39.
    painter.drawRoundedRect(QRectF(_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}
