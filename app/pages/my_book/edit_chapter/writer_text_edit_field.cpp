#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"

#include "app/widgets/writer_text_edit.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextBlock>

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

int WriterTextEditField::scrollY() const
{
    if (!_edit)
        return 0;
    // The plain-text view scrolls by blocks; the state keeps pixels.
    const int block = _edit->verticalScrollBar()->value();
    const QTextBlock first = _edit->document()->findBlockByNumber(block);
    int y = 0;
    for (QTextBlock b = _edit->document()->begin(); b.isValid() && b != first; b = b.next())
        y += int(_edit->document()->documentLayout()->blockBoundingRect(b).height());
    return y;
}

void WriterTextEditField::setScrollY(int pixels)
{
    if (!_edit)
        return;
    int y = 0;
    int block = 0;
    for (QTextBlock b = _edit->document()->begin(); b.isValid(); b = b.next(), ++block) {
        const int h = int(_edit->document()->documentLayout()->blockBoundingRect(b).height());
        if (y + h > pixels)
            break;
        y += h;
    }
    _edit->verticalScrollBar()->setValue(block);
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
