/*
 * Holds the sort rows and paints them, with the measuring kept cheap enough for very long lists.
 * The view asks sizeHint for a row's height, which needs only the number of preview lines; paint
 * needs the lines themselves. Both draw on one cache of laid-out previews, valid for a single
 * width, and a quick estimate from character advances spares the layout of texts that are clearly
 * long enough. The caches are mutable because Qt's measuring and painting methods are const.
 */
#include "app/pages/my_book/chapter_sort/sort_row_delegate.h"

#include "app/utils/text_lines.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

void SortRowModel::setRows(QList<Row> rows)
{
    if (rows == _rows)
        return;
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

void SortRowModel::moveRow(int from, int to)
{
    // Equal indexes must return here: beginMoveRows refuses a move onto the same place, and
    // endMoveRows may not follow a refused begin.
    if (from < 0 || from >= _rows.size() || to < 0 || to >= _rows.size() || from == to)
        return;
    // The model's destination is the row before which it goes in the list as it is.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // QList::move wants the final index, unlike the call above: for 1 to 3, beginMoveRows gets 4
    // and this gets 3.
    _rows.move(from, to);
    endMoveRows();
}

QVariant SortRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row& row = _rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.name;
    if (role == PreviewRole)
        return row.preview;
    if (role == IconRole)
        return row.icon;
    return {};
}

SortRowDelegate::SortRowDelegate(const QFont& base, QObject* parent)
    : QStyledItemDelegate(parent), _nameFont(base), _previewFont(base)
{
    _nameFont.setPixelSize(kNameSize);
    _previewFont.setPixelSize(kPreviewSize);
    _nameHeight = QFontMetrics(_nameFont).height();
    _previewLineHeight = QFontMetrics(_previewFont).height();
}

int SortRowDelegate::textWidth(const QStyleOptionViewItem& option, bool withIcon) const
{
    // A row 400 wide leaves 400 - 16 - 48 = 336 for text, or 306 with an icon. The minimum of 1
    // keeps the width positive in a very narrow view.
    return std::max(1, option.rect.width() - kPaddingH - kHandleSpace - (withIcon ? kIconSide + kIconGap : 0));
}

const QImage& SortRowDelegate::icon(const QString& asset, double pixelRatio) const
{
    // The ratio is part of the key, so screens of different density each get their own rendering.
    const QString key = asset + QString::number(pixelRatio);
    auto it = _icons.find(key);
    if (it == _icons.end()) {
        const QColor ink = QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
        QImage image = VnSvgImage::render(asset, ink, kIconSide, pixelRatio);
        image.setDevicePixelRatio(pixelRatio);
        it = _icons.insert(key, image);
    }
    return *it;
}

QStringList SortRowDelegate::previewLines(const QString& text, int width) const
{
    // Line breaks depend on the width, so a new width makes all kept layouts void.
    if (width != _laidOutWidth) {
        _laidOut.clear();
        _laidOutWidth = width;
    }
    if (auto found = _laidOut.constFind(text); found != _laidOut.cend())
        return *found;
    QStringList lines =
        TextLines::fit(text, _previewFont, width, kPreviewLines, QTextOption::WrapAtWordBoundaryOrAnywhere).lines;
    _laidOut.insert(text, lines);
    return lines;
}

bool SortRowDelegate::fillsAllPreviewLines(const QString& text, int width) const
{
    // A line holds at most `width` of advance, so a text of more than (kPreviewLines - 1) lines'
    // width needs them all. Advances are read a character at a time, without shaping, and counted
    // at 90 %: a sum below what the laid-out text takes.
    if (_advances.empty())
        _advances.assign(0x10000, -1);
    // With a width of 336 the threshold is 3 * 336 = 1008. Characters with an advance of 12 count
    // 10.8 each, so the 94th (1015.2) settles it and the rest of the text is not read.
    const double needed = double(kPreviewLines - 1) * width;
    double sum = 0;
    for (const QChar c : text) {
        // Half of a surrogate pair has no advance of its own; the full layout decides instead.
        if (c.isSurrogate())
            return false;
        // Control characters such as line breaks add nothing, which can only keep the sum lower.
        if (c.unicode() < 0x20)
            continue;
        // The table has an entry for each 16-bit code unit, so the index is always in range.
        // Clamping below keeps a read advance from looking like the -1 mark.
        qint16& advance = _advances[c.unicode()];
        if (advance < 0)
            advance = qint16(std::clamp(QFontMetrics(_previewFont).horizontalAdvance(c), 0, 0x7FFF));
        sum += 0.9 * advance;
        if (sum > needed)
            return true;
    }
    return false;
}

int SortRowDelegate::previewLineCount(const QString& text, int width) const
{
    if (width == _laidOutWidth) {
        if (auto found = _laidOut.constFind(text); found != _laidOut.cend())
            return int(found->size());
    }
    // A false estimate does not mean fewer lines, only that the text has to be laid out to know.
    return fillsAllPreviewLines(text, width) ? kPreviewLines : int(previewLines(text, width).size());
}

QSize SortRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString preview = index.data(SortRowModel::PreviewRole).toString();
    // With a name height of 19, no icon and four preview lines of 16, the row is 24 + 19 + 4 + 64
    // = 111 high.
    int height = kPaddingV * 2 + std::max(_nameHeight, index.data(SortRowModel::IconRole).toString().isEmpty() ? 0 : kIconSide);
    if (!preview.isEmpty())
        height += 4 + previewLineCount(preview, textWidth(option)) * _previewLineHeight;
    return {option.rect.width(), height};
}

void SortRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& theme = RvThemeManager::getCommonConfig();
    painter->save();
    painter->fillRect(option.rect, QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF)));
    const QString iconAsset = index.data(SortRowModel::IconRole).toString();
    const int width = textWidth(option, !iconAsset.isEmpty());
    int left = option.rect.left() + kPaddingH;
    int top = option.rect.top() + kPaddingV;
    if (!iconAsset.isEmpty()) {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Centred on the name line; with a name height of 19 the icon starts half a unit above it.
        painter->drawImage(QRectF(left, top + (_nameHeight - kIconSide) / 2.0, kIconSide, kIconSide), icon(iconAsset, ratio));
        // The width was already reduced by the same 30, so the text's right edge stays where it is
        // without an icon.
        left += kIconSide + kIconGap;
    }
    painter->setFont(_nameFont);
    painter->setPen(QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626)));
    const QString name = QFontMetrics(_nameFont).elidedText(index.data().toString(), Qt::ElideRight, width);
    painter->drawText(QRect(left, top, width, _nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    top += _nameHeight + 4;
    const QString preview = index.data(SortRowModel::PreviewRole).toString();
    if (!preview.isEmpty()) {
        painter->setFont(_previewFont);
        painter->setPen(QColor::fromRgba(theme.secondaryTextColor.value_or(0xFF8C8C8C)));
        for (const QString& line : previewLines(preview, width)) {
            painter->drawText(QRect(left, top, width, _previewLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            top += _previewLineHeight;
        }
    }
    painter->restore();
}
