#include "app/widgets/writer_text_edit.h"

#include "app/utils/rich_editor.h"
#include "app/widgets/pattern_highlighter.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_desktop_text_selection_toolbar.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>

namespace writer_text_edit {

constexpr int kFullPassDelayMs = 400;

// The changed stretch between two texts: common prefix and suffix removed.
struct TextDiff {
    int pos = 0;
    int oldLength = 0;
    int newLength = 0;
};

TextDiff diffTexts(const QString& a, const QString& b)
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

} // namespace writer_text_edit

using namespace writer_text_edit;

WriterTextEdit::WriterTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Connected before any highlighter, so regions are current when blocks are restyled.
    connect(document(), &QTextDocument::contentsChange, this, &WriterTextEdit::onContentsChange);
    _fullPass = new QTimer(this);
    _fullPass->setSingleShot(true);
    _fullPass->setInterval(kFullPassDelayMs);
    connect(_fullPass, &QTimer::timeout, this, [this] {
        if (_patterns)
            _patterns->rescanAll();
    });
}

WriterTextEdit::~WriterTextEdit() = default;

VnWriterFormatter& WriterTextEdit::formatter()
{
    if (_formatter)
        return *_formatter;
    if (!_ownFormatter)
        _ownFormatter = std::make_unique<VnWriterFormatter>();
    return *_ownFormatter;
}

void WriterTextEdit::setFormatter(VnWriterFormatter* formatter)
{
    _formatter = formatter;
}

void WriterTextEdit::setPatternController(RichPatternTextController* controller)
{
    delete _highlighter;
    _highlighter = nullptr;
    _patterns = controller;
    if (controller) {
        controller->setText(_shadow);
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
    _shadow = document()->toPlainText();
    if (_patterns)
        _patterns->setText(_shadow);
    document()->clearUndoRedoStacks();
}

EditingValue WriterTextEdit::editingValue() const
{
    const QTextCursor c = textCursor();
    return EditingValue::selected(_shadow, c.anchor(), c.position());
}

void WriterTextEdit::typeText(const QString& typed)
{
    const EditingValue prev = editingValue();
    const int s = prev.selectionStart();
    const EditingValue proposed = EditingValue::collapsed(
        prev.text.left(s) + typed + prev.text.mid(prev.selectionEnd()), s + int(typed.size()));
    applyValue(prev, formatter().formatEditUpdate(prev, proposed));
}

void WriterTextEdit::applyValue(const EditingValue& from, const EditingValue& to)
{
    // The document reports an edit block's change when the block ends, so the whole block counts
    // as already counted.
    const int size = int(to.text.size());
    QTextCursor cursor = textCursor();
    _applying = true;
    cursor.beginEditBlock();
    if (to.text != from.text) {
        const TextDiff d = diffTexts(from.text, to.text);
        cursor.setPosition(d.pos);
        cursor.setPosition(d.pos + d.oldLength, QTextCursor::KeepAnchor);
        cursor.insertText(to.text.mid(d.pos, d.newLength));
    }
    cursor.setPosition(std::clamp(to.base, 0, size));
    if (to.extent != to.base)
        cursor.setPosition(std::clamp(to.extent, 0, size), QTextCursor::KeepAnchor);
    cursor.endEditBlock();
    _applying = false;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void WriterTextEdit::onContentsChange(int, int, int)
{
    const QString text = document()->toPlainText();
    if (text.size() == _shadow.size() && text == _shadow)
        return;
    const TextDiff d = diffTexts(_shadow, text);
    if (!_applying && !_loading) {
        if (_pendingPrev && text.size() < _shadow.size()) {
            const int caret = std::clamp(textCursor().position(), 0, int(text.size()));
            formatter().formatEditUpdate(*_pendingPrev, EditingValue::collapsed(text, caret));
        } else {
            formatter().countChange(_shadow.mid(d.pos, d.oldLength), text.mid(d.pos, d.newLength));
        }
    }
    _pendingPrev.reset();
    _shadow = text;
    if (_patterns && !_loading) {
        _patterns->applyChange(_shadow, d.pos, d.oldLength, d.newLength);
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
            _pendingPrev = editingValue();
    }
    QPlainTextEdit::keyPressEvent(e);
    _pendingPrev.reset();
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
    _pendingPrev = editingValue();
    cut();
    _pendingPrev.reset();
}

QMenu* WriterTextEdit::createWriterContextMenu()
{
    auto* menu = new WriterDesktopTextSelectionToolbar(
        this, [this] { cutWithHooks(); }, [this] { pasteWithHooks(); }, this);
    if (contextMenuExtender)
        contextMenuExtender(menu);
    return menu;
}

void WriterTextEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createWriterContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}
