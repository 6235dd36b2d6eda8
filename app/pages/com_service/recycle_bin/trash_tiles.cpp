/*
 * Measures and paints the recycle bin's planning entries straight from the tiles held in one list
 * model. For the full-width items, sizeHint and paint both go through geometry, so the height
 * reserved for a row and the places of its parts come from the same calculation. The relation
 * tiles share nameBox in the same way. Both delegates remember sizes by tile id and trust them
 * only while the tile's updateTime is unchanged; whatever else alters a size needs clearCache, or
 * setRowWidth for a new width.
 */
#include "app/pages/com_service/recycle_bin/trash_tiles.h"

#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/utils/text_lines.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/highlight_text_painter.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>
#include <algorithm>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace trash_tiles_detail {

constexpr int kAttrPadV = 2;
constexpr int kAttrGap = 6;
constexpr int kChipPadH = 4;
constexpr int kChipPadV = 2;
constexpr int kChipGap = 5;
constexpr int kChipRowGap = 4;

QColor borderColor() { return ThemeUtils::withOpacity(QColor::fromRgba(0xFFCCCCCC), 0.3); }

// A theme that sets no card colour gets opaque white.
QColor cardColor() { return QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF)); }

QColor inkColor() { return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black); }

// The number of lines the text takes at the width, broken anywhere, at most `maxLines`.
int lineCount(const QString& text, const QFont& font, int width, int maxLines)
{
    // Line breaks become spaces, so a title with several paragraphs is measured as one running
    // text.
    QString flat = text;
    flat.replace(u'\n', u' ').replace(u'\r', u' ');
    QTextLayout layout;
    // An empty text still counts as one line, which keeps a nameless tile as high as a named one.
    return std::max(1, TextLines::layOut(layout, flat, font, width, maxLines, QTextOption::WrapAnywhere));
}

} // namespace trash_tiles_detail

using namespace trash_tiles_detail;

// ---- model -------------------------------------------------------------------------------------

void TrashTileModel::setTiles(QList<TrashTile> tiles)
{
    // The whole list is replaced under a reset, so views drop their old indexes. The delegates'
    // caches are not touched here: a tile with the same id and updateTime keeps its remembered
    // size.
    beginResetModel();
    _tiles = std::move(tiles);
    endResetModel();
}

QVariant TrashTileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _tiles.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _tiles[index.row()].title;
    return {};
}

// ---- cards, timelines and mind maps -----------------------------------------------------------

TrashTileDelegate::TrashTileDelegate(QObject* parent)
    : QStyledItemDelegate(parent), _titleFont(planningFont(15, QFont::DemiBold)), _remarkFont(planningFont(14)),
      _smallFont(planningFont(13))
{
}

void TrashTileDelegate::setRowWidth(int width)
{
    // Setting the same width again keeps the cache. A new width changes where text and chips wrap,
    // so no remembered height can be used; the view is not told from here.
    if (width == _rowWidth)
        return;
    _rowWidth = width;
    _heights.clear();
}

