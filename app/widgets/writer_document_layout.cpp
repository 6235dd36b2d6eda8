#include "app/widgets/writer_document_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace writer_document_layout_cpp {

// A cursor at the block's start that stays there when text is put there: the block's own layout
// stays with the text before what is put (a paste of many lines keeps it on the first).
QTextCursor startOf(const QTextBlock& block)
{
    QTextCursor at(block);
    at.setKeepPositionOnInsert(true);
    return at;
}

// Lets the block's layout keep its glyphs. A paragraph of megabytes (a text imported without line
// breaks) would keep tens of megabytes of them: it is shaped again on each use, as before.
void keepGlyphsIn(const QTextBlock& block)
{
    block.layout()->setCacheEnabled(block.length() <= WriterDocumentLayout::kMostKeptGlyphs);
}

} // namespace writer_document_layout_cpp

using namespace writer_document_layout_cpp;

WriterDocumentLayout::WriterDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), _blockCount(document->blockCount())
{
    // The notice comes just before documentChanged(), with the change as it was made.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { _notice = Change{from, removed, added}; });
}

void WriterDocumentLayout::setBlockFormats(const QTextBlock& block, const QList<QTextLayout::FormatRange>& formats)
{
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    if (layout->lineCount() > 0)
        _restyledHeights.append({block.blockNumber(), blockBoundingRect(block).height()});
    layout->setFormats(formats);
}

void WriterDocumentLayout::keepGlyphsOf(const QTextBlock& block)
{
    if (!_typedAt || _typedAt->block() != block) {
        if (_typedAt) {
            const QTextBlock before = _typedAt->block();
            _typedAt.reset();
            if (!keepsGlyphs(before))
                dropGlyphs(before);
            else
                _shownAt.append(startOf(before)); // let go of once no longer shown
        }
        _typedAt = startOf(block);
    }
    keepGlyphsIn(block);
}

void WriterDocumentLayout::keepGlyphsInView(const QTextBlock& first, const QTextBlock& last)
{
    if (!first.isValid() || !last.isValid())
        return;
    QList<QTextCursor> shown;
    for (QTextBlock b = first; b.isValid() && shown.size() < kMostKeptBlocks; b = b.next()) {
        shown.append(startOf(b));
        if (b == last)
            break;
    }
    _shownFirst = shown.first();
    _shownLast = shown.last();
    const QList<QTextCursor> before = std::exchange(_shownAt, shown);
    for (const QTextCursor& at : before) {
        const QTextBlock b = at.block();
        if (b.isValid() && !keepsGlyphs(b) && b.layout()->cacheEnabled())
            dropGlyphs(b);
    }
    for (const QTextCursor& at : std::as_const(_shownAt))
        keepGlyphsIn(at.block());
}

bool WriterDocumentLayout::keepsGlyphs(const QTextBlock& block) const
{
    if (_typedAt && _typedAt->block() == block)
        return true;
    // The cursors have moved with the edits since the paint.
    const int position = block.position();
    return _shownFirst && position >= _shownFirst->block().position() && position <= _shownLast->block().position();
}

void WriterDocumentLayout::dropGlyphs(const QTextBlock& block)
{
    block.layout()->setCacheEnabled(false);
    if (block.layout()->lineCount() > 0) {
        block.layout()->clearLayout();
        blockBoundingRect(block);
    }
}

void WriterDocumentLayout::setLineSpacing(qreal leading) { setSpace(_leading, leading); }

void WriterDocumentLayout::setTitleHeight(qreal height) { setSpace(_titleHeight, height); }

void WriterDocumentLayout::setBottomPadding(qreal height) { setSpace(_bottomPadding, height); }

void WriterDocumentLayout::setSpace(qreal& space, qreal pixels)
{
    pixels = std::max<qreal>(0, pixels);
    if (pixels == space)
        return;
    space = pixels;
    _tops.clear();
    _lastTopBlock = -1;
    relayout();
}

void WriterDocumentLayout::relayout()
{
    // Every block's height changes: the views ask again for each block they show.
    requestUpdate();
    Q_EMIT documentSizeChanged(documentSize());
}

QRectF WriterDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    // Lays the block out when it is not yet.
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0 || !block.isVisible())
        return rect;
    // The positions are set afresh each time from the heights, so calling this again changes
    // nothing; a new layout of the block (after an edit) starts from zero and is moved here.
    // The title row sits above the first block, found as the block with none before it: a block's
    // position is summed up the block tree on every call, and this runs for every block summed and
    // every match measured.
    qreal y = !block.previous().isValid() ? _titleHeight : 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        if (line.y() != y)
            line.setPosition(QPointF(line.x(), y));
        y += line.height() + _leading;
    }
    const qreal margin = block.next().isValid() ? 0 : document()->documentMargin() + _bottomPadding;
    rect.setHeight(y + margin);
    return rect;
}

void WriterDocumentLayout::checkTopsKey() const
{
    // The text width the view set (the plain layout keeps it as the document size's width).
    const qreal width = documentSize().width();
    const qreal margin = document()->documentMargin();
    if (width != _topsWidth || margin != _topsMargin) {
        _topsWidth = width;
        _topsMargin = margin;
        _tops.clear();
        _lastTopBlock = -1;
    }
    if (_tops.isEmpty())
        _tops.append(0);
}

