/*
 * Builds the calendar tab of the statistics page and keeps it in step with its controller. The
 * page builder calls buildView for each build: the first call makes the widget tree through
 * makeView, and later ones only put new texts, colours and visibility on the same widgets. The
 * calendar gets each day's number and cell colour through callbacks that end in shownCount, which
 * reads a whole month on the first miss and answers from a cache until the next build empties it.
 * Clicks go the other way, to the controller, and their effect comes back through its state.
 */
#include "app/pages/data_count/count_calendar_page.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/data_count/count_calendar_controller.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/aligned_wrap.h"
#include "app/widgets/custom_calendar.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/month_grid.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace count_calendar_page_detail {

// The blocks have fixed widths, so the two-column form needs 400 + 20 + 350 = 770 pixels.
// CalendarBlocks tests against that sum and centres by it.
constexpr int kCalendarWidth = 400;
constexpr int kPanelWidth = 350;
constexpr int kBlockGap = 20;
// Two cells take 320 of the panel's 350 pixels, which leaves 30 for gaps; a wider cell or gap can
// push the figures into a single column.
constexpr int kCellWidth = 160;

// One figure of the day panel: its label and its value from the day's record.
struct DayFigure {
    QString label;
    // A plain function pointer: the lambdas in the table can't capture anything and must take all
    // they need from the record.
    QString (*value)(const WriteDayRecordBox&);
};

QString minutes(qint64 millis)
{
    return QString::number(CountCalendarController::minutesOf(millis));
}

// The order here is the order of the cells on screen. makeView creates one label pair per entry
// and buildView fills pair i from entry i, so a new figure needs only a new entry. The table is
// built at the first call and shared afterwards.
const QList<DayFigure>& dayFigureTable()
{
    static const QList<DayFigure> table = {
        {u"正文字数(纯文字)"_s, [](const WriteDayRecordBox& r) { return QString::number(r.writeTextCount); }},
        {u"正文字数(带标点)"_s, [](const WriteDayRecordBox& r) { return QString::number(r.writeCharCount); }},
        {u"大纲字数(带标点)"_s, [](const WriteDayRecordBox& r) { return QString::number(r.writeGangCharCount); }},
        {u"码字停留时长(分钟)"_s, [](const WriteDayRecordBox& r) { return minutes(r.writeDuration); }},
        {u"码字活跃时长(分钟)"_s, [](const WriteDayRecordBox& r) { return minutes(r.realWriteDuration); }},
        {u"码字空闲时长(分钟)"_s, [](const WriteDayRecordBox& r) { return minutes(r.idleDuration); }},
        {u"最早码字时间"_s, [](const WriteDayRecordBox& r) { return Tools::formatHms(r.firstWriteTime); }},
        {u"最晚码字时间"_s, [](const WriteDayRecordBox& r) { return Tools::formatHms(r.lastWriteTime); }},
        {u"新建卷"_s, [](const WriteDayRecordBox& r) { return QString::number(r.createJuanCount); }},
        {u"新建章"_s, [](const WriteDayRecordBox& r) { return QString::number(r.createChapterCount); }},
        {u"删除卷"_s, [](const WriteDayRecordBox& r) { return QString::number(r.deleteJuanCount); }},
        {u"删除章节"_s, [](const WriteDayRecordBox& r) { return QString::number(r.deleteChapterCount); }},
    };
    return table;
}

// The theme is asked at each call, so buildView picks up a changed theme colour by calling this
// again.
QColor mainText()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

// Works on a copy of the label's palette and sets it back, because palette() gives read-only
// access. Only the text role changes; the others stay as they were.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A figure's cell: a thin rounded border around the label and the value.
class FigureCell : public QWidget {
public:
    FigureCell(QLabel* label, QLabel* value)
    {
        // The fixed width goes with the column width given to AlignedWrap in makeView. The layout
        // makes both labels children of the cell, so they are deleted with it.
        setFixedWidth(kCellWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 10, 8, 10);
        column->setSpacing(6);
        column->addWidget(label);
        column->addWidget(value);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(RvThemeManager::getCommonConfig().dividerColor.value_or(0xFFE0E0E0)), 1));
        p.setBrush(Qt::NoBrush);
        // A one pixel pen is centred on its path. Moving the path in by half a pixel, from 0.5 to
        // 159.5 for a cell 160 wide, keeps the whole stroke inside the widget and on full pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// The calendar block and the day panel: side by side and centred when both fit, else one under
