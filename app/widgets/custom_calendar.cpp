/*
 * Paints a month as a grid and turns clicks on it into calls to the owner's callbacks. The shown
 * month, kept as its first day, and the selected day are the whole state; cell positions are
 * computed from them and the widget's size whenever needed, so painting and hit testing share the
 * same rectangles. The arrows, a click on a day and a controller's jump each change the state
 * first and call the owner afterwards, so an owner that reads the calendar back sees the new
 * values.
 */
#include "app/widgets/custom_calendar.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/custom_calendar_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

// Named: unity builds join this file with others.
namespace custom_calendar_cpp {
constexpr int kHeaderHeight = 48;
constexpr int kWeekdayHeight = 32;
constexpr int kArrowSize = 36;
constexpr int kCellGap = 3;
constexpr int kMinCellHeight = 58;

QFont calendarFont(const QFont& base, double points, bool bold)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void paintChevron(QPainter& p, QRectF box, bool left)
{
    const QPointF c = box.center();
    const double h = box.height() / 5;
    // The sign of dx turns the tip: in a box 36 high, h is 7.2 and the tip lies 3.6 left or right
    // of the centre.
    const double dx = left ? -h / 2 : h / 2;
    QPainterPath path;
    path.moveTo(c.x() - dx, c.y() - h);
    path.lineTo(c.x() + dx, c.y());
    path.lineTo(c.x() - dx, c.y() + h);
    p.drawPath(path);
}
}  // namespace custom_calendar_cpp
using namespace custom_calendar_cpp;

CustomCalendar::CustomCalendar(Settings settings, CustomCalendarController* controller, QWidget* parent)
    : QWidget(parent), _settings(std::move(settings))
{
    const QDate today = month_grid::localToday();
    _shownMonth = QDate(today.year(), today.month(), 1);
    _selected = today;
    setController(controller);
    // Deferred so that the callbacks run after the constructor has returned. With this as the
    // context, the call is dropped if the calendar is destroyed first.
    QTimer::singleShot(0, this, [this, today] {
        if (_settings.onDaySelected)
            _settings.onDaySelected(today);
        if (_settings.onMonthChanged)
            _settings.onMonthChanged(today);
    });
}

void CustomCalendar::setController(CustomCalendarController* controller)
{
    // The old connection goes first, otherwise the previous controller could still trigger jumps.
    // A null controller leaves the calendar without one.
    disconnect(_controllerConnection);
    _controller = controller;
    if (controller)
        _controllerConnection = connect(controller, &CustomCalendarController::jumpRequested, this, &CustomCalendar::onJump);
}

void CustomCalendar::onJump()
{
    // The QPointer becomes null once the controller is destroyed.
    if (!_controller)
        return;
    // Taking the date empties it in the controller, so an invalid date is used up too and changes
    // nothing here.
    const std::optional<QDate> jump = _controller->consumeJumpDate();
    if (!jump || !jump->isValid())
        return;
    _shownMonth = QDate(jump->year(), jump->month(), 1);
    _selected = *jump;
    update();
    if (_settings.onDaySelected)
        _settings.onDaySelected(*jump);
    if (_settings.onMonthChanged)
        _settings.onMonthChanged(*jump);
}

void CustomCalendar::showMonth(QDate first)
{
    // Clearing the selection is not reported through onDaySelected; the owner learns of it only
    // from onMonthChanged.
    _shownMonth = first;
    _selected.reset();
    // The minimum height follows the month's week rows: four rows need 48 + 32 + 4 × 58 = 312, six
    // need 428.
    updateGeometry();
    update();
    if (_settings.onMonthChanged)
        _settings.onMonthChanged(first);
}

void CustomCalendar::showPreviousMonth()
{
    showMonth(month_grid::previousMonth(_shownMonth));
}

void CustomCalendar::showNextMonth()
{
    showMonth(month_grid::nextMonth(_shownMonth));
}

void CustomCalendar::selectDay(QDate date)
{
    // The shown month stays as it is, so a date outside it is stored and reported but not marked.
    _selected = date;
    update();
    if (_settings.onDaySelected)
        _settings.onDaySelected(date);
}

QRect CustomCalendar::previousArrowRect() const
{
    return QRect(8, (kHeaderHeight - kArrowSize) / 2, kArrowSize, kArrowSize);
}

QRect CustomCalendar::nextArrowRect() const
{
    return QRect(width() - 8 - kArrowSize, (kHeaderHeight - kArrowSize) / 2, kArrowSize, kArrowSize);
}

int CustomCalendar::cellHeight() const
{
    const int rows = MonthGrid::of(_shownMonth).rows;
    // The rows share the height left under the header and weekday names. At height 464, five rows
    // get (464 - 80) / 5 = 76 each; at height 300 the share of 44 is raised to 58.
    return std::max(kMinCellHeight, (height() - kHeaderHeight - kWeekdayHeight) / rows);
}