void WriterDocumentLayout::extendTops(int index) const
{
    int known = int(_tops.size()) - 1;
    if (index <= known)
        return;
    QTextBlock block = document()->findBlockByNumber(known * kTopsStride);
    qreal y = _tops.last();
    for (int n = known * kTopsStride; block.isValid() && known < index; block = block.next(), ++n) {
        if (n > known * kTopsStride && n % kTopsStride == 0) {
            _tops.append(y);
            ++known;
            if (known == index)
                break;
        }
        y += blockBoundingRect(block).height();
    }
}

qreal WriterDocumentLayout::blockTop(const QTextBlock& block) const
{
    checkTopsKey();
    const int number = block.blockNumber();
    extendTops(number / kTopsStride);
    const int checkpoint = std::min(number / kTopsStride, int(_tops.size()) - 1);
    int from = checkpoint * kTopsStride;
    qreal y = _tops.at(checkpoint);
    if (_lastTopBlock >= from && _lastTopBlock <= number) {
        from = _lastTopBlock;
        y = _lastTop;
    }
    QTextBlock b = document()->findBlockByNumber(from);
    for (int n = from; b.isValid() && n < number; b = b.next(), ++n)
        y += blockBoundingRect(b).height();
    _lastTopBlock = number;
    _lastTop = y;
    return y;
}

QTextBlock WriterDocumentLayout::blockAt(qreal y, qreal* top) const
{
    checkTopsKey();
    // The checkpoints are known up to the one past `y`, or to the last one of the text.
    const int stridesInText = (document()->blockCount() - 1) / kTopsStride;
    while (_tops.last() <= y && int(_tops.size()) - 1 < stridesInText)
        extendTops(int(_tops.size()));
    const auto after = std::upper_bound(_tops.cbegin(), _tops.cend(), y);
    const int checkpoint = std::max(0, int(after - _tops.cbegin()) - 1);
    int number = checkpoint * kTopsStride;
    qreal at = _tops.at(checkpoint);
    // From the last top answered when it is on the way.
    if (_lastTopBlock >= number && _lastTop <= y) {
        number = _lastTopBlock;
        at = _lastTop;
    }
    QTextBlock block = document()->findBlockByNumber(number);
    for (;;) {
        const qreal height = blockBoundingRect(block).height();
        if (at + height > y || !block.next().isValid())
            break;
        at += height;
        block = block.next();
        ++number;
    }
    _lastTopBlock = number;
    _lastTop = at;
    if (top)
        *top = at;
    return block;
}

void WriterDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const int lastTopBlock = std::exchange(_lastTopBlock, -1);
    QTextDocument* doc = document();
    const int blockCount = doc->blockCount();
    const Change change = _notice.value_or(Change{from, charsRemoved, charsAdded});
    _notice.reset();
    const QList<std::pair<int, qreal>> restyled = std::exchange(_restyledHeights, {});
    const QTextBlock first = doc->findBlock(change.from);
    const QTextBlock last = doc->findBlock(std::max(0, change.from + change.removed + change.added - 1));
    // A change inside one block that keeps the block count moves the blocks below by the change of
    // its height, measured on its lines as they were laid out before and as they are after. What
    // reaches here may be wider than the change only by the restyle of that same block.
    const bool oneBlock = first.isValid() && first == last && blockCount == _blockCount
        && from >= first.position() && from + charsAdded <= first.position() + first.length();
    const bool wasLaidOut = oneBlock && first.layout() && first.layout()->lineCount() > 0;
    // Typing changes the text; a restyle of another block (a highlight following the key) does not
    // take the glyphs away from the block typed in.
    if (oneBlock && change.added != change.removed)
        keepGlyphsOf(first);
    std::optional<qreal> before;
    if (wasLaidOut) {
        before = blockBoundingRect(first).height();
    } else if (oneBlock) {
        const int number = first.blockNumber();
        for (const auto& [block, height] : restyled)
            if (block == number)
                before = height;
    }
    if (before && !wasLaidOut) {
        // Restyled during the notice: laid out here once, and repainted alone as the plain-text
        // layout repaints an edited block, unless its height changed.
        if (blockBoundingRect(first).height() == *before)
            Q_EMIT updateBlock(first);
        else
            Q_EMIT update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
    } else if (oneBlock) {
        QPlainTextDocumentLayout::documentChanged(change.from, change.removed, change.added);
    } else {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
    _blockCount = blockCount;
    if (_tops.isEmpty())
        return;
    const QTextBlock top = doc->findBlock(std::min(from, change.from));
    const int changed = top.isValid() ? top.blockNumber() : blockCount - 1;
    // Checkpoints at or above the changed block keep their tops: only blocks above a top count.
    const int kept = changed / kTopsStride + 1;
    if (before) {
        const qreal delta = blockBoundingRect(first).height() - *before;
        if (delta != 0)
            for (int i = kept; i < _tops.size(); ++i)
                _tops[i] += delta;
        // The last top answered stays, moved as the checkpoints are when the block is above it:
        // the next key's questions (the scroll position, the blocks in view) start from it.
        if (lastTopBlock >= 0 && _lastTopBlock < 0) {
            _lastTopBlock = lastTopBlock;
            if (changed < lastTopBlock)
                _lastTop += delta;
        }
    } else if (_tops.size() > kept) {
        _tops.resize(kept);
    }
}
