/*
 * Draws trashed chapters as cards of varying height and reads their previews only when a card is
 * asked for. The view asks the delegate for a size or a painting, the delegate fetches the row
 * through RowRole, and that makes the model read the previews of a whole stretch of neighbouring
 * rows. Sizing and painting use the same fonts, gaps and preview layout and must change together,
 * or the text would no longer fit its card. New rows must go through the list's setRows, which
 * drops the remembered line counts as well.
 */
#include "app/pages/com_service/recycle_bin/chapter_trash_list.h"

#include "app/utils/text_lines.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace chapter_trash_list_cpp {

QFont sized(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

QFont nameFont(const QFont& base) { return sized(base, 15); }
QFont previewFont(const QFont& base) { return sized(base, 14); }
QFont footerFont(const QFont& base) { return sized(base, 12); }

constexpr int kLineGap = 6; // between the name, the preview and the footer

// Rounded up, so a font height of 17.2 reserves 18 pixels and the text is not clipped.
int lineHeight(const QFont& font) { return int(std::ceil(QFontMetricsF(font).height())); }

} // namespace chapter_trash_list_cpp

using namespace chapter_trash_list_cpp;

void ChapterTrashModel::setRows(const QList<ChapterTrashRow>& rows)
{
    // Both caches are emptied before the base takes the new rows, so that data asked for during
    // the change does not meet old previews or stretches marked as read.
    _previews.clear();
    _readStretches.clear();
    CardRowModel::setRows(rows);
}

void ChapterTrashModel::readStretchOf(int row) const
{
    // Integer division groups the rows: if a stretch were 50 rows, row 120 would fall in stretch
    // 2, rows 100 to 149. The loop below stops earlier at the end of the list.
    const int stretch = row / kPreviewStretch;
    if (_readStretches.contains(stretch))
        return;
    // Marked before the read and whatever it returns, so a stretch whose read failed is not tried
    // again at each paint, only after the next setRows.
    _readStretches.insert(stretch);
    QList<qint64> ids;
    for (int i = stretch * kPreviewStretch; i < std::min<int>(int(_rows.size()), (stretch + 1) * kPreviewStretch); ++i)
        ids.append(_rows.at(i).id);
    _previews.insert(_readPreviews(ids));
}