// Walks down the item with y as the next free pixel, placing each part and moving y past it. The
// tile's rectangle starts without a height and gets its bottom last. Parts that are empty add
// neither height nor gap.
TrashTileGeometry TrashTileDelegate::geometry(const TrashTile& tile, const QRect& row) const
{
    TrashTileGeometry g;
    // A row 400 wide gives a tile of 400 - 2 * 16 = 368, and with a padding of 12 on both sides
    // the text gets 344. The lower bounds keep the widths positive in a very narrow list.
    g.tile = QRect(row.left() + kMarginH, row.top() + kMarginTop, std::max(40, row.width() - 2 * kMarginH), 0);
    const int left = g.tile.left() + tile.padding.left();
    const int width = std::max(20, g.tile.width() - tile.padding.left() - tile.padding.right());
    int y = g.tile.top() + tile.padding.top();

    g.titleLines = planningWrapLines(tile.title, _titleFont, width, kTitleLines);
    // An empty title keeps one blank line, so the item never collapses to its padding.
    if (g.titleLines.isEmpty())
        g.titleLines << QString();
    g.title = QRect(left, y, width, int(g.titleLines.size()) * QFontMetrics(_titleFont).lineSpacing());
    // QRect::bottom() is the last pixel inside the rectangle, hence the one added to reach the
    // next free one.
    y = g.title.bottom() + 1;

    if (!tile.remark.isEmpty()) {
        y += kPartGap;
        g.remarkLines = planningWrapLines(tile.remark, _remarkFont, width, kRemarkLines);
        g.remark = QRect(left, y, width, int(g.remarkLines.size()) * QFontMetrics(_remarkFont).lineSpacing());
        y = g.remark.bottom() + 1;
    }

    const QFontMetrics small(_smallFont);
    if (!tile.attrs.isEmpty()) {
        y += kPartGap;
        for (qsizetype i = 0; i < tile.attrs.size(); ++i) {
            g.attrRows.append(QRect(left, y, width, small.height() + 2 * kAttrPadV));
            y += small.height() + 2 * kAttrPadV;
        }
    }

    if (!tile.tags.isEmpty()) {
        y += kPartGap;
        const int chipHeight = small.height() + 2 * kChipPadV;
        int x = left;
        for (const QString& tag : tile.tags) {
            // A tag longer than the row is cut to the row's width here and elided when painted.
            const int w = std::min(width, small.horizontalAdvance(tag) + 2 * kChipPadH + 2);
            // The first chip of a row never wraps, or a full-width chip would leave an empty row
            // above it. In a width of 344, a chip of 200 puts the next one at 205; if that is 150
            // wide it would end at 355, so it starts a new row.
            if (x > left && x + w > left + width) {
                x = left;
                y += chipHeight + kChipRowGap;
            }
            g.tagChips.append(QRect(x, y, w, chipHeight));
            x += w + kChipGap;
        }
        // Until here y is the top of the last chip row, so that row's height is still to be added.
        y += chipHeight;
    }

    y += tile.padding.bottom();
    g.tile.setBottom(y - 1);
    // The height counts from the row's top and so includes the margin above the tile. There is
    // none below: the next row's top margin separates the two.
    g.height = g.tile.bottom() + 1 - row.top();
    return g;
}

QSize TrashTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The tiles are read from the model itself, not through roles, so behind a proxy model the
    // cast fails and the row gets no size.
    const auto* model = qobject_cast<const TrashTileModel*>(index.model());
    if (!model || index.row() >= model->tiles().size())
        return {};
    const TrashTile& tile = model->tiles()[index.row()];
    auto it = _heights.constFind(tile.id);
    // A record edited since it was measured has another updateTime and is measured again.
    if (it != _heights.constEnd() && it->first == tile.updateTime)
        return QSize(_rowWidth, it->second);
    // The rectangle needs no height: geometry reads only its left, top and width.
    const int height = geometry(tile, QRect(0, 0, _rowWidth, 0)).height;
    _heights.insert(tile.id, {tile.updateTime, height});
    return QSize(_rowWidth, height);
}

void TrashTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TrashTileModel*>(index.model());
    if (!model || index.row() >= model->tiles().size())
        return;
    const TrashTile& tile = model->tiles()[index.row()];
    // The layout is done afresh for the real rectangle. Its width has to equal the row width given
    // to setRowWidth, or the lines may wrap differently from the height that was reserved.
    const TrashTileGeometry g = geometry(tile, option.rect);
    const QColor ink = inkColor();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(borderColor(), 1));
    QColor fill = cardColor();
    // Hovering darkens a light card slightly and lightens a dark one, so it shows in both themes.
    if (option.state & QStyle::State_MouseOver)
        fill = fill.lightness() > 128 ? fill.darker(104) : fill.lighter(115);
    painter->setBrush(fill);
    // The half-pixel inset puts the one-pixel outline on whole pixels, which keeps it sharp under
    // antialiasing.
    painter->drawRoundedRect(QRectF(g.tile).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    planningPaintLines(*painter, g.title, g.titleLines, _titleFont, ink);
    if (!g.remarkLines.isEmpty())
        planningPaintLines(*painter, g.remark, g.remarkLines, _remarkFont, ThemeUtils::withOpacity(ink, 0.8));
    for (qsizetype i = 0; i < tile.attrs.size() && i < g.attrRows.size(); ++i)
        planningPaintAttr(*painter, g.attrRows[i].adjusted(0, kAttrPadV, 0, -kAttrPadV), tile.attrs[i], _smallFont, ink,
                          kAttrGap);
    painter->setFont(_smallFont);
    const QFontMetrics small(_smallFont);
    for (qsizetype i = 0; i < tile.tags.size() && i < g.tagChips.size(); ++i) {
        painter->setPen(QPen(borderColor(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(g.tagChips[i]).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter->setPen(ink);
        painter->drawText(g.tagChips[i], Qt::AlignCenter,
                          small.elidedText(tile.tags[i], Qt::ElideRight, g.tagChips[i].width() - 2 * kChipPadH));
    }
    painter->restore();
}

// ---- relation graphs ---------------------------------------------------------------------------

RelationTileDelegate::RelationTileDelegate(QObject* parent)
    : QStyledItemDelegate(parent), _nameFont(planningFont(14))
{
}

// The qualified name is needed: a plain inkColor() would find this member and call itself.
QColor RelationTileDelegate::inkColor() const { return trash_tiles_detail::inkColor(); }

// The returned height is a number of lines, not pixels; sizeHint multiplies it by the line
// spacing. The width is the name's own plus one, up to the limit: 100 gives 101, while 500 gives
// 260 and wraps.
QSize RelationTileDelegate::nameBox(const TrashTile& tile) const
{
    const QFontMetrics metrics(_nameFont);
    QString flat = tile.title;
    flat.replace(u'\n', u' ').replace(u'\r', u' ');
    const int width = std::clamp(metrics.horizontalAdvance(flat) + 1, 1, kMaxNameWidth);
    return QSize(width, lineCount(flat, _nameFont, width, kNameLines));
}

QSize RelationTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TrashTileModel*>(index.model());
    if (!model || index.row() >= model->tiles().size())
        return {};
    const TrashTile& tile = model->tiles()[index.row()];
    auto it = _sizes.constFind(tile.id);
    if (it != _sizes.constEnd() && it->first == tile.updateTime)
        return it->second;
    const QSize name = nameBox(tile);
    const int textHeight = name.height() * QFontMetrics(_nameFont).lineSpacing();
    // A name 101 wide takes 16 + 101 + 16 = 133, or 152 with the link mark and its gap. The search
    // text plays no part in the size, so a new keyword leaves the cache valid.
    const QSize size(kPadH + name.width() + (tile.linked ? kMarkGap + kMarkSize : 0) + kPadH,
                     kPadV + std::max(textHeight, kMarkSize) + kPadV);
    _sizes.insert(tile.id, {tile.updateTime, size});
    return size;
}

void RelationTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TrashTileModel*>(index.model());
    if (!model || index.row() >= model->tiles().size())
        return;
    const TrashTile& tile = model->tiles()[index.row()];
    const QColor ink = inkColor();
    const QRect box = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0, 0, 0, 31), 1));
    QColor fill = ThemeUtils::withOpacity(cardColor(), 0.45);
    if (option.state & QStyle::State_MouseOver)
        fill = ThemeUtils::withOpacity(cardColor(), 0.8);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QSize name = nameBox(tile);
    HighlightTextPainter text;
    text.font = _nameFont;
    text.color = ink;
    text.highlight = QColor(Qt::red);
    text.maxLines = kNameLines;
    const QRect nameRect(box.left() + kPadH, box.top() + kPadV, name.width(), box.height() - 2 * kPadV);
    const int used = text.paint(*painter, nameRect, tile.title, _keyword);
    if (tile.linked) {
        const QColor markColor = ThemeUtils::withOpacity(ink, 0.38);
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The rendered mark is shared by all tiles and made again only when its colour changes, as
        // with the theme, or when painting moves to a device of another pixel ratio.
        if (_mark.isNull() || _markColor != markColor || !qFuzzyCompare(_mark.devicePixelRatio(), ratio)) {
            _mark = VnSvgImage::render(u"assets/images/svg/ic_svg_relation.svg"_s, markColor, kMarkSize, ratio);
            _markColor = markColor;
        }
        // Centres the mark on the height reported by the text painter: 40 moves it down by 12. A
        // text lower than the mark leaves it at the top.
        const int top = box.top() + kPadV + std::max(0, (used - kMarkSize) / 2);
        painter->drawImage(QRect(nameRect.right() + 1 + kMarkGap, top, kMarkSize, kMarkSize), _mark);
    }
    painter->restore();
}
