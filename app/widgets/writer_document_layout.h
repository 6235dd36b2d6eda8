#pragma once
// The layout of the chapter field's document: the plain-text layout (fast on chapters of millions
// of characters, laying out only what is shown) with the editor's line spacing, the title row and
// the room under the text. The plain-text layout ignores block line heights and margins, so here
// every line of a block is moved down by the leading of the lines above it, the first block starts
// below a reserved title row, and the last block ends with the room under the text, which the
// view's scroll range counts, so that the last line can be scrolled up. Hit testing and painting
// follow, as both read the lines' positions.
#include <QPlainTextDocumentLayout>

class WriterDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit WriterDocumentLayout(QTextDocument* document);

    // Extra space after every line, in pixels.
    void setLineSpacing(qreal leading);
    qreal lineSpacing() const { return _leading; }
    // Room above the first block, in pixels (0 without a title row).
    void setTitleHeight(qreal height);
    qreal titleHeight() const { return _titleHeight; }
    // Room after the last block, in pixels.
    void setBottomPadding(qreal height);
    qreal bottomPadding() const { return _bottomPadding; }

    QRectF blockBoundingRect(const QTextBlock& block) const override;

private:
    // Sets one of the spaces above (never below 0) and lays out again when it changed.
    void setSpace(qreal& space, qreal pixels);
    void relayout();

    qreal _leading = 0;
    qreal _titleHeight = 0;
    qreal _bottomPadding = 0;
};