// the other, each centred.
class CalendarBlocks : public QWidget {
public:
    // Takes both blocks as children. No layout manages them, so resizeEvent places them by hand
    // and the size functions must report the matching heights.
    CalendarBlocks(QWidget* left, QWidget* right) : _left(left), _right(right)
    {
        left->setParent(this);
        right->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Each block is measured at its own fixed width, not at the offered one. With blocks 500
        // and 600 high, a width of 770 needs 600, while 769 stacks them and needs 500 + 20 + 600 =
        // 1120.
        const int l = blockHeight(_left, kCalendarWidth), r = blockHeight(_right, kPanelWidth);
        return sideBySide(width) ? std::max(l, r) : l + kBlockGap + r;
    }
    QSize sizeHint() const override
    {
        const int width = kCalendarWidth + kBlockGap + kPanelWidth;
        return {width, heightForWidth(width)};
    }
    // The height follows the width (heightForWidth); the minimum says only how narrow it can be.
    QSize minimumSizeHint() const override { return {kCalendarWidth, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int l = blockHeight(_left, kCalendarWidth), r = blockHeight(_right, kPanelWidth);
        // Must choose by the same test as heightForWidth, or the blocks would not fit the height
        // that was reserved for them.
        if (sideBySide(width())) {
            // The leftover width is halved: at 1000 pixels x is 115, and the panel starts at 115 +
            // 400 + 20 = 535.
            const int x = (width() - kCalendarWidth - kBlockGap - kPanelWidth) / 2;
            _left->setGeometry(x, 0, kCalendarWidth, l);
            _right->setGeometry(x + kCalendarWidth + kBlockGap, 0, kPanelWidth, r);
        } else {
            // Each block is centred by itself: at 500 pixels the calendar starts at 50 and the
            // panel at 75. Below a block's width the offset stays 0, so that its left edge remains
            // visible.
            _left->setGeometry(std::max(0, (width() - kCalendarWidth) / 2), 0, kCalendarWidth, l);
            _right->setGeometry(std::max(0, (width() - kPanelWidth) / 2), l + kBlockGap, kPanelWidth, r);
        }
    }

private:
    static bool sideBySide(int width) { return width >= kCalendarWidth + kBlockGap + kPanelWidth; }
    // Wrapped labels make a block's height depend on its width, and the plain size hint could
    // belong to a different width. It is used only for a block without such a dependency.
    static int blockHeight(QWidget* block, int width)
    {
        return block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
    }

    QWidget* _left;
    QWidget* _right;
};

} // namespace count_calendar_page_detail

using namespace count_calendar_page_detail;

