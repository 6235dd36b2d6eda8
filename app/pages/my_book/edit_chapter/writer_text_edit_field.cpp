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
    // The field's pixel positions are the writer layout's; a field given a plain one gets a writer
    // layout without spacing or title row, which lays the text out the same way.
    if (!writerLayout(edit))
        edit->document()->setDocumentLayout(new WriterDocumentLayout(edit->document()));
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
    connect(edit->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (onViewMoved)
            onViewMoved();
    });
    edit->viewport()->installEventFilter(this);
    if (undo)
        edit->setUndoController(undo);
}

const QString& WriterTextEditField::text() const
{
    static const QString none;
    return _edit ? _edit->plainText() : none;
}

int WriterTextEditField::textLength() const { return _edit ? _edit->textLength() : 0; }

QString WriterTextEditField::textMid(int pos, int length) const { return _edit ? _edit->textMid(pos, length) : QString(); }

int WriterTextEditField::selectionBase() const { return _edit ? _edit->textCursor().anchor() : 0; }

int WriterTextEditField::selectionExtent() const { return _edit ? _edit->textCursor().position() : 0; }

void WriterTextEditField::setSelection(int base, int extent)
{
    if (!_edit)
        return;
    const int size = _edit->textLength();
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

double WriterTextEditField::blockTop(const QTextBlock& block) const
{
    // The view lays blocks out only as it shows them, and its scroll bar counts estimated lines;
    // pixels need the real heights of the blocks above, which the layout keeps as the text changes.
    return writerLayout(_edit)->blockTop(block);
}

std::optional<QRectF> WriterTextEditField::caretRect(int offset) const
{
    if (!_edit)
        return std::nullopt;
    QTextDocument* document = _edit->document();
    const int at = std::clamp(offset, 0, _edit->textLength());
    const QTextBlock block = document->findBlock(at);
    if (!block.isValid())
        return std::nullopt;
    const double top = blockTop(block);
    document->documentLayout()->blockBoundingRect(block);  // lays this block out
    const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
    if (!line.isValid())
        return std::nullopt;
    const auto* writer = writerLayout(_edit);
    const double title = writer ? writer->titleHeight() : 0;
    return QRectF(line.cursorToX(at - block.position()), top + line.y() - title, 2, line.height());
}

std::optional<QRectF> WriterTextEditField::caretRectInView(int offset) const
{
    if (!_edit)
        return std::nullopt;
    QTextCursor at(_edit->document());
    at.setPosition(std::clamp(offset, 0, _edit->textLength()));
    // The view's own box: its line is laid out from the first shown paragraph on.
    // The field draws its own caret, so the box may be 0 wide; a box without height is no line.
    const QRect box = _edit->cursorRect(at);
    if (box.height() <= 0)
        return std::nullopt;
    return QRectF(box.translated(_edit->viewport()->mapTo(_edit, QPoint())));
}

std::optional<QRectF> WriterTextEditField::caretRectOnScreen(int offset) const
{
    const std::optional<QRectF> box = caretRectInView(offset);
    if (!box)
        return std::nullopt;
    return box->translated(QPointF(_edit->mapToGlobal(QPoint())));
}

bool WriterTextEditField::canScroll() const
{
    return _edit && _edit->verticalScrollBar()->maximum() > _edit->verticalScrollBar()->minimum();
}

bool WriterTextEditField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && _edit && watched == _edit->viewport() && onViewMoved)
        onViewMoved();
    return QObject::eventFilter(watched, event);
}

std::pair<QTextBlock, int> WriterTextEditField::lineAtHeight(double y) const
{
    qreal top = 0;
    const QTextBlock block = writerLayout(_edit)->blockAt(std::max(0.0, y), &top);
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return {block, -1};
    int k = 0;
    while (k + 1 < lines->lineCount() && top + lines->lineAt(k + 1).y() <= y)
        ++k;
    return {block, k};
}

int WriterTextEditField::offsetAtHeight(double y, bool lineEnd) const
{
    const auto [block, k] = lineAtHeight(y);
    if (k < 0)
        return block.position();
    const QTextLine line = block.layout()->lineAt(k);
    return block.position() + line.textStart() + (lineEnd ? line.textLength() : 0);
}

std::optional<std::pair<int, int>> WriterTextEditField::textAroundView(double margin) const
{
    if (!_edit)
        return std::nullopt;
    const double top = scrollY();
    const double bottom = top + _edit->viewport()->height();
    return std::pair{offsetAtHeight(top - margin, false),
                     std::min(_edit->textLength(), offsetAtHeight(bottom + margin, true))};
}

int WriterTextEditField::scrollY() const
{
    if (!_edit || _edit->verticalScrollBar()->value() == 0)
        return 0;
    // The block and line at the top of the view, in pixels from the top of the text.
    const QTextCursor top = _edit->cursorForPosition(QPoint(1, 1));
    const QTextBlock block = top.block();
    const double blockY = blockTop(block);
    _edit->document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(top.positionInBlock());
    return int(blockY + (line.isValid() ? line.y() : 0));
}

void WriterTextEditField::setScrollY(int pixels)
{
    if (!_edit)
        return;
    int topLine = 0;
    if (pixels > 0) {
        // The line of the block at that height; the blocks above are laid out now, so the view's
        // line numbers above it are exact.
        const auto [block, k] = lineAtHeight(pixels);
        topLine = block.firstLineNumber() + std::max(0, k);
    }
    _edit->verticalScrollBar()->setValue(topLine);
}

void WriterTextEditField::setTextWithCaret(const QString& text, int caret)
{
    if (!_edit)
        return;
    _edit->setChapterText(text);
    setSelection(caret, caret);
}

void WriterTextEditField::replaceRange(int from, int to, const QString& text, int caret)
{
    if (!_edit)
        return;
    const int size = _edit->textLength();
    QTextCursor edit(_edit->document());
    edit.beginEditBlock();
    edit.setPosition(std::clamp(from, 0, size));
    edit.setPosition(std::clamp(to, 0, size), QTextCursor::KeepAnchor);
    edit.insertText(text);
    edit.endEditBlock();
    setSelection(caret, caret);
}

void WriterTextEditField::replaceRanges(const TextReplacements& replacements, int caret)
{
    if (!_edit)
        return;
    _edit->replaceStretches(replacements);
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
