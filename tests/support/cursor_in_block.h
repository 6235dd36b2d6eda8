#pragma once
// A cursor at `offset` characters into block `block` of `document`, held at the block's end: the
// edit tables name places by paragraph and column.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

inline QTextCursor cursorInBlock(QTextDocument* document, int block, int offset = 0)
{
    QTextCursor c(document);
    const QTextBlock b = document->findBlockByNumber(block);
    c.setPosition(b.position() + std::min(offset, b.length() - 1));
    return c;
}
