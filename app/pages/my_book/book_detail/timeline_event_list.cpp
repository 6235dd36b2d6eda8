/*
 * Feeds the event rows from the controller and paints them. The model keeps no copy of the events
 * but reads the controller's list, so reset() has to follow each change of that list for the view
 * to notice. The delegate gets the geometry of a row from layoutOf both when it reports the size
 * and when it paints, so the two agree as long as they are given the same width.
 * VerticalDashedLine draws the segments that join the dots of neighbouring rows.
 */
#include "app/pages/my_book/book_detail/timeline_event_list.h"

#include "app/pages/my_book/book_detail/timeline_event_controller.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QAbstractItemView>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace timeline_event_list_detail {

// Diameter of the dot, and also the width of the strip kept free between the two halves of a row.
constexpr int kDot = 15;
constexpr int kAround = 15; // free height above and below the card row
constexpr int kCardPad = 8;
// Distance of the card, the time and the place from the outer edges of the row.
constexpr int kSideMargin = 12;
constexpr int kNoPlace = 8;

QColor secondaryText() { return QColor::fromRgba(RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF595959)); }
QColor titleText() { return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626)); }

// Measuring and painting both take their fonts from here. With another size or weight in one of
// them, text would wrap differently from the space reserved for it.
QFont font14(const QFont& base, bool bold)
{
    QFont font = base;
    font.setPointSizeF(14);
    font.setBold(bold);
    return font;
}

// The rectangles of one row: x counts from the row's left edge, y includes the top passed to
// layoutOf. place and cardRemark stay null when the event has no such text.
struct Layout {
    QRect place;
    QRect card;
    QRect cardTitle;
    QRect cardRemark;
    QRect time;
    QPoint dot;
    int height = 0;
};

Layout layoutOf(const QStyleOptionViewItem& option, const TimeLineEventBox& event, int width, int top)
{
    Layout l;
    const QFont bold = font14(option.font, true);
    const QFont plain = font14(option.font, false);
    const QString place = event.address.value_or(QString());
    int y = top;
    if (!place.isEmpty()) {
        const int h = QFontMetrics(plain).height() + 4;
        l.place = QRect(kSideMargin, y, width - 2 * kSideMargin, h);
        y += h;
    } else {
        y += kNoPlace;
    }
    y += kAround;
    // For a width of 415, half is 200, the card 180 and its text 164 wide. A left card spans 12 to
    // 192, a right one starts at 223 and ends at 403, which leaves 12 at each edge and 8 beside
    // the strip of the dot. The minimum of 40 keeps the text width positive (4) in a very narrow
    // view.
    const int half = std::max(40, (width - kDot) / 2);
    const int cardWidth = half - kSideMargin - 8;
    const int textWidth = cardWidth - 2 * kCardPad;
    // The height of 100000 stands for no limit: the text wraps at the width alone, and the box
    // returned tells how high it becomes.
    const QRect titleBox = QFontMetrics(bold).boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, event.events);
    const QString remark = event.remark.value_or(QString());
    const QRect remarkBox = remark.isEmpty() ? QRect()
                                             : QFontMetrics(plain).boundingRect(QRect(0, 0, textWidth, 100000),
                                                                                 Qt::TextWordWrap, remark);
    // A title 20 high with a remark 40 high gives 16 + 20 + 4 + 40 = 80; without a remark the gap
    // of 4 goes too, leaving 36.
    const int cardHeight = 2 * kCardPad + titleBox.height() + (remark.isEmpty() ? 0 : 4 + remarkBox.height());
    const bool right = event.isRight == 1;
    const int cardLeft = right ? half + kDot + 8 : kSideMargin;
    l.card = QRect(cardLeft, y, cardWidth, cardHeight);
    l.cardTitle = QRect(cardLeft + kCardPad, y + kCardPad, textWidth, titleBox.height());
    // QRect::bottom() is top + height − 1, so the 1 leads to the real lower edge of the title and
    // the 4 is the gap counted in cardHeight.
    if (!remark.isEmpty())
        l.cardRemark = QRect(cardLeft + kCardPad, l.cardTitle.bottom() + 1 + 4, textWidth, remarkBox.height());
    const int timeLeft = right ? kSideMargin : half + kDot + 8;
    l.time = QRect(timeLeft, y, cardWidth, std::max(cardHeight, QFontMetrics(bold).height()));
    // Halfway down a card of up to 40, and 20 below the top of a higher one, so the dot stays near
    // the title: 18 for a card of 36, 20 for one of 80.
    l.dot = QPoint(width / 2, y + std::min(cardHeight, 40) / 2);
    // A card of 80 without a place makes a row of 8 + 15 + 80 + 15 = 118.
    y += std::max(cardHeight, kDot) + kAround;
    l.height = y - top;
    return l;
}

