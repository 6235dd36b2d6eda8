#include "app/widgets/pattern_highlighter.h"

#include "app/utils/rich_editor.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

PatternHighlighter::PatternHighlighter(QTextDocument* document, RichPatternTextController* controller)
    : QSyntaxHighlighter(document), _controller(controller)
{
    connect(controller, &RichPatternTextController::regionsChanged, this, &PatternHighlighter::repaintRange);
}

void PatternHighlighter::highlightBlock(const QString& text)
{
    if (!_controller)
        return;
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + int(text.size());
    const QList<SpanRegion>& merged = _controller->mergedRegions();
    auto it = std::lower_bound(merged.begin(), merged.end(), blockStart,
                               [](const SpanRegion& r, int pos) { return r.end <= pos; });
    for (; it != merged.end() && it->start < blockEnd; ++it) {
        const int from = std::max(it->start, blockStart);
        const int to = std::min(it->end, blockEnd);
        if (to > from)
            setFormat(from - blockStart, to - from, it->style);
    }
}

void PatternHighlighter::repaintRange(int from, int to)
{
    QTextDocument* doc = document();
    if (!doc)
        return;
    QTextBlock block = doc->findBlock(std::max(0, from));
    const QTextBlock last = doc->findBlock(std::max(from, to));
    while (block.isValid()) {
        rehighlightBlock(block);
        if (block == last)
            break;
        block = block.next();
    }
}
