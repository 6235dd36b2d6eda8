/*
 * Supplies the rows, sizes and painting for the timelines tab's two lists, and turns a sideways
 * drag in the chip row into a pair of row numbers. The models fetch their rows from the
 * controller's state through a weak pointer, and the delegates read them back by role. Each
 * delegate measures in sizeHint and draws in paint with the same fonts and paddings, so a change
 * to one needs the same change in the other. The chip view only reports drags and right clicks
 * through its callbacks; it reorders nothing itself.
 */
#include "app/pages/my_book/book_detail/timeline_lists.h"

#include "app/pages/my_book/book_detail/timeline_controller.h"
#include "app/utils/theme_utils.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace timeline_lists_detail {

QFont sized(const QFont& base, double points, bool bold = false)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The margin lies outside the card's border and the padding inside it; sizeHint and paint both
// subtract them to get the remark's width.
constexpr int kCardMargin = 12;
constexpr int kCardPadding = 12;
constexpr int kRemarkLines = 3;

// The remark's lines in the width, at most three, the last one cut with "…".
QStringList remarkLines(const QString& remark, const QFont& font, int width)
{
    QStringList lines;
    const QFontMetrics metrics(font);
    QString text = remark;
    // QTextLayout breaks lines at the line separator but not at '\n'. The swap is one character
    // for one, so the positions the layout reports still fit this text.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < kRemarkLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it has to be set before textStart and
        // textLength are read and before the next line is created.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
        // Text left over after the third line marks it as cut. For "a\nb\nc\nd" the third line
        // ends at position 6 of 7, so it becomes "c……"; for "a\nb\nc" it ends at 5 of 5 and stays
        // as it is. A line too wide with the dots added is shortened by elidedText.
        if (lines.size() == kRemarkLines && line.textStart() + line.textLength() < text.size())
            lines.last() = metrics.elidedText(lines.last() + u"……"_s, Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

// Takes the viewport's width when the option belongs to an item view, and the option's own
// rectangle otherwise. The measured remark wraps like the painted one as long as the painted row
// is as wide as the viewport.
int rowWidth(const QStyleOptionViewItem& option)
{
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace timeline_lists_detail

using namespace timeline_lists_detail;

// ---- Models ----------------------------------------------------------------------------------------

TimelineTypeModel::TimelineTypeModel(TimelineController* controller, QObject* parent)
    : TimelineTypeModelBase(
          [c = QPointer<TimelineController>(controller)] { return c ? &c->state.types : nullptr; }, parent)
{
}

// Like the type model, this passes the base a getter instead of a list: it yields the address of
// the list in the controller's state, or null once the controller is gone. The page resets both
// models when the controller reports an update.
TimelineListModel::TimelineListModel(TimelineController* controller, QObject* parent)
    : TimelineListModelBase(
          [c = QPointer<TimelineController>(controller)] { return c ? &c->state.timelines : nullptr; }, parent)
{
}

QVariant TimelineListModel::data(const QModelIndex& index, int role) const
{
    const TimeLineBox* timeline = timelineAt(index);
    if (!timeline)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return timeline->name;
    // A missing remark is returned as an empty string, which the card delegate takes as "no remark
    // block".
    if (role == RemarkRole)
        return timeline->remark.value_or(QString());
    return {};
}

// ---- Delegates -------------------------------------------------------------------------------------

QSize TimelineChipDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(sized(option.font, 12.5));
    // The 8 is the 4 px that paint leaves free on either side, and the 24 gives the name 12 px to
    // each border. A name 50 px wide makes an item of 82 px with a chip of 74 px. The height
    // equals the view's fixed height.
    return {metrics.horizontalAdvance(index.data().toString()) + 24 + 8, 40};
}

void TimelineChipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = index.data(TimelineTypeModel::SelectedRole).toBool();
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const QColor ink = selected ? accent : ThemeUtils::withOpacity(textColor, 0.6);
    const QRectF chip = QRectF(option.rect).adjusted(4, 6, -4, -6);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1));
    painter->setBrush(selected ? ThemeUtils::withOpacity(accent, 0.15) : QColor(Qt::transparent));
    // The half-pixel inset centres the 1 px pen on whole pixels, which keeps the border sharp and
    // inside the chip.
    painter->drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter->setFont(sized(option.font, 12.5));
    painter->setPen(ink);
    painter->drawText(chip, Qt::AlignCenter, index.data().toString());
    painter->restore();
}