QRect CustomCalendar::dayRect(QDate date) const
{
    if (!date.isValid() || date.year() != _shownMonth.year() || date.month() != _shownMonth.month())
        return {};
    const MonthGrid grid = MonthGrid::of(_shownMonth);
    // The offset counts the empty cells before day 1. With offset 2, day 10 has index 11, which is
    // row 1, column 4.
    const int index = grid.offset + date.day() - 1;
    const int row = index / 7, column = index % 7;
    // Multiplying before dividing spreads the rounding over the columns and leaves no gap: at
    // width 450 the first two span 0 to 64 and 64 to 128, and the last ends at exactly 450.
    const int left = column * width() / 7, right = (column + 1) * width() / 7;
    const int top = kHeaderHeight + kWeekdayHeight + row * cellHeight();
    return QRect(left, top, right - left, cellHeight()).adjusted(kCellGap, kCellGap, -kCellGap, -kCellGap);
}

QSize CustomCalendar::sizeHint() const
{
    // Always room for six rows, so the preferred size stays the same from month to month.
    return QSize(7 * 64, kHeaderHeight + kWeekdayHeight + 6 * 64);
}

QSize CustomCalendar::minimumSizeHint() const
{
    return QSize(7 * 40, kHeaderHeight + kWeekdayHeight + MonthGrid::of(_shownMonth).rows * kMinCellHeight);
}

void CustomCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (previousArrowRect().contains(at))
        return showPreviousMonth();
    if (nextArrowRect().contains(at))
        return showNextMonth();
    const MonthGrid grid = MonthGrid::of(_shownMonth);
    // A click in the gap around the cells, or on an empty cell before or after the month, matches
    // no day and does nothing.
    for (int day = 1; day <= grid.days; ++day) {
        const QDate date(_shownMonth.year(), _shownMonth.month(), day);
        if (dayRect(date).contains(at))
            return selectDay(date);
    }
}

void CustomCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeUtils::isDarkMode();
    const QColor ink = dark ? Qt::white : Qt::black;

    // Header: the arrows at the sides and the month between them.
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    paintChevron(p, previousArrowRect(), true);
    paintChevron(p, nextArrowRect(), false);
    p.setFont(calendarFont(font(), 18, true));
    p.drawText(QRect(0, 0, width(), kHeaderHeight), Qt::AlignCenter, month_grid::monthTitle(_shownMonth));

    static const QString kWeekdays[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                        QStringLiteral("日")};
    p.setFont(calendarFont(font(), 15, true));
    for (int c = 0; c < 7; ++c) {
        // The same edges as in dayRect, so each name stands over its column.
        const int left = c * width() / 7, right = (c + 1) * width() / 7;
        p.drawText(QRect(left, kHeaderHeight, right - left, kWeekdayHeight), Qt::AlignCenter, kWeekdays[c]);
    }

    const MonthGrid grid = MonthGrid::of(_shownMonth);
    const QFont numberFont = calendarFont(font(), 15, false);
    const QFont noteFont = calendarFont(font(), 12, true);
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    for (int day = 1; day <= grid.days; ++day) {
        const QDate date(_shownMonth.year(), _shownMonth.month(), day);
        const QRect cell = dayRect(date);
        p.setPen(Qt::NoPen);
        // Both builders are asked again for each day on every paint and nothing is cached. They
        // should be quick, and a repaint is enough to show new data.
        p.setBrush(_settings.dayColorBuilder ? _settings.dayColorBuilder(date) : QColor(Qt::transparent));
        p.drawRoundedRect(cell, 6, 6);

        p.setFont(numberFont);
        // The square is a little larger than the digits, so that the selected day's circle
        // surrounds them.
        const int numberSide = QFontMetrics(numberFont).height() + 6;
        const QRect number(cell.center().x() - numberSide / 2, cell.top() + 4, numberSide, numberSide);
        const bool marked = _selected && *_selected == date;
        if (marked) {
            p.setBrush(accent);
            p.drawEllipse(number);
        }
        p.setPen(marked ? QColor(Qt::white) : ink);
        p.drawText(number, Qt::AlignCenter, QString::number(day));

        if (_settings.dayBuilder) {
            const CalendarDayNote note = _settings.dayBuilder(date);
            if (!note.text.isEmpty()) {
                p.setFont(noteFont);
                // A note whose colour was left unset has an invalid QColor and takes the ink
                // colour.
                p.setPen(note.color.isValid() ? note.color : ink);
                // The note gets the rest of the cell under the number and is shortened with an
                // ellipsis to stay on one line.
                const QRect below(cell.left() + 2, number.bottom() + 2, cell.width() - 4, cell.bottom() - number.bottom() - 2);
                const QString text = QFontMetrics(noteFont).elidedText(note.text, Qt::ElideRight, below.width());
                p.drawText(below, Qt::AlignHCenter | Qt::AlignTop, text);
            }
        }
    }
}