CountCalendarPage::CountCalendarPage(bool registered, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"countCalendarPage"_s);
    // The build callback captures this page, so it may run only while the page exists.
    _builder = RvPageBuilder<CountCalendarController>::fill(
        this, new CountCalendarController, registered, [this](CountCalendarController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

QWidget* CountCalendarPage::routePage()
{
    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(RvHeadBarOptions{});
    // A controller of its own: the statistics tab may be open beneath it with the registered one.
    scaffold.body = new CountCalendarPage(false);
    return new VnScaffold(scaffold);
}

CountCalendarController* CountCalendarPage::controller() const
{
    // The member is held as the base type to keep the template out of the header. The cast holds
    // because the constructor is the only place that sets it, with exactly this type.
    return static_cast<RvPageBuilder<CountCalendarController>*>(_builder)->controller();
}

// The dark flag matters only for the grey of a day without a count; a count of 1 or more takes the
// theme colour in both modes. Zero and negative counts are treated alike.
QColor CountCalendarPage::dayNoteColor(qint64 count, bool dark)
{
    if (count >= 1)
        return QColor::fromRgba(ThemeUtils::getLightColor());
    return QColor::fromRgba(dark ? 0xFF666666u : 0xFFBFBFBFu);
}

QColor CountCalendarPage::dayCellColor(qint64 count, bool dark)
{
    // The same threshold as in dayNoteColor, so the number and the cell behind it agree on whether
    // the day counts as written.
    if (count >= 1)
        return QColor::fromRgba(dark ? 0xFF1A301Fu : 0xFFF2FCF2u);
    return QColor::fromRgba(dark ? 0xFF401D1Bu : 0xFFFCF2F2u);
}

// Cached values depend on _countType as well as on the records, so a change of either needs an
// emptied cache; buildView sees to both.
qint64 CountCalendarPage::shownCount(QDate date)
{
    const auto it = _counts.constFind(date);
    if (it != _counts.constEnd())
        return *it;
    // The first date asked of a month reads the whole month at once.
    const QDate first(date.year(), date.month(), 1);
    const QDate last(date.year(), date.month(), month_grid::monthLength(date.year(), date.month()));
    // The dates go out as zero-padded text, and the rows are looked up below by text of the same
    // form. The two formats must stay equal, or every day would look empty.
    const auto rows = WriteDayRecordDao::dayRecordsOfDates(first.toString(u"yyyy-MM-dd"_s), last.toString(u"yyyy-MM-dd"_s));
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // A day without a row, or a whole month after a failed read, is counted from a blank
        // record and cached too. So asking for 10 February 2024 stores 29 entries, and neither
        // empty days nor a failure cause another read before the next build.
        const WriteDayRecordBox row = rows.ok() ? rows.value().value(day.toString(u"yyyy-MM-dd"_s)) : WriteDayRecordBox{};
        _counts.insert(day, CountCalendarController::countOf(row, _countType));
    }
    return _counts.value(date);
}

CalendarDayNote CountCalendarPage::dayNote(QDate date)
{
    const qint64 count = shownCount(date);
    return {QString::number(count), dayNoteColor(count, ThemeUtils::isDarkMode())};
}

QColor CountCalendarPage::dayColor(QDate date)
{
    // Uses the same cached count as dayNote, so whichever of the two is asked first does the
    // reading for both.
    return dayCellColor(shownCount(date), ThemeUtils::isDarkMode());
}

// Reads the texts back from the labels, so it gives what the last build showed, not a newer
// controller state.
QList<QPair<QString, QString>> CountCalendarPage::dayFigures() const
{
    QList<QPair<QString, QString>> out;
    for (const auto& [label, value] : _figures)
        out.append({label->text(), value->text()});
    return out;
}

QWidget* CountCalendarPage::makeView(CountCalendarController& controller)
{
    // The callbacks below hold the controller through a guarded pointer and do nothing once it is
    // destroyed.
    QPointer<CountCalendarController> c(&controller);
    CustomCalendar::Settings settings;
    settings.dayBuilder = [this](QDate date) { return dayNote(date); };
    settings.dayColorBuilder = [this](QDate date) { return dayColor(date); };
    settings.onDaySelected = [c](QDate date) {
        // The calendar hands over a bare date. Midnight is taken in the app's clock zone, not the
        // system's, so the moment falls on the chosen day there.
        if (c)
            c->updateDate(QDateTime(date, QTime(0, 0), ToolsClock::timeZone()));
    };
    settings.onMonthChanged = [c](QDate date) {
        if (c)
            c->updateMonthData(date);
    };
    _calendar = new CustomCalendar(settings, controller.calendarController());
    _calendar->setFixedSize(kCalendarWidth, 420);

    // The texts set by state start empty; buildView fills them right after this function returns.
    _summary = RvDialogParts::label(QString(), 14, mainText(), QFont::Normal);
    _summary->setWordWrap(true);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(8);
    leftColumn->addWidget(_calendar);
    leftColumn->addWidget(_summary);

    _title = RvDialogParts::label(QString(), 16, mainText(), QFont::Bold);
    _title->setWordWrap(true);
    auto* cells = new QWidget;
    auto* wrap = new AlignedWrap(AlignedWrapGeometry{kCellWidth, 10, 10}, {}, cells);
    // Indexes in this list must match the table, so leftovers from an earlier view would shift
    // every figure.
    _figures.clear();
    for (const DayFigure& figure : dayFigureTable()) {
        QLabel* label = RvDialogParts::label(QString(), 14, mainText(), QFont::DemiBold);
        // The caption is fixed for the life of the view; later builds change only its colour.
        label->setText(figure.label);
        QLabel* value = RvDialogParts::label(QString(), 20, mainText(), QFont::Bold);
        _figures.append(qMakePair(label, value));
        wrap->addWidget(new FigureCell(label, value));
    }
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 12, 0, 0);
    rightColumn->setSpacing(12);
    rightColumn->addWidget(_title);
    rightColumn->addWidget(cells);
    rightColumn->addStretch(1);

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 80);
    contentColumn->addWidget(new CalendarBlocks(left, right));
    contentColumn->addStretch(1);
    QScrollArea* scroll = makePageScrollArea(content);

    auto* today = new FloatingAddButton(u"回到今天"_s, FloatingAddButton::Glyph::calendar);
    QObject::connect(today, &QAbstractButton::clicked, today, [c] {
        if (c)
            c->goToday();
    });
    _today = today;

    VnScaffoldOptions scaffold;
    scaffold.body = scroll;
    scaffold.floatingButton = today;
    return new VnScaffold(scaffold);
}

QWidget* CountCalendarPage::buildView(CountCalendarController& controller)
{
    // The widgets are made once (the calendar keeps its month and selection) and refreshed at each
    // build; the counts under the days are read again.
    if (!_view)
        _view = makeView(controller);
    // The count rule is taken before anything can ask for a count, and the cache goes with it, so
    // one build never mixes two rules.
    _countType = WriteSpUtil::getTextCountShowType();
    _counts.clear();
    const CountCalendarState& state = controller.state;
    _summary->setText(state.monthSummary);
    setTextColor(_summary, ThemeUtils::withOpacity(
                               QColor::fromRgba(RvThemeManager::getDialogConfig().contentColor.value_or(0xFF262626)), 0.7));
    _title->setText(state.dayTitle + u"的码字数据"_s);
    setTextColor(_title, mainText());
    for (int i = 0; i < _figures.size(); ++i) {
        _figures[i].second->setText(dayFigureTable().at(i).value(state.record));
        setTextColor(_figures[i].first, mainText());
        setTextColor(_figures[i].second, mainText());
    }
    _today->setVisible(state.isNotToday);
    // This only schedules a repaint, which Qt delivers later, when the new rule and the empty
    // cache are already in place.
    _calendar->update();
    return _view;
}
