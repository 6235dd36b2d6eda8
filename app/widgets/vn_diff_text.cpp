/*
 * Turns two texts into one marked-up document and draws the strike lines over it. setTexts runs
 * the chain: computeDiffs yields the operations, fillDocument writes them with their formats and
 * returns where the deleted text lies, and paintEvent later uses those offsets. The offsets fit
 * only the document filled in the same call, so text and runs have to be replaced together.
 */
#include "app/widgets/vn_diff_text.h"

#include "app/utils/theme_utils.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using platform::text::Differ;
using platform::text::DiffList;
using platform::text::DiffOperation;

VnDiffText::VnDiffText(QWidget* parent) : SelectText(parent) {}

QString VnDiffText::toString(DiffCleanupType type)
{
    switch (type) {
    case DiffCleanupType::SEMANTIC: return QStringLiteral("DiffCleanupType.SEMANTIC");
    case DiffCleanupType::EFFICIENCY: return QStringLiteral("DiffCleanupType.EFFICIENCY");
    case DiffCleanupType::NONE: break;
    }
    // NONE leaves the switch and ends here, as would a value outside the enum, so there is a
    // result in every case.
    return QStringLiteral("DiffCleanupType.NONE");
}

DiffList VnDiffText::computeDiffs(const QString& oldText, const QString& newText, DiffCleanupType cleanup)
{
    Differ differ;
    differ.setTimeLimit(std::chrono::seconds(1));
    differ.setEditCost(4);
    DiffList diffs = differ.diff(oldText, newText, true);
    switch (cleanup) {
    case DiffCleanupType::SEMANTIC: Differ::cleanupSemantic(diffs); break;
    // Called on the instance, whose settings it can read; the semantic cleanup is static and
    // depends on the diffs alone.
    case DiffCleanupType::EFFICIENCY: differ.cleanupEfficiency(diffs); break;
    case DiffCleanupType::NONE: break;
    }
    return diffs;
}

QList<VnDiffText::Run> VnDiffText::fillDocument(QTextDocument* document, const DiffList& diffs,
                                                const QColor& textColor, bool dark)
{
    QTextCharFormat normal;
    normal.setForeground(textColor);
    QTextCharFormat inserted = normal;
    inserted.setBackground(QColor::fromRgba(dark ? kInsertedBackgroundDark : kInsertedBackgroundLight));
    QTextCharFormat deleted = normal;
    deleted.setForeground(ThemeUtils::withOpacity(textColor, kDeletedOpacity));

    QList<Run> deletedRuns;
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto& diff : diffs) {
        // Offsets come from the cursor, not from text lengths, so they are true document positions
        // even after line breaks have become blocks. Equal "ab", Delete "cd", Insert "ef" gives
        // the text "abcdef" and the deleted run {2, 4}.
        const int start = cursor.position();
        switch (diff.operation) {
        case DiffOperation::Equal: cursor.insertText(diff.text, normal); break;
        case DiffOperation::Insert: cursor.insertText(diff.text, inserted); break;
        case DiffOperation::Delete:
            cursor.insertText(diff.text, deleted);
            deletedRuns.append({start, cursor.position()});
            break;
        }
    }
    // In the same edit as the text, so the document is laid out once, with its blocks' look.
    SelectText::formatBlocks(document);
    cursor.endEditBlock();
    return deletedRuns;
}

void VnDiffText::setTexts(const QString& oldText, const QString& newText)
{
    // The cleanup type is read here, so a call to setCleanupType takes effect with the next
    // setTexts.
    _diffs = computeDiffs(oldText, newText, _cleanup);
    _deleted = fillDocument(document(), _diffs, color(), ThemeUtils::isDarkMode());
    fitHeightNow();
    viewport()->update();
}

void VnDiffText::paintEvent(QPaintEvent* event)
{
    // The text goes first, so that the strike lines lie on top of it.
    SelectText::paintEvent(event);
    if (_deleted.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(QColor::fromRgba(kStrikeColor), 1));
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Block rectangles are in document coordinates, so the exposed area is moved by the scroll
    // offset to compare with them; drawing below subtracts the same offset again.
    const QRectF exposed = QRectF(event->rect()).translated(scroll);
    const QFontMetricsF metrics(font());
    const double strike = metrics.strikeOutPos();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (const Run& run : std::as_const(_deleted)) {
        for (QTextBlock block = document()->findBlock(run.first); block.isValid() && block.position() < run.second;
             block = block.next()) {
            const QRectF blockRect = layout->blockBoundingRect(block);
            if (blockRect.bottom() < exposed.top())
                continue;
            // Later blocks of the run lie lower still. This ends only the block loop, and the next
            // run is still checked.
            if (blockRect.top() > exposed.bottom())
                break;
            const QTextLayout* text = block.layout();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                // Run offsets count from the document's start, line offsets from the block's. For
                // a block at 100 and a line starting at 20 with length 30, the line covers [120,
                // 150); a run [110, 130) is cut to [120, 130), and cursorToX gets 20 and 30.
                const int lineStart = block.position() + line.textStart();
                const int from = std::max(run.first, lineStart);
                const int to = std::min(run.second, lineStart + line.textLength());
                if (from >= to)
                    continue;
                const double x1 = line.cursorToX(from - block.position());
                const double x2 = line.cursorToX(to - block.position());
                // Top plus ascent is the baseline, and strikeOutPos is measured upwards from it,
                // hence the subtraction.
                const double y = blockRect.top() + line.y() + line.ascent() - strike;
                painter.drawLine(QPointF(blockRect.left() + x1, y) - scroll, QPointF(blockRect.left() + x2, y) - scroll);
            }
        }
    }
}
