#include "app/widgets/pattern_highlighter.h"

#include "app/utils/rich_editor.h"
#include "app/widgets/writer_document_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// The user state of a block whose layout has been given formats. Asking a block for its layout
// makes one, a few hundred bytes with its engine; a chapter of tens of thousands of paragraphs,
// most with nothing to draw, would get one for each on loading. So a block that never had formats
// is left alone while it still has none.
constexpr int kStyledBlock = 1;

bool everStyled(const QTextBlock& block)
{
    return block.userState() == kStyledBlock;
}

} // namespace

PatternHighlighter::PatternHighlighter(QTextDocument* document, RichPatternTextController* controller)
    : QObject(document), _document(document), _controller(controller)
{
    connect(controller, &RichPatternTextController::regionsChanged, this, &PatternHighlighter::restyle);
    restyle(0, document->characterCount());
}

PatternHighlighter::~PatternHighlighter()
{
    // Leaves the text unstyled.
    if (!_document)
        return;
    int first = -1, last = -1;
    for (QTextBlock block = _document->begin(); block.isValid(); block = block.next()) {
        if (everStyled(block) && block.layout() && !block.layout()->formats().isEmpty()) {
            block.layout()->clearFormats();
            first = first < 0 ? block.position() : first;
            last = block.position() + block.length();
        }
    }
    if (first >= 0)
        _document->markContentsDirty(first, last - first);
}

void PatternHighlighter::restyle(int from, int to)
{
    if (!_document || !_controller)
        return;
    QTextBlock block = _document->findBlock(std::max(0, from));
    const int until = std::max(from, to);
    int dirtyFrom = -1, dirtyTo = -1;
    // Each block's start follows from the one before: asking a block for its position walks the
    // document's block tree, which a pass over a whole long chapter would do for every paragraph.
    int blockStart = block.isValid() ? block.position() : 0;
    for (; block.isValid() && blockStart <= until; blockStart += block.length(), block = block.next()) {
        const int blockEnd = blockStart + block.length() - 1;
        QList<QTextLayout::FormatRange> ranges;
        for (const SpanRegion& r : _controller->mergedBetween(blockStart, blockEnd)) {
            const int start = std::max(r.start, blockStart);
            const int end = std::min(r.end, blockEnd);
            if (end > start)
                ranges.append({start - blockStart, end - start, r.style});
        }
        if (ranges.isEmpty() && !everStyled(block))
            continue;
        QTextLayout* layout = block.layout();
        if (!layout || layout->formats() == ranges)
            continue;
        block.setUserState(kStyledBlock);
        // The writer layout keeps what the block's lines measured, so that restyling the block an
        // edit is in leaves the edit costing that block alone.
        if (auto* writer = qobject_cast<WriterDocumentLayout*>(_document->documentLayout()))
            writer->setBlockFormats(block, ranges);
        else
            layout->setFormats(ranges);
        dirtyFrom = dirtyFrom < 0 ? blockStart : dirtyFrom;
        dirtyTo = blockStart + block.length();
    }
    // Inside the document's own change notice this only widens the stretch it lays out next;
    // elsewhere (a new rule set, the pass after a pause) it lays the restyled blocks out now.
    if (dirtyFrom >= 0)
        _document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}
