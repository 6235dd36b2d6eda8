/*
 * Sizes, paints and hit-tests the rows of two lists, card tiles and type chips, reading the
 * models' row lists directly instead of going through item data roles. For a tile, geometry() is
 * the one source of layout: sizeHint takes its height, paint draws into its rectangles and
 * editorEvent tests clicks against them, so a spacing changed there reaches all three. Tile
 * heights are cached per card for the current row width, so setRowWidth has to run before sizes
 * are asked for at a new width. Chips have a fixed height and a width that follows their name.
 */
#include "app/pages/my_book/book_detail/card_list_delegate.h"

#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/database/tables/record_helpers.h"
#include "app/utils/theme_utils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace card_list_delegate_detail {

constexpr int kRemarkLines = 3;
constexpr int kTagPadH = 6;
constexpr int kTagPadV = 2;
constexpr int kTagGap = 6;
constexpr int kTagTopPad = 2;

QString nameText(const CardBox& card)
{
    const QStringList aliases = RecordHelpers::alias(card);
    // All aliases share one pair of brackets: name "A" with aliases "b" and "c" gives "A (b、c)",
    // and without aliases the name stands alone.
    return aliases.isEmpty() ? card.name : card.name + u" ("_s + aliases.join(u"、"_s) + u')';
}

} // namespace card_list_delegate_detail

using namespace card_list_delegate_detail;

// ---- models ------------------------------------------------------------------------------------

void CardListModel::setRows(const QList<CardBox>& rows)
{
    // The rows are replaced between the two reset calls, so a view drops its old indexes and never
    // pairs them with the new list.
    beginResetModel();
    _rows = rows;
    endResetModel();
}

// Shifts the entry and emits nothing itself. Both places must be inside the list, as QList::move
// requires.
void CardListModel::moveRowData(int from, int to) { _rows.move(from, to); }

void CardTypeChipModel::setRows(const QList<CardTypeBox>& rows)
{
    beginResetModel();
    _rows = rows;
    endResetModel();
}

void CardTypeChipModel::moveRowData(int from, int to) { _rows.move(from, to); }

// ---- card tiles --------------------------------------------------------------------------------

CardTileDelegate::CardTileDelegate(std::optional<QColor> hostColor, QObject* parent)
    : QStyledItemDelegate(parent), _host(std::move(hostColor)), _nameFont(planningFont(15, QFont::DemiBold)),
      _remarkFont(planningFont(14)), _smallFont(planningFont(13))
{
}

QColor CardTileDelegate::textColor() const { return planningTextColor(_host); }

void CardTileDelegate::setRowWidth(int width)
{
    // An unchanged width keeps the cached heights; a new one voids them all, because the remark
    // and the tag chips wrap differently.
    if (width == _rowWidth)
        return;
    _rowWidth = width;
    _heights.clear();
}

