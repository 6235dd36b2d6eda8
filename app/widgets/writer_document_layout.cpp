#include "app/widgets/writer_document_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

WriterDocumentLayout::WriterDocumentLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

void WriterDocumentLayout::setLineSpacing(qreal leading) { setSpace(_leading, leading); }

void WriterDocumentLayout::setTitleHeight(qreal height) { setSpace(_titleHeight, height); }

void WriterDocumentLayout::setBottomPadding(qreal height) { setSpace(_bottomPadding, height); }

void WriterDocumentLayout::setSpace(qreal& space, qreal pixels)
{
    pixels = std::max<qreal>(0, pixels);
    if (pixels == space)
        return;
    space = pixels;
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
