/*
 * Supplies the version list's rows, paints each as a two-line card and joins both in the list
 * widget. The model hands a whole row to the delegate through RowRole, and the delegate derives
 * every colour from the row's selected flag and the theme. Updates that keep the ids in place are
 * sent as single row changes, so selecting another version does not reset the view.
 */
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_list.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>


// Moving the selection from one version to another changes two rows and sends two dataChanged
// signals. A deleted or added version alters the size or the ids and goes to the base class
// instead.
void ChapterHistoryListModel::setRows(const QList<ChapterHistoryRow>& rows)
{
    bool sameIds = rows.size() == _rows.size();
    for (int i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).id == _rows.at(i).id;
    if (!sameIds) {
        CardRowModel::setRows(rows);
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const ChapterHistoryRow& a = _rows.at(i);
        const ChapterHistoryRow& b = rows.at(i);
        // The reference a points into _rows, so the comparison has to come before the row is
        // overwritten.
        const bool changed = a.title != b.title || a.label != b.label || a.time != b.time || a.count != b.count ||
                             a.selected != b.selected;
        _rows[i] = b;
        if (changed)
            Q_EMIT dataChanged(index(i), index(i));
    }
}

QVariant ChapterHistoryListModel::data(const QModelIndex& index, int role) const
{
    const ChapterHistoryRow* row = rowAt(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString(row->title + u' ' + row->label);
    if (role == RowRole)
        return QVariant::fromValue(*row);
    return {};
}

// The index is ignored: each row is 80 pixels high, 72 for the card and 8 for the gap, which is
// what setUniformItemSizes() in the list relies on.
QSize ChapterHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), kRowHeight + kGap);
}

void ChapterHistoryRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChapterHistoryRow row = index.data(ChapterHistoryListModel::RowRole).value<ChapterHistoryRow>();
    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const QColor text = QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626));
    const QColor card = row.selected ? ThemeUtils::withOpacity(accent, 0.15)
                                     : QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF));
    const QColor titleInk = row.selected ? accent : text;
    const QColor labelInk = row.selected ? ThemeUtils::withOpacity(accent, 0.5) : text;
    const QColor minorInk = row.selected ? ThemeUtils::withOpacity(accent, 0.5) : QColor::fromRgba(0xFF999999);

    // Half the gap goes above the card and half below, 4 pixels each, so two neighbouring cards
    // stand 8 apart.
    const QRectF box = QRectF(option.rect).adjusted(12, kGap / 2.0, -12, -kGap / 2.0);
    // The selected card keeps its tint under the mouse; only the others get the hot look.
    CardRowList::paintCard(p, box, card, !row.selected && CardRowList::isHot(option));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const QRectF inner = box.adjusted(12, 10, -12, -10);
    QFont small = option.font;
    small.setPixelSize(12);
    QFont big = option.font;
    big.setPixelSize(15);
    const QFontMetricsF smallMetrics(small);
    const QFontMetricsF bigMetrics(big);
    const double labelWidth = smallMetrics.horizontalAdvance(row.label);
    // A 72 pixel card less 10 above and below leaves 52, so each line gets 26.
    const double firstLine = inner.height() / 2;

    p->setFont(big);
    p->setPen(titleInk);
    // The label is measured first and is never shortened; the title gets what is left less 8
    // pixels and is elided. With 300 inside and a 40 pixel label the title has 252. The lower
    // bound of 0 stops a narrow list from giving a negative width.
    const QRectF titleBox(inner.left(), inner.top(), std::max(0.0, inner.width() - labelWidth - 8), firstLine);
    p->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                bigMetrics.elidedText(row.title, Qt::ElideRight, titleBox.width()));
    p->setFont(small);
    p->setPen(labelInk);
    p->drawText(QRectF(inner.right() - labelWidth, inner.top(), labelWidth, firstLine),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.label);

    // Time and count share this rectangle, one aligned left and the other right.
    const QRectF second(inner.left(), inner.top() + firstLine, inner.width(), inner.height() - firstLine);
    p->setPen(minorInk);
    p->drawText(second, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.time);
    p->drawText(second, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.count);
    p->restore();
}

ChapterHistoryList::ChapterHistoryList(QWidget* parent) : CardRowList(parent), _model(new ChapterHistoryListModel(this))
{
    setUniformItemSizes(true);
    setItemDelegate(new ChapterHistoryRowDelegate(this));
    setModel(_model);
}