QSize TimelineCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Mirrors paint's inner rectangle: a 300 px viewport leaves 300 - 24 - 24 = 252 px. The floor
    // of 40 keeps a very narrow view from giving a zero or negative wrapping width.
    const int inner = std::max(40, rowWidth(option) - 2 * kCardMargin - 2 * kCardPadding);
    const QFontMetrics name(sized(option.font, 14.5, true));
    int height = kCardPadding * 2 + name.height();
    const QString remark = index.data(TimelineListModel::RemarkRole).toString();
    if (!remark.isEmpty()) {
        const QFont font = sized(option.font, 13.5);
        height += 4 + int(remarkLines(remark, font, inner).size()) * QFontMetrics(font).lineSpacing();
    }
    // The extra 8 is the gap of 4 px above and below the card in paint. With a name 20 px high and
    // two remark lines of 18 px, the card is 24 + 20 + 4 + 36 = 84 px and the row 92 px.
    return {rowWidth(option), height + 8};
}

void TimelineCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(kCardMargin, 4, -kCardMargin, -4);
    painter->setPen(QPen(borderColor, 1));
    painter->setBrush(cardColor);
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QRectF inner = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    const QFont nameFont = sized(option.font, 14.5, true);
    const QFontMetrics name(nameFont);
    painter->setFont(nameFont);
    painter->setPen(textColor);
    painter->drawText(QRectF(inner.left(), inner.top(), inner.width(), name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      name.elidedText(index.data().toString(), Qt::ElideRight, int(inner.width())));
    const QString remark = index.data(TimelineListModel::RemarkRole).toString();
    if (!remark.isEmpty()) {
        const QFont font = sized(option.font, 13.5);
        const int spacing = QFontMetrics(font).lineSpacing();
        painter->setFont(font);
        painter->setPen(ThemeUtils::withOpacity(textColor, 0.8));
        // The same 4 px gap between name and remark that sizeHint counts.
        qreal y = inner.top() + name.height() + 4;
        for (const QString& line : remarkLines(remark, font, int(inner.width()))) {
            painter->drawText(QRectF(inner.left(), y, inner.width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += spacing;
        }
    }
    painter->restore();
}

// ---- The chip row ----------------------------------------------------------------------------------

TimelineChipView::TimelineChipView(QWidget* parent) : QListView(parent)
{
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(40);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
}

int TimelineChipView::contentExtent() const
{
    if (!model() || model()->rowCount() == 0)
        return 0;
    // visualRect is relative to the scrolled viewport, so the scroll offset is added back, and
    // QRect::right() is one less than the true edge. A last chip 82 px wide at content position
    // 200, scrolled by 50, has its right at 231, which gives 231 + 1 + 50 = 282.
    return visualRect(model()->index(model()->rowCount() - 1, 0)).right() + 1 + horizontalOffset();
}

QSize TimelineChipView::sizeHint() const
{
    return {contentExtent() + 2, height()};
}

void TimelineChipView::mousePressEvent(QMouseEvent* event)
{
    _press.press(*this, *event);
    QListView::mousePressEvent(event);
}

void TimelineChipView::mouseMoveEvent(QMouseEvent* event)
{
    // Once the press has become a drag, the base class no longer sees the moves, so its own
    // handling of them stays out of the way.
    if (_press.move(*event)) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TimelineChipView::mouseReleaseEvent(QMouseEvent* event)
{
    // A negative row means that no drag took place; the base class then gets the release, which it
    // needs to report a click.
    const int from = _press.release();
    if (from < 0) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    unsetCursor();
    // The base class saw the press but does not see this release, so the view's state is put back
    // by hand.
    setState(NoState);
    const QPoint pos = event->position().toPoint();
    const int n = model() ? model()->rowCount() : 0;
    const QModelIndex at = indexAt(pos);
    // A drop off any chip goes to the first place when it is left of the viewport and to the last
    // place otherwise. With no rows both results fail the range check below, and a chip dropped on
    // itself is not reported.
    const int to = at.isValid() ? at.row() : (pos.x() < 0 ? 0 : n - 1);
    if (onReorder && to >= 0 && to < n && to != from)
        onReorder(from, to);
}

void TimelineChipView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && onContextMenu)
        onContextMenu(index, event->pos());
    // Accepted even where there is no chip, so that the event does not travel on to the parent
    // widget.
    event->accept();
}
