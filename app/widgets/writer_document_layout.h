#pragma once
// The layout of the chapter field's document: the plain-text layout (fast on chapters of millions
// of characters, laying out only what is shown) with the editor's line spacing, the title row and
// the room under the text. The plain-text layout ignores block line heights and margins, so here
// every line of a block is moved down by the leading of the lines above it, the first block starts
// below a reserved title row, and the last block ends with the room under the text, which the
// view's scroll range counts, so that the last line can be scrolled up. Hit testing and painting
// follow, as both read the lines' positions.
//
// The layout also knows where each block starts in pixels (the plain-text layout only counts lines,
// and its scroll bar estimates the lines of blocks it has not laid out). The tops are summed once
// and kept as checkpoints every few blocks; an edit keeps every checkpoint above the block it
// touched, and moves those below by the change of that block's height when it stayed one block,
// so a key costs the edited block and a question costs at most a stride of blocks, never the
// chapter above.
//
// A highlight that gives a block new formats while the document reports an edit drops the block's
// lines and widens the reported change to the whole block, which the plain-text layout takes for a
// change of several blocks (every block laid out again, the whole view repainted). Formats given
// through setBlockFormats() keep the height the lines had, and the change the document reported
// first is known here: an edit and the restyle of its own block then cost that block alone, laid
// out once and repainted alone unless its height changed.
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextLayout>
#include <optional>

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

    // Gives the lines of `block` these formats (what a highlight draws; they must not change the
    // text's metrics).
    void setBlockFormats(const QTextBlock& block, const QList<QTextLayout::FormatRange>& formats);

    // Pixels from the top of the document to the block's top (the title row included); the
    // blocks above are laid out.
    qreal blockTop(const QTextBlock& block) const;
    // The block that holds the height `y` (the last one below the text, the first one above it),
    // and its top; the blocks above it are laid out.
    QTextBlock blockAt(qreal y, qreal* top) const;

    // Blocks between two checkpoints.
    static constexpr int kTopsStride = 64;
    // The longest paragraph, in characters, whose glyphs are kept while it is typed in (a few
    // hundred kilobytes of glyphs).
    static constexpr int kMostKeptGlyphs = 10'000;

    // Keeps the glyphs of the blocks from `first` to `last`, those the view shows, as it keeps the
    // block typed in: they are drawn again after a key that reflows them and the search's match
    // boxes are measured on them after every key. Blocks that were shown and are no longer let go
    // of them. At most kMostKeptBlocks blocks from `first`.
    void keepGlyphsInView(const QTextBlock& first, const QTextBlock& last);
    static constexpr int kMostKeptBlocks = 200;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Sets one of the spaces above (never below 0) and lays out again when it changed.
    void setSpace(qreal& space, qreal pixels);
    void relayout();

    // Drops the checkpoints when what every block's height depends on changed since they were
    // summed (the width, the margin); keeps the first one, the top of the text.
    void checkTopsKey() const;
    // Sums on from the last checkpoint until the checkpoint of block `index` (at most) is known.
    void extendTops(int index) const;
    // Keeps the glyphs of the block being typed in once it is laid out, so that the caret's place
    // and the repaint after a key do not shape its lines again. The block typed in before lets go
    // of them, laid out again without them, unless it is shown: kept, they would add up over every
    // paragraph an author has typed in.
    void keepGlyphsOf(const QTextBlock& block);
    // Lays the block out again without keeping its glyphs: same text, same width, so the same
    // lines and height.
    void dropGlyphs(const QTextBlock& block);
    // Whether the block is one whose glyphs are kept (typed in, or shown).
    bool keepsGlyphs(const QTextBlock& block) const;

    // Checkpoint i is the top of block i * kTopsStride, for each i in order.
    mutable QList<qreal> _tops;
    // The last top answered, until anything changes: questions in text order (every search match
    // of a key) sum on from it instead of from their checkpoint.
    mutable int _lastTopBlock = -1;
    mutable qreal _lastTop = 0;
    mutable qreal _topsWidth = -1;
    mutable qreal _topsMargin = -1;
    // The change the document's last notice reported, before any restyle widened it, until the
    // layout has taken it.
    struct Change {
        int from = 0;
        int removed = 0;
        int added = 0;
    };
    std::optional<Change> _notice;
    // Blocks given new formats since the last change was taken, with the heights their lines had.
    QList<std::pair<int, qreal>> _restyledHeights;
    int _blockCount = 0;
    // At the start of the block whose layout keeps its glyphs (see keepGlyphsOf), moved by the
    // edits since as any cursor is.
    std::optional<QTextCursor> _typedAt;
    // At the start of each block that keeps its glyphs for being shown at the last paint, moved
    // by the edits since; and of the first and last block shown then.
    QList<QTextCursor> _shownAt;
    std::optional<QTextCursor> _shownFirst;
    std::optional<QTextCursor> _shownLast;
    qreal _leading = 0;
    qreal _titleHeight = 0;
    qreal _bottomPadding = 0;
};