// The wrapping, and so the height, depends on the width. The viewport is asked first because the
// option's rectangle need not have the final row width while sizes are still being worked out.
int widthOf(const QStyleOptionViewItem& option)
{
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace timeline_event_list_detail

using namespace timeline_event_list_detail;

QList<double> VerticalDashedLine::strokeStarts(double dash, double height)
{
    // The gap is always 3: the widget's own gap value is not used.
    constexpr double kGap = 3;
    QList<double> starts;
    // A dash of 4 in a height of 15 starts strokes at 0, 7 and 14; the last is drawn in full, down
    // to 18. A dash of 0 or less gives none: without that test a dash of −3 would cancel the gap
    // and the loop would never end.
    for (double y = 0; y < height && dash > 0; y += dash + kGap)
        starts.append(y);
    return starts;
}

void VerticalDashedLine::paint(QPainter* painter, const QRectF& box) const
{
    painter->save();
    painter->setPen(QPen(color, 1.5));
    const double x = box.center().x();
    for (double start : strokeStarts(dash, box.height()))
        painter->drawLine(QPointF(x, box.top() + start), QPointF(x, box.top() + start + dash));
    painter->restore();
}

TimelineEventModel::TimelineEventModel(TimelineEventController* controller, QObject* parent)
    : QAbstractListModel(parent), _controller(controller)
{
}

int TimelineEventModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children. Once the controller is deleted the model counts
    // as empty.
    return parent.isValid() || !_controller ? 0 : int(_controller->state.events.size());
}

// The pointer leads into the controller's list and holds only until that list changes, so a caller
// that keeps the event must copy it. Null covers an index left over from a longer list.
const TimeLineEventBox* TimelineEventModel::eventAt(const QModelIndex& index) const
{
    if (!_controller || !index.isValid() || index.row() >= _controller->state.events.size())
        return nullptr;
    return &_controller->state.events[index.row()];
}

// The delegate paints from eventAt; this text is for whoever asks the model itself, such as
// accessibility tools.
QVariant TimelineEventModel::data(const QModelIndex& index, int role) const
{
    const TimeLineEventBox* event = eventAt(index);
    if (event && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return event->events;
    return {};
}

// The controller has already changed its list, so there is nothing to do between the two calls:
// they make attached views read all rows again.
void TimelineEventModel::reset()
{
    beginResetModel();
    endResetModel();
}

QSize TimelineEventDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* model = qobject_cast<const TimelineEventModel*>(index.model());
    const TimeLineEventBox* event = model ? model->eventAt(index) : nullptr;
    if (!event)
        return {};
    const int width = widthOf(option);
    return {width, layoutOf(option, *event, width, 0).height};
}

void TimelineEventDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* model = qobject_cast<const TimelineEventModel*>(index.model());
    const TimeLineEventBox* event = model ? model->eventAt(index) : nullptr;
    if (!event)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // layoutOf counts x from 0, so the left offset goes into the painter; the vertical one is
    // passed in as the top and must not be translated as well.
    painter->translate(option.rect.left(), 0);
    const Layout l = layoutOf(option, *event, option.rect.width(), option.rect.top());
    const QFont bold = font14(option.font, true);
    const QFont plain = font14(option.font, false);
    const bool hasPlace = !event->address.value_or(QString()).isEmpty();
    if (hasPlace) {
        painter->setFont(plain);
        painter->setPen(secondaryText());
        painter->drawText(l.place, Qt::AlignCenter, *event->address);
    }
    // The line and the dot.
    const QColor dashColor = ThemeUtils::withOpacity(secondaryText(), 0.5);
    const bool first = index.row() == 0;
    const bool last = index.row() == model->rowCount() - 1;
    const int top = option.rect.top();
    // One past QRect::bottom(), the edge where the next row begins.
    const int bottom = option.rect.bottom() + 1;
    const QRectF dotBox(l.dot.x() - kDot / 2.0, l.dot.y() - kDot / 2.0, kDot, kDot);
    // Above the dot: from under the place (which sits on the line) or from the top.
    const double above = hasPlace ? l.place.bottom() + 1 : top;
    // The box is centred on the dot, since the strokes follow its middle, and ends 2 above the
    // dot.
    if (!first || hasPlace)
        VerticalDashedLine{4, 3, dashColor}.paint(painter, QRectF(l.dot.x() - 2, above, 4, dotBox.top() - above - 2));
    // Runs from 2 below the dot to the row's edge, where the segment of a next row without a place
    // carries on.
    if (!last)
        VerticalDashedLine{5, 3, dashColor}.paint(painter, QRectF(l.dot.x() - 2.5, dotBox.bottom() + 2, 5,
                                                                   bottom - dotBox.bottom() - 2));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(ThemeUtils::getLightColor()));
    painter->drawEllipse(dotBox);
    // The card.
    const bool right = event->isRight == 1;
    painter->setPen(QPen(QColor(0, 0, 0, 31), 1));
    // The fill is a fixed light tint in every theme, so the card's texts use fixed dark colours,
    // while the place and the time lie on the page and follow the theme.
    painter->setBrush(QColor::fromRgba(right ? 0xFFEBFEEB : 0xFFE8EEFD));
    // Half a pixel inwards, so that the border of width 1 stays inside the card's rectangle.
    painter->drawRoundedRect(QRectF(l.card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->setFont(bold);
    painter->setPen(QColor::fromRgba(0xFF262626));
    painter->drawText(l.cardTitle, Qt::TextWordWrap, event->events);
    // The rectangle is set only for a remark with text, which makes the dereference below valid.
    if (!l.cardRemark.isNull()) {
        painter->setFont(plain);
        painter->setPen(QColor::fromRgba(0xFF595959));
        painter->drawText(l.cardRemark, Qt::TextWordWrap, *event->remark);
    }
    // The time on the other side.
    painter->setFont(bold);
    painter->setPen(titleText());
    // Aligned towards the centre line: the time of a right-hand event stands on the left and ends
    // next to the dot.
    painter->drawText(l.time, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap,
                      event->showTime.value_or(QString()));
    painter->restore();
}
