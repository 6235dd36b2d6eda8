#include "app/widgets/writer_document_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

WriterDocumentLayout::WriterDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), _blockCount(document->blockCount())
{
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
    qreal y = block.position() == 0 ? _titleHeight : 0;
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
    qreal at = _tops.at(checkpoint);
    QTextBlock block = document()->findBlockByNumber(checkpoint * kTopsStride);
    for (;;) {
        const qreal height = blockBoundingRect(block).height();
        if (at + height > y || !block.next().isValid())
            break;
        at += height;
        block = block.next();
    }
    if (top)
        *top = at;
    return block;
}

void WriterDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    _lastTopBlock = -1;
    QTextDocument* doc = document();
    const int blockCount = doc->blockCount();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    // A change inside one block that keeps the block count moves the blocks below by the change of
    // its height, measured on its lines as they were laid out before and as they are after.
    const bool oneBlock = first.isValid() && first == last && blockCount == _blockCount;
    const bool wasLaidOut = oneBlock && first.layout() && first.layout()->lineCount() > 0;
    const qreal before = wasLaidOut ? blockBoundingRect(first).height() : 0;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    _blockCount = blockCount;
    if (_tops.isEmpty())
        return;
    const int changed = first.isValid() ? first.blockNumber() : blockCount - 1;
    // Checkpoints at or above the changed block keep their tops: only blocks above a top count.
    const int kept = changed / kTopsStride + 1;
    if (wasLaidOut) {
        const qreal delta = blockBoundingRect(first).height() - before;
        if (delta != 0)
            for (int i = kept; i < _tops.size(); ++i)
                _tops[i] += delta;
    } else if (_tops.size() > kept) {
        _tops.resize(kept);
    }
}
