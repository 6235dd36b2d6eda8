#include "app/widgets/writer_text_edit.h"

#include "app/utils/rich_editor.h"
#include "app/widgets/pattern_highlighter.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_desktop_text_selection_toolbar.h"
#include "app/widgets/writer_document_layout.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace writer_text_edit {

constexpr int kFullPassDelayMs = 400;
// Replacements whose undo and redo are recognised (older ones count when undone, like typing).
constexpr qsizetype kUncountedKept = 16;
constexpr int kCaretWidth = 2;

// The changed stretch between two texts: common prefix and suffix removed.
struct TextDiff {
    int pos = 0;
    int oldLength = 0;
    int newLength = 0;
};

TextDiff diffTexts(QStringView a, QStringView b)
{
    const int minLen = int(std::min(a.size(), b.size()));
    int prefix = 0;
    while (prefix < minLen && a[prefix] == b[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < minLen - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    return {prefix, int(a.size()) - prefix - suffix, int(b.size()) - prefix - suffix};
}

bool isDeletionKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    for (auto key : {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                     QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (e->matches(key))
            return true;
    return false;
}

bool isTypedText(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

// Whether the document keeps `text` exactly as given: line ends other than "\n", the frame
// marks and the characters toPlainText() rewrites are changed on the way in or out.
bool keptAsGiven(QStringView text)
{
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\r':
        case 0xfdd0:
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case QChar::Nbsp:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace writer_text_edit

using namespace writer_text_edit;

WriterTextEdit::WriterTextEdit(VnWriterFormatter& formatter, QWidget* parent)
    : QPlainTextEdit(parent), _formatter(formatter)
{
    // Connected before any highlighter, so regions are current when blocks are restyled.
    connect(document(), &QTextDocument::contentsChange, this, &WriterTextEdit::onContentsChange);
    // A new step is announced before its change; an undo or a redo adds none.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { _commandAdded = true; });
    _fullPass = new QTimer(this);
    _fullPass->setSingleShot(true);
    _fullPass->setInterval(kFullPassDelayMs);
    connect(_fullPass, &QTimer::timeout, this, [this] {
        if (_patterns)
            _patterns->rescanAll();
    });
    setCursorWidth(kCaretWidth);
    // A caret of its own height may reach past its line, while a blink or a caret move repaints
    // only the line: the whole caret drawn last is repainted with it.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy == 0 && _caretHeight && rect.intersects(_paintedCaret.toAlignedRect()))
            viewport()->update(_paintedCaret.toAlignedRect());
    });
}

WriterTextEdit::~WriterTextEdit()
{
    // The controller may outlive the field: it keeps the text as its own from here.
    if (_patterns)
        _patterns->followText(nullptr);
}

void WriterTextEdit::setPatternController(RichPatternTextController* controller)
{
    delete _highlighter;
    _highlighter = nullptr;
    if (_patterns && _patterns != controller)
        _patterns->followText(nullptr);
    _patterns = controller;
    if (controller) {
        // Read in place: a second copy of a long chapter would be moved on every key.
        controller->followText(&_shadow);
        _highlighter = new PatternHighlighter(document(), controller);
    }
}

void WriterTextEdit::setUndoController(MyUndoHistoryController* controller)
{
    if (controller)
        controller->bind(document());
}

void WriterTextEdit::setChapterText(const QString& text)
{
    _loading = true;
    setPlainText(text);
    _loading = false;
    // Text the document keeps as given is shared, not read back: reading back a long chapter
    // would hold a second whole copy while the first is still alive.
    if (keptAsGiven(text) && document()->characterCount() - 1 == text.size())
        _shadow.assign(text);
    else
        _shadow.assign(document()->toPlainText());
    if (_patterns)
        _patterns->followText(&_shadow);
    document()->clearUndoRedoStacks();
    _uncountedChanges.clear();
}

void WriterTextEdit::replaceStretches(const TextReplacements& replacements)
{
    if (replacements.isEmpty())
        return;
    const int size = int(_shadow.size());
    QTextCursor cursor(document());
    _uncounted = true;
    cursor.beginEditBlock();
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it) {
        const int from = std::clamp(it->from, 0, size);
        cursor.setPosition(from);
        cursor.setPosition(std::clamp(it->to, from, size), QTextCursor::KeepAnchor);
        cursor.insertText(it->text);
    }
    // The document reports the whole block once, here.
    cursor.endEditBlock();
    _uncounted = false;
}

QString WriterTextEdit::preeditText() const
{
    const QTextLayout* layout = textCursor().block().layout();
    return layout ? layout->preeditAreaText() : QString();
}

RvTextEditingValue WriterTextEdit::editingValue() const
{
    const QTextCursor c = textCursor();
    return RvTextEditingValue::selected(_shadow.toString(), c.anchor(), c.position());
}

void WriterTextEdit::typeText(const QString& typed)
{
    // The typing rules see the paragraphs of the selection (and, before them, as far as the
    // longest auto-replace text reaches): a key costs the paragraph, not the chapter.
    const QTextCursor c = textCursor();
    const int s = c.selectionStart();
    const int e = c.selectionEnd();
    const QTextBlock last = document()->findBlock(e);
    const int from = std::max(0, document()->findBlock(s).position() - _formatter.lookBehind());
    const int to = std::min(int(_shadow.size()), last.position() + last.length() - 1);
    const RvTextEditingValue prev =
        RvTextEditingValue::selected(_shadow.mid(from, to - from), c.anchor() - from, c.position() - from);
    const int k = s - from;
    const RvTextEditingValue proposed = RvTextEditingValue::collapsed(
        prev.text.left(k) + typed + prev.text.mid(e - from), k + int(typed.size()));
    applyValue(prev, formatter().formatEditUpdate(prev, proposed), from);
}

void WriterTextEdit::applyValue(const RvTextEditingValue& from, const RvTextEditingValue& to, int offset)
{
    // The document reports an edit block's change when the block ends, so the whole block counts
    // as already counted.
    const int size = int(to.text.size());
    QTextCursor cursor = textCursor();
    _applying = true;
    _undoRhythm.begin(cursor);
    if (to.text != from.text) {
        const TextDiff d = diffTexts(from.text, to.text);
        cursor.setPosition(offset + d.pos);
        cursor.setPosition(offset + d.pos + d.oldLength, QTextCursor::KeepAnchor);
        cursor.insertText(to.text.mid(d.pos, d.newLength));
    }
    cursor.setPosition(offset + std::clamp(to.selection.baseOffset, 0, size));
    if (to.selection.extentOffset != to.selection.baseOffset)
        cursor.setPosition(offset + std::clamp(to.selection.extentOffset, 0, size), QTextCursor::KeepAnchor);
    _undoRhythm.end(cursor);
    _applying = false;
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString WriterTextEdit::documentText(int pos, int length) const
{
    QTextCursor cursor(document());
    cursor.setPosition(pos);
    cursor.setPosition(pos + length, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // As QTextDocument::toPlainText() gives it.
    for (QChar& ch : text) {
        switch (ch.unicode()) {
        case 0xfdd0:
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            ch = u'\n';
            break;
        case QChar::Nbsp:
            ch = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

void WriterTextEdit::onContentsChange(int pos, int removed, int added)
{
    // A whole text being loaded is taken as given once loading ends; it is not read back here.
    if (_loading) {
        _pendingDeletion.reset();
        _commandAdded = false;
        return;
    }
    // Only the reported stretch is read back; highlighting reports its restyled blocks the same
    // way with an unchanged text, which ends here after comparing that stretch.
    TextDiff d;
    QString inserted;
    const qsizetype length = document()->characterCount() - 1;
    if (pos >= 0 && removed >= 0 && added >= 0 && pos + removed <= _shadow.size()
        && length == _shadow.size() - removed + added) {
        const QString span = documentText(pos, added);
        d = diffTexts(_shadow.mid(pos, removed), span);
        if (d.oldLength == 0 && d.newLength == 0)
            return;
        inserted = span.mid(d.pos, d.newLength);
        d.pos += pos;
    } else {
        const QString text = document()->toPlainText();
        d = diffTexts(_shadow.toString(), text);
        if (d.oldLength == 0 && d.newLength == 0)
            return;
        inserted = text.mid(d.pos, d.newLength);
    }
    const QString removedText = _shadow.mid(d.pos, d.oldLength);
    _shadow.replace(d.pos, d.oldLength, inserted);
    const bool newStep = std::exchange(_commandAdded, false);
    if (_uncounted) {
        _uncountedChanges.append({int(d.pos), int(d.oldLength), int(d.newLength)});
        if (_uncountedChanges.size() > kUncountedKept)
            _uncountedChanges.removeFirst();
    }
    const bool undoneOrRedoneReplacement =
        !newStep && std::any_of(_uncountedChanges.cbegin(), _uncountedChanges.cend(), [&d](const UncountedChange& c) {
            return c.pos == d.pos
                && ((c.oldLength == d.newLength && c.newLength == d.oldLength)
                    || (c.oldLength == d.oldLength && c.newLength == d.newLength));
        });
    if (!_applying && !_uncounted && !undoneOrRedoneReplacement) {
        if (_pendingDeletion && d.newLength < d.oldLength) {
            formatter().countDeletion(removedText, *_pendingDeletion);
        } else {
            formatter().countChange(removedText, inserted);
        }
    }
    _pendingDeletion.reset();
    Q_EMIT textEdited(d.pos, removedText, inserted);
    if (_patterns) {
        _patterns->applyEdit(d.pos, d.oldLength, d.newLength);
        // Blocks the document rebuilt (a split, an undone merge) lose their styles even where
        // the regions did not move.
        if (_highlighter)
            _highlighter->restyle(std::min(pos, d.pos), std::max(pos + added, d.pos + d.newLength));
        _fullPass->start();
    }
}

void WriterTextEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        pasteWithHooks();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cutWithHooks();
        return;
    }
    if (!isReadOnly()) {
        const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
        if (enter) {
            typeText(QStringLiteral("\n"));
            return;
        }
        if (isTypedText(e)) {
            typeText(e->text());
            return;
        }
        if (isDeletionKey(e))
            _pendingDeletion = textCursor().hasSelection();
    }
    // Every other key that may change the text (deletions, a tab) joins the undo rhythm; undo and
    // redo themselves stay outside it.
    const bool undoKey = e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
    if (isReadOnly() || undoKey) {
        QPlainTextEdit::keyPressEvent(e);
    } else {
        QTextCursor step = textCursor();
        _undoRhythm.begin(step);
        QPlainTextEdit::keyPressEvent(e);
        _undoRhythm.end(step);
    }
    _pendingDeletion.reset();
}

void WriterTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (isReadOnly() || e->commitString().isEmpty() || e->replacementLength() != 0) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // The composition ends: its preedit (never part of the document) is dropped, the committed
    // text is typed like a key, and any new composition starts after it.
    QInputMethodEvent endComposition;
    QPlainTextEdit::inputMethodEvent(&endComposition);
    typeText(e->commitString());
    if (!e->preeditString().isEmpty()) {
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        QPlainTextEdit::inputMethodEvent(&rest);
    }
    e->accept();
}

void WriterTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    typeText(source->text());
}

void WriterTextEdit::pasteWithHooks()
{
    if (isReadOnly() || !canPaste())
        return;
    if (onBeforePaste)
        onBeforePaste();
    paste();
}

void WriterTextEdit::cutWithHooks()
{
    if (isReadOnly() || !textCursor().hasSelection())
        return;
    if (onBeforeCut)
        onBeforeCut();
    _pendingDeletion = true;
    QTextCursor step = textCursor();
    _undoRhythm.begin(step);
    cut();
    _undoRhythm.end(step);
    _pendingDeletion.reset();
}

WriterDesktopTextSelectionToolbar* WriterTextEdit::createWriterContextMenu()
{
    auto* menu = new WriterDesktopTextSelectionToolbar(
        this, [this] { cutWithHooks(); }, [this] { pasteWithHooks(); }, this);
    if (contextMenuExtender)
        contextMenuExtender(menu);
    return menu;
}

void WriterTextEdit::contextMenuEvent(QContextMenuEvent* e)
{
    WriterDesktopTextSelectionToolbar* menu = createWriterContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popupAt(e->globalPos(), this);
}

void WriterTextEdit::setCaretHeight(std::optional<qreal> height)
{
    if (height == _caretHeight)
        return;
    _caretHeight = height;
    // With a height of its own the field draws the caret itself (paintEvent); the view's caret,
    // as high as its line, is not drawn then.
    setCursorWidth(height ? 0 : kCaretWidth);
    viewport()->update();
}

QRectF WriterTextEdit::caretBoxAt(const QTextBlock& block, int position) const
{
    const QTextLayout* layout = block.layout();
    if (!layout)
        return {};
    const QTextLine line = layout->lineForTextPosition(position);
    if (!line.isValid())
        return {};
    const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const qreal natural = line.ascent() + line.descent();
    const qreal height = _caretHeight && !_shadow.isEmpty() ? *_caretHeight : natural;
    // Centred on the line's glyphs; a caret as high as they are starts at the line's top.
    const qreal top = origin.y() + line.y() + (natural - height) / 2;
    return QRectF(origin.x() + line.cursorToX(position), top, kCaretWidth, height);
}

QRectF WriterTextEdit::caretBox() const
{
    const QTextCursor cursor = textCursor();
    return caretBoxAt(cursor.block(), cursor.positionInBlock());
}

void WriterTextEdit::keepGlyphsInView()
{
    auto* layout = qobject_cast<WriterDocumentLayout*>(document()->documentLayout());
    const QTextBlock first = firstVisibleBlock();
    if (!layout || !first.isValid())
        return;
    const QPointF offset = contentOffset();
    QTextBlock last = first;
    for (QTextBlock b = first.next(); b.isValid(); b = b.next()) {
        if (blockBoundingGeometry(b).translated(offset).top() > viewport()->height())
            break;
        last = b;
    }
    layout->keepGlyphsInView(first, last);
}

void WriterTextEdit::paintEvent(QPaintEvent* event)
{
    keepGlyphsInView();
    QPlainTextEdit::paintEvent(event);
    if (!_caretHeight)
        return;
    // Shown as the view shows its own: while the blink is on, also inside a composition.
    const auto context = getPaintContext();
    const bool caretShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QRectF box;
    if (caretShown && context.cursorPosition != -1) {
        const QTextBlock block = textCursor().block();
        const int position = context.cursorPosition < -1
            ? block.layout()->preeditAreaPosition() - (context.cursorPosition + 2)
            : context.cursorPosition - block.position();
        box = caretBoxAt(block, position);
    }
    _paintedCaret = box;
    if (box.isEmpty())
        return;
    QPainter painter(viewport());
    painter.fillRect(box, context.palette.color(QPalette::Text));
    // Drawn only where this paint reaches: the rest of a caret that passes the line comes next.
    const QRect whole = box.toAlignedRect() & viewport()->rect();
    if (!event->rect().contains(whole))
        viewport()->update(whole);
}