QVariant ChapterTrashModel::data(const QModelIndex& index, int role) const
{
    const ChapterTrashRow* row = rowAt(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row->name;
    if (role == RowRole) {
        // Without a reader the row goes out with whatever preview it already holds.
        if (!_readPreviews)
            return QVariant::fromValue(*row);
        readStretchOf(index.row());
        // The preview is put into a copy and _rows stays unchanged; an id without a preview gets
        // an empty one.
        ChapterTrashRow shown = *row;
        shown.preview = _previews.value(row->id);
        return QVariant::fromValue(shown);
    }
    return {};
}

// The gap is taken from the top only, so neighbouring cards are one kGap apart and not two.
QRect ChapterTrashDelegate::cardRect(const QRect& rowRect) { return rowRect.adjusted(kSide, kGap, -kSide, 0); }

int ChapterTrashDelegate::layoutPreview(QTextLayout& layout, const QString& text, const QFont& font, double width)
{
    // Line breaks of the text count as lines: the preview shows the text's first paragraphs.
    QString shown = text;
    // QTextLayout breaks a line at the line separator character, not at '\n'. The swap is one
    // character for one, so text positions stay the same.
    shown.replace(u'\n', QChar::LineSeparator);
    return TextLines::layOut(layout, shown, font, width, kPreviewLines, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int ChapterTrashDelegate::previewLines(const ChapterTrashRow& row, const QFont& font, int width) const
{
    // A preview of white space alone takes no lines. The painting makes the same test, so both
    // leave out the same space.
    if (row.preview.trimmed().isEmpty())
        return 0;
    const auto known = _heights.constFind(row.id);
    // One count is kept per id, together with its width. A count measured at width 300 is not used
    // at 280: the text is laid out again and the new pair replaces the old.
    if (known != _heights.constEnd() && known->first == width)
        return known->second;
    QTextLayout layout;
    const int lines = layoutPreview(layout, row.preview, font, width);
    _heights.insert(row.id, {width, lines});
    return lines;
}

QSize ChapterTrashDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChapterTrashRow row = index.data(ChapterTrashModel::RowRole).value<ChapterTrashRow>();
    // The side margin and padding are taken off twice, as the painting does, so lines wrap alike
    // in both. The lower bound of 1 covers a view still narrower than its margins.
    const int textWidth = std::max(1, option.rect.width() - 2 * (kSide + kPadding));
    const QFont preview = previewFont(option.font);
    const int lines = previewLines(row, preview, textWidth);
    // The sum follows the painting from top to bottom: gap, padding, name, line gap, then the
    // preview with its own line gap if it has lines, then footer and padding. With a two-line
    // preview, two line heights and 6 pixels are added.
    int height = kGap + kPadding + lineHeight(nameFont(option.font)) + kLineGap;
    if (lines > 0)
        height += lines * lineHeight(preview) + kLineGap;
    height += lineHeight(footerFont(option.font)) + kPadding;
    return QSize(option.rect.width(), height);
}

void ChapterTrashDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChapterTrashRow row = index.data(ChapterTrashModel::RowRole).value<ChapterTrashRow>();
    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor ink = QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626));
    const QColor card = QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF));
    const QColor grey = QColor::fromRgba(0xFF999999);

    const QRectF box = cardRect(option.rect);
    CardRowList::paintCard(p, box, card, CardRowList::isHot(option),
                           QPen(ThemeUtils::withOpacity(QColor::fromRgba(0xFFCCCCCC), 0.3), 1));
    // The view uses one painter for many rows, so the pen, font and hint set here are put back at
    // the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const QRectF inner = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    double y = inner.top();
    const QFont name = nameFont(option.font);
    p->setFont(name);
    p->setPen(ink);
    const int nameHeight = lineHeight(name);
    p->drawText(QRectF(inner.left(), y, inner.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetricsF(name).elidedText(row.name, Qt::ElideRight, inner.width()));
    y += nameHeight + kLineGap;

    const QFont preview = previewFont(option.font);
    if (!row.preview.trimmed().isEmpty()) {
        QTextLayout layout;
        const int lines = layoutPreview(layout, row.preview, preview, inner.width());
        p->setPen(ThemeUtils::withOpacity(ink, 0.8));
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout.lineAt(i);
            // Only the last line laid out can be cut. If 90 characters wrap at 30 and two lines
            // are shown, the second ends at 60, short of 90, and gets the ellipsis.
            const bool cut = i == lines - 1 && line.textStart() + line.textLength() < layout.text().size();
            if (!cut) {
                // The line adds its own offset within the layout, so y stays at the top of the
                // preview for each line.
                line.draw(p, QPointF(inner.left(), y));
                continue;
            }
            // The last line shown ends with an ellipsis when more text follows.
            const QString rest = layout.text().mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            // The painter still has the name's font, and drawText, unlike a laid-out line, depends
            // on it. The text runs from this line's start to the very end, so eliding has enough
            // to fill the width.
            p->setFont(preview);
            p->drawText(QRectF(inner.left(), y + line.y(), inner.width(), line.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QFontMetricsF(preview).elidedText(rest, Qt::ElideRight, inner.width()));
        }
        // Moves on by the same line height that sizeHint counted, which keeps the footer inside
        // the reserved space.
        y += lines * lineHeight(preview) + kLineGap;
    }

    const QFont footer = footerFont(option.font);
    p->setFont(footer);
    p->setPen(grey);
    const QRectF footerBox(inner.left(), y, inner.width(), lineHeight(footer));
    p->drawText(footerBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.count);
    p->drawText(footerBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.timeText());
    p->restore();
}

ChapterTrashList::ChapterTrashList(QWidget* parent)
    : CardRowList(parent), _model(new ChapterTrashModel(this)), _delegate(new ChapterTrashDelegate(this))
{
    setItemDelegate(_delegate);
    setModel(_model);
    // Thousands of cards of measured height: the first batch shows while the rest is laid out.
    setLayoutMode(QListView::Batched);
    // A layout batch is as long as a preview stretch, so laying out the first cards does not read
    // the previews of the whole list.
    setBatchSize(ChapterTrashModel::kPreviewStretch);
}

void ChapterTrashList::setRows(const QList<ChapterTrashRow>& rows)
{
    // The counts are kept by id, and a record may come back with other text. They must be gone
    // before the model changes and the view asks for sizes again.
    _delegate->clearHeights();
    _model->setRows(rows);
}

QRect ChapterTrashList::cardRect(int row) const
{
    return model() ? ChapterTrashDelegate::cardRect(visualRect(model()->index(row, 0))) : QRect();
}
