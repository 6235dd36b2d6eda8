/*
 * Lays out, paints and handles clicks on the mark cards. The layout is computed in one place,
 * geometry(), which sizeHint, paint, editorEvent and helpEvent each call again for the row at
 * hand, so what is drawn and what reacts to the pointer stay in step. Nothing is cached between
 * calls, and a change to a part's size belongs in geometry(). The delegate reads marks straight
 * from FuBiListModel, so with another model it paints nothing and gives no size. Clicks leave
 * through onDone, onEdit and onLocate with the row number.
 */
#include "app/pages/my_book/book_detail/fu_bi_list_delegate.h"

#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace fu_bi_list_delegate_detail {

// Limit for the note and for the passage, each on its own.
constexpr int kMaxLines = 3;
constexpr int kAnchorPad = 8;
constexpr int kChevron = 14;
constexpr int kCheckSize = 16;
constexpr int kEditSize = 18;

} // namespace fu_bi_list_delegate_detail

using namespace fu_bi_list_delegate_detail;

// A full reset, so views drop their selection and measure the rows anew.
void FuBiListModel::setRows(const QList<FuBiBox>& rows)
{
    beginResetModel();
    _rows = rows;
    endResetModel();
}

// The fonts are made once here because measuring and painting have to use the same ones; a
// different font in paint would no longer fit the lines wrapped in geometry().
FuBiTileDelegate::FuBiTileDelegate(std::optional<QColor> hostColor, QObject* parent)
    : QStyledItemDelegate(parent), _host(std::move(hostColor)), _titleFont(planningFont(15, QFont::DemiBold)),
      _noteFont(planningFont(14)), _smallFont(planningFont(13))
{
}

QString FuBiTileDelegate::chapterText(const FuBiBox& mark)
{
    return mark.chapterName ? *mark.chapterName : u"-"_s;
}

// Works from top to bottom with y as the top of the next part. A part without text keeps a null
// rectangle or an empty line list and takes no room, which paint and editorEvent test for.
// QRect::bottom() is top + height - 1, hence the + 1 after each part.
FuBiTileGeometry FuBiTileDelegate::geometry(const FuBiBox& mark, const QRect& row) const
{
    FuBiTileGeometry g;
    // The gap is split between the row's top and bottom: a row 300 wide at (0, 0) gives a tile at
    // x 10, y 5, 280 wide. The height of 0 is filled in at the end.
    g.tile = QRect(row.left() + kTileGap, row.top() + kTileGap / 2, row.width() - 2 * kTileGap, 0);
    const int left = g.tile.left() + kPadding;
    // For that row the content is 280 - 24 = 256 wide; the floor of 20 keeps the wrapping width
    // positive in a very narrow list.
    const int width = std::max(20, g.tile.width() - 2 * kPadding);
    int y = g.tile.top() + kPadding;
    if (!mark.title.isEmpty()) {
        g.title = QRect(left, y, width, QFontMetrics(_titleFont).height());
        y = g.title.bottom() + 1 + kPartGap;
    }
    if (!mark.content.isEmpty()) {
        g.noteLines = planningWrapLines(mark.content, _noteFont, width, kMaxLines);
        g.note = QRect(left, y, width, int(g.noteLines.size()) * QFontMetrics(_noteFont).lineSpacing());
        y = g.note.bottom() + 1 + kPartGap;
    }
    const QFontMetrics small(_smallFont);
    // Without a marked passage there is no anchor box, so the chapter name is not shown and no
    // click on the card locates the mark.
    if (!mark.relativeContent.isEmpty()) {
        // Leaves room for the chevron and 4 pixels before it: 256 - 16 - 14 - 4 = 222.
        const int inner = std::max(20, width - 2 * kAnchorPad - kChevron - 4);
        g.chapter = QRect(left + kAnchorPad, y + kAnchorPad, inner, small.height());
        g.passageLines = planningWrapLines(mark.relativeContent.trimmed(), _smallFont, inner, kMaxLines);
        g.passage = QRect(left + kAnchorPad, g.chapter.bottom() + 1 + 4, inner,
                          int(g.passageLines.size()) * small.lineSpacing());
        // The box is set last, since its height follows from the wrapped passage.
        g.anchor = QRect(left, y, width, g.passage.bottom() + 1 + kAnchorPad - y);
        y = g.anchor.bottom() + 1 + kPartGap;
    }
    g.check = QRect(left, y, kCheckSize + 6 + small.horizontalAdvance(u"未完成"_s), kCheckSize);
    g.edit = QRect(left + width - kEditSize, y - 1, kEditSize, kEditSize);
    // The icon is 18 high and starts one pixel above the 16 high check, so it reaches lower and
    // decides the bottom edge.
    y = std::max(g.check.bottom(), g.edit.bottom()) + 1 + kPadding;
    g.tile.setBottom(y - 1);
    // With no title, note or passage the tile spans y 5 to 45, 41 high, and the row is 51, which
    // leaves 5 pixels below as above.
    g.height = g.tile.height() + kTileGap;
    return g;
}

QSize FuBiTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const FuBiListModel*>(index.model());
    if (!model || index.row() >= model->rows().size())
        return {};
    // Wraps at _rowWidth, while paint wraps at option.rect. The two widths have to agree, or the
    // text breaks into another number of lines than the row has height for.
    return QSize(_rowWidth, geometry(model->rows()[index.row()], QRect(0, 0, _rowWidth, 0)).height);
}

void FuBiTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const FuBiListModel*>(index.model());
    if (!model || index.row() >= model->rows().size())
        return;
    const FuBiBox& mark = model->rows()[index.row()];
    const FuBiTileGeometry g = geometry(mark, option.rect);
    const QColor text = planningTextColor(_host);
    const bool done = mark.isDone == 1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(planningBorderColor(_host), 1));
    painter->setBrush(planningTileFill(_host));
    // The half pixel inset puts the centre of the 1 pixel border in the middle of a pixel, so the
    // straight edges stay sharp under antialiasing.
    painter->drawRoundedRect(QRectF(g.tile).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (!g.title.isNull()) {
        painter->setFont(_titleFont);
        // A done mark is dimmed, the title to 0.7 and the note from 0.8 to 0.5.
        painter->setPen(done ? ThemeUtils::withOpacity(text, 0.7) : text);
        painter->drawText(g.title, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(_titleFont).elidedText(mark.title, Qt::ElideRight, g.title.width()));
    }
    if (!g.noteLines.isEmpty()) {
        painter->setFont(_noteFont);
        painter->setPen(ThemeUtils::withOpacity(text, done ? 0.5 : 0.8));
        // The same line spacing that gave the note its height in geometry().
        const int step = QFontMetrics(_noteFont).lineSpacing();
        for (qsizetype i = 0; i < g.noteLines.size(); ++i)
            painter->drawText(QRect(g.note.left(), g.note.top() + int(i) * step, g.note.width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter, g.noteLines[i]);
    }
    painter->setFont(_smallFont);
    const QFontMetrics small(_smallFont);
    if (!g.anchor.isNull()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ThemeUtils::withOpacity(text, 0.05));
        painter->drawRoundedRect(QRectF(g.anchor), 4, 4);
        painter->setPen(text);
        painter->drawText(g.chapter, Qt::AlignLeft | Qt::AlignVCenter,
                          small.elidedText(chapterText(mark), Qt::ElideRight, g.chapter.width()));
        painter->setPen(ThemeUtils::withOpacity(text, 0.6));
        const int step = small.lineSpacing();
        for (qsizetype i = 0; i < g.passageLines.size(); ++i)
            painter->drawText(QRect(g.passage.left(), g.passage.top() + int(i) * step, g.passage.width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter, g.passageLines[i]);
        const QRectF chevron(g.anchor.right() - kAnchorPad - kChevron, g.anchor.center().y() - kChevron / 2.0, kChevron,
                             kChevron);
        RvGlyphIcon::paint(*painter, RvGlyphIcon::Glyph::chevronRight, chevron, ThemeUtils::withOpacity(text, 0.6));
    }
    // The done check and its label.
    const QRectF box(g.check.left() + 0.5, g.check.top() + 0.5, kCheckSize - 1, kCheckSize - 1);
    painter->setPen(QPen(done ? kDoneGreen : ThemeUtils::withOpacity(text, 0.5), 1));
    painter->setBrush(done ? kDoneGreen : QColor(Qt::transparent));
    painter->drawEllipse(box);
    if (done) {
        painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        // The tick's points are relative to the circle: with the check at (0, 0) it runs from (4,
        // 8) down to (7, 11.5) and up to (12, 5).
        tick.moveTo(box.left() + 3.5, box.center().y());
        tick.lineTo(box.left() + 6.5, box.bottom() - 4);
        tick.lineTo(box.right() - 3.5, box.top() + 4.5);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->setPen(text);
    painter->drawText(QRect(g.check.left() + kCheckSize + 6, g.check.top() - 2, g.check.width(), g.check.height() + 4),
                      Qt::AlignLeft | Qt::AlignVCenter, done ? u"已完成"_s : u"未完成"_s);
    // The icon is rendered for the device's pixel ratio, so it stays sharp on a scaled screen.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage edit = VnSvgImage::render(u"assets/images/svg/ic_menu_edit.svg"_s, ThemeUtils::withOpacity(text, 0.7),
                                           kEditSize, ratio);
    if (!edit.isNull())
        painter->drawImage(QRectF(g.edit), edit);
    painter->restore();
}

bool FuBiTileDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Acting on the release alone gives one action per click; other events keep the base
    // behaviour.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* marks = qobject_cast<const FuBiListModel*>(model);
    if (mouse->button() != Qt::LeftButton || !marks || index.row() >= marks->rows().size())
        return false;
    const FuBiTileGeometry g = geometry(marks->rows()[index.row()], option.rect);
    const QPoint at = mouse->position().toPoint();
    // Counts the click as handled even when no action is set.
    const auto run = [&](const std::function<void(int)>& action) {
        if (action)
            action(index.row());
        return true;
    };
    // The smaller targets are tested before the tile, which contains them all and would otherwise
    // turn each click into an edit. This one is widened by 3 pixels above and below.
    if (g.check.adjusted(0, -3, 0, 3).contains(at))
        return run(onDone);
    // Four pixels more on each side make the 18 pixel icon a 26 pixel target.
    if (g.edit.adjusted(-4, -4, 4, 4).contains(at))
        return run(onEdit);
    if (!g.anchor.isNull() && g.anchor.contains(at))
        return run(onLocate);
    if (g.tile.contains(at))
        return run(onEdit);
    return false;
}

bool FuBiTileDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    const auto* marks = qobject_cast<const FuBiListModel*>(index.model());
    if (marks && index.row() < marks->rows().size() && event->type() == QEvent::ToolTip) {
        const FuBiTileGeometry g = geometry(marks->rows()[index.row()], option.rect);
        // The same margin as for the click, so the tip shows wherever the icon reacts.
        if (g.edit.adjusted(-4, -4, 4, 4).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), u"编辑"_s, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
