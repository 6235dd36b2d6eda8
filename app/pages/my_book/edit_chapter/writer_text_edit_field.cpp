#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"

#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

namespace writer_text_edit_field {

// The editor's own layout when it has one: its title row and line spacing.
WriterDocumentLayout* writerLayout(const WriterTextEdit* edit)
{
    return qobject_cast<WriterDocumentLayout*>(edit->document()->documentLayout());
}

} // namespace writer_text_edit_field

using namespace writer_text_edit_field;

WriterTextEditField::WriterTextEditField(WriterTextEdit* edit, MyUndoHistoryController* undo, QObject* parent)
    : QObject(parent), _edit(edit), _undo(undo)
{
    connect(edit, &WriterTextEdit::textEdited, this, [this](int pos, const QString& removed, const QString& added) {
        if (onTextChanged)
            onTextChanged(pos, removed, added);
    });
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (onSelectionChanged)
            onSelectionChanged();
    });
    connect(edit, &QPlainTextEdit::selectionChanged, this, [this] {
        if (onSelectionChanged)
            onSelectionChanged();
    });
    if (undo)
        edit->setUndoController(undo);
}

const QString& WriterTextEditField::text() const
{
    static const QString none;
    return _edit ? _edit->plainText() : none;
}

int WriterTextEditField::selectionBase() const { return _edit ? _edit->textCursor().anchor() : 0; }

int WriterTextEditField::selectionExtent() const { return _edit ? _edit->textCursor().position() : 0; }

void WriterTextEditField::setSelection(int base, int extent)
{
    if (!_edit)
        return;
    const int size = int(text().size());
    QTextCursor cursor = _edit->textCursor();
    cursor.setPosition(std::clamp(base, 0, size));
    cursor.setPosition(std::clamp(extent, 0, size), QTextCursor::KeepAnchor);
    _edit->setTextCursor(cursor);
}

bool WriterTextEditField::isComposing() const { return _edit && !_edit->preeditText().isEmpty(); }

void WriterTextEditField::commitComposition()
{
    if (!_edit || !isComposing())
        return;
    if (_edit->hasFocus())
        QGuiApplication::inputMethod()->commit();
    // An input method that did not answer (or a field without focus) leaves its preedit: it is
    // committed as the text the author sees.
    if (const QString preedit = _edit->preeditText(); !preedit.isEmpty()) {
        QInputMethodEvent commit;
        commit.setCommitString(preedit);
        QCoreApplication::sendEvent(_edit, &commit);
    }
}

double WriterTextEditField::lineHeight() const
{
    if (!_edit)
        return 0;
    const auto* layout = writerLayout(_edit);
    const double leading = layout ? layout->lineSpacing() : 0;
    // The lines are as high as the first one (the text's own fonts decide, not only the field's).
    const QTextBlock first = _edit->document()->firstBlock();
    _edit->document()->documentLayout()->blockBoundingRect(first);
    if (first.layout() && first.layout()->lineCount() > 0)
        return first.layout()->lineAt(0).height() + leading;
    return QFontMetricsF(_edit->font()).height() + leading;
}

std::optional<QRectF> WriterTextEditField::caretRect(int offset) const
{
    if (!_edit)
        return std::nullopt;
    QTextDocument* document = _edit->document();
    const int at = std::clamp(offset, 0, int(text().size()));
    const QTextBlock block = document->findBlock(at);
    if (!block.isValid())
        return std::nullopt;
    // Lays out this block only; the lines above it are counted from the document's line
    // numbers, which the plain-text view also scrolls by.
    document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
    const double step = lineHeight();
    if (!line.isValid() || step <= 0)
        return std::nullopt;
    const int visualLine = block.firstLineNumber() + line.lineNumber();
    return QRectF(line.cursorToX(at - block.position()), visualLine * step, 2, line.height());
}

int WriterTextEditField::scrollY() const
{
    if (!_edit)
        return 0;
    // The plain-text view scrolls by lines; the state keeps pixels.
    const int topLine = _edit->verticalScrollBar()->value();
    if (topLine <= 0)
        return 0;
    const auto* layout = writerLayout(_edit);
    return int((layout ? layout->titleHeight() : 0) + topLine * lineHeight());
}

void WriterTextEditField::setScrollY(int pixels)
{
    if (!_edit)
        return;
    const auto* layout = writerLayout(_edit);
    const double step = lineHeight();
    const double below = pixels - (layout ? layout->titleHeight() : 0);
    const int topLine = pixels <= 0 || step <= 0 || below < 0 ? 0 : int(below / step);
    _edit->verticalScrollBar()->setValue(topLine);
}

void WriterTextEditField::setTextWithCaret(const QString& text, int caret)
{
    if (!_edit)
        return;
    _edit->setChapterText(text);
    setSelection(caret, caret);
}

bool WriterTextEditField::hasFocus() const { return _edit && _edit->hasFocus(); }

void WriterTextEditField::focus()
{
    if (_edit)
        _edit->setFocus(Qt::OtherFocusReason);
}

bool WriterTextEditField::canUndo() const { return _undo && _undo->value().canUndo; }

bool WriterTextEditField::canRedo() const { return _undo && _undo->value().canRedo; }

void WriterTextEditField::clearUndo()
{
    if (_undo)
        _undo->clear();
}