CardTileGeometry CardTileDelegate::geometry(const CardBox& card, const QRect& row) const
{
    CardTileGeometry g;
    // The tile is inset by 10 at the sides and 5 at the top, and its height stays 0 until the
    // parts are placed. A row 300 wide at the origin gives a tile at (10, 5), 280 wide, whose
    // content starts at x 22 and is 256 wide.
    g.tile = QRect(row.left() + kTileGap, row.top() + kTileGap / 2, row.width() - 2 * kTileGap, 0);
    const int left = g.tile.left() + kPadding;
    // The floor keeps the content width positive: a row 40 wide leaves a tile of 20, and 20 - 24
    // would be -4.
    const int width = std::max(20, g.tile.width() - 2 * kPadding);
    int y = g.tile.top() + kPadding;
    const QFontMetrics nameMetrics(_nameFont);
    g.name = QRect(left, y, width, nameMetrics.height());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first free pixel below the part.
    y = g.name.bottom() + 1 + kPartGap;
    const QString remark = card.remark.value_or(QString());
    // A missing or empty remark takes no space, not even the gap after it.
    if (!remark.isEmpty()) {
        g.remarkLines = planningWrapLines(remark, _remarkFont, width, kRemarkLines);
        g.remark = QRect(left, y, width, int(g.remarkLines.size()) * QFontMetrics(_remarkFont).lineSpacing());
        y = g.remark.bottom() + 1 + kPartGap;
    }
    const QFontMetrics small(_smallFont);
    const QList<CardAttrEntity> attrs = RecordHelpers::attrs(card);
    // One rectangle per attribute in list order, so paint can pair the two by index.
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        g.attrLines.append(QRect(left, y, width, small.height()));
        y += small.lineSpacing();
    }
    if (!attrs.isEmpty())
        y += kPartGap;
    const QStringList tags = RecordHelpers::tags(card);
    if (!tags.isEmpty()) {
        int x = left;
        const int chipHeight = small.height() + 2 * kTagPadV;
        for (const QString& tag : tags) {
            const int w = std::min(width, small.horizontalAdvance(tag) + 2 * kTagPadH);
            // A chip that does not fit starts a new line, unless it is the first on its line,
            // which would only leave an empty line above it. In a width of 256, chips of 120, 120
            // and 40 start at offsets 0, 126 and then, as 252 + 40 is too wide, 0 on the next
            // line.
            if (x > left && x + w > left + width) {
                x = left;
                y += chipHeight + kTagGap;
            }
            g.tagChips.append(QRect(x, y + kTagTopPad, w, chipHeight));
            x += w + kTagGap;
        }
        // y still stands at the last chip line here, so that line's height is added once after the
        // loop.
        y += chipHeight + kTagTopPad + kPartGap;
    }
    g.tick = QRect(left, y, kTickSize, kTickSize);
    y = g.tick.bottom() + 1 + kPadding;
    g.tile.setBottom(y - 1);
    // The extra 10 covers the 5 above the tile and leaves 5 below it, which puts 10 between
    // neighbouring tiles.
    g.height = g.tile.height() + kTileGap;
    return g;
}

QSize CardTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CardListModel*>(index.model());
    if (!model || index.row() >= model->rows().size())
        return {};
    const CardBox& card = model->rows()[index.row()];
    auto it = _heights.constFind(card.id);
    // A cached height counts only while the card's update time is the same. Content changed
    // without a new update time keeps the old height until clearCache or a new width.
    if (it != _heights.constEnd() && it->first == card.updateTime)
        return QSize(_rowWidth, it->second);
    // The height does not depend on the row's position, so a row at the origin is enough.
    const int height = geometry(card, QRect(0, 0, _rowWidth, 0)).height;
    _heights.insert(card.id, {card.updateTime, height});
    return QSize(_rowWidth, height);
}

void CardTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CardListModel*>(index.model());
    if (!model || index.row() >= model->rows().size())
        return;
    const CardBox& card = model->rows()[index.row()];
    const CardTileGeometry g = geometry(card, option.rect);
    const QColor text = textColor();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(planningBorderColor(_host), 1));
    painter->setBrush(planningTileFill(_host));
    // The half-pixel inset puts the 1 wide border on pixel centres, so it stays sharp and inside
    // the tile.
    painter->drawRoundedRect(QRectF(g.tile).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    painter->setPen(text);
    painter->setFont(_nameFont);
    painter->drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(_nameFont).elidedText(nameText(card), Qt::ElideRight, g.name.width()));
    if (!g.remarkLines.isEmpty())
        planningPaintLines(*painter, g.remark, g.remarkLines, _remarkFont, ThemeUtils::withOpacity(text, 0.8));
    const QList<CardAttrEntity> attrs = RecordHelpers::attrs(card);
    // Bounded by both lists, as the attributes are read again here, apart from the read inside
    // geometry().
    for (qsizetype i = 0; i < attrs.size() && i < g.attrLines.size(); ++i)
        planningPaintAttr(*painter, g.attrLines[i], attrs[i], _smallFont, text, 8);
    painter->setFont(_smallFont);
    const QFontMetrics small(_smallFont);
    const QStringList tags = RecordHelpers::tags(card);
    for (qsizetype i = 0; i < tags.size() && i < g.tagChips.size(); ++i) {
        const QRectF chip = QRectF(g.tagChips[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(ThemeUtils::withOpacity(text, 0.5), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(chip, 5, 5);
        painter->setPen(text);
        painter->drawText(g.tagChips[i], Qt::AlignCenter,
                          small.elidedText(tags[i], Qt::ElideRight, g.tagChips[i].width() - 2 * kTagPadH));
    }
    // The tick box and its label.
    const bool ticked = card.isHighlight == 1;
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const QRectF box = QRectF(g.tick).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(ticked ? accent : ThemeUtils::withOpacity(text, 0.5), 1));
    painter->setBrush(ticked ? accent : QColor(Qt::transparent));
    painter->drawRoundedRect(box, 3, 3);
    if (ticked) {
        painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(box.left() + 3.5, box.center().y());
        tick.lineTo(box.left() + 6.5, box.bottom() - 4);
        tick.lineTo(box.right() - 3.5, box.top() + 4);
        // Without this the accent brush would also fill the area enclosed by the open tick path.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->setPen(text);
    // The offsets of 7 and 2 are repeated in editorEvent's tick area; change them together, or
    // clicks on the label miss.
    painter->drawText(QRect(g.tick.right() + 7, g.tick.top() - 2, g.name.width(), g.tick.height() + 4),
                      Qt::AlignLeft | Qt::AlignVCenter, u"名称高亮显示"_s);
    painter->restore();
}

bool CardTileDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // The tile acts on the release of the button; other events keep the base class's handling.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* cards = qobject_cast<const CardListModel*>(model);
    if (mouse->button() != Qt::LeftButton || !cards || index.row() >= cards->rows().size())
        return false;
    const CardTileGeometry g = geometry(cards->rows()[index.row()], option.rect);
    const QPoint at = mouse->position().toPoint();
    const QFontMetrics small(_smallFont);
    // Covers the box, the gap and the label text, so a click on the words works like one on the
    // box.
    const QRect tickArea(g.tick.left(), g.tick.top() - 2, g.tick.width() + 7 + small.horizontalAdvance(u"名称高亮显示"_s),
                         g.tick.height() + 4);
    // Tested before the tile, because the tick area lies inside it and would otherwise count as a
    // tap.
    if (tickArea.contains(at)) {
        if (onHighlight)
            onHighlight(index.row());
        return true;
    }
    // Clicks in the gaps around the tile belong to no card and stay unhandled.
    if (g.tile.contains(at)) {
        if (onTap)
            onTap(index.row());
        return true;
    }
    return false;
}

// ---- type chips --------------------------------------------------------------------------------

CardTypeChipDelegate::CardTypeChipDelegate(std::optional<QColor> hostColor, QObject* parent)
    : QStyledItemDelegate(parent), _host(std::move(hostColor)), _font(planningFont(13))
{
}

QSize CardTypeChipDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CardTypeChipModel*>(index.model());
    // A foreign model or a row out of range gives an empty name, so the hint is still a valid size
    // of 32 by 28.
    const QString name = model && index.row() < model->rows().size() ? model->rows()[index.row()].name : QString();
    // 8 of space after each chip.
    return QSize(QFontMetrics(_font).horizontalAdvance(name) + 24 + 8, kHeight);
}

void CardTypeChipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CardTypeChipModel*>(index.model());
    if (!model || index.row() >= model->rows().size())
        return;
    const CardTypeBox& type = model->rows()[index.row()];
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const QColor faded = ThemeUtils::withOpacity(planningTextColor(_host), 0.6);
    // Takes off the 8 of space that sizeHint added: a name 40 wide gets a row of 72 and a chip of
    // 64, which leaves 12 on each side of the text.
    const QRectF chip = QRectF(option.rect.adjusted(0, 0, -8, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(type.selected ? accent : faded, 1));
    painter->setBrush(type.selected ? ThemeUtils::withOpacity(accent, 0.15) : QColor(Qt::transparent));
    painter->drawRoundedRect(chip, 4, 4);
    painter->setFont(_font);
    painter->setPen(type.selected ? accent : faded);
    painter->drawText(chip, Qt::AlignCenter, type.name);
    painter->restore();
}
