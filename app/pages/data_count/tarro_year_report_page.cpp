/*
 * Lays out a finished year report as a column of headed rows of cards and paints the rounded frame
 * behind them. The constructor does all the building; the report is read there and not kept, so
 * other figures need a new widget. Each figure passes through statCard(), which also notes its
 * label and value in _cards, and the lookups read that list instead of the widgets. The two
 * painted backgrounds depend on the panel's object name, set in the constructor.
 */
#include "app/pages/data_count/tarro_year_report_page.h"

#include "app/pages/data_count/frosted_glass_card.h"
#include "app/pages/data_count/smart_metric_text.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/aligned_wrap.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarro_year_report_page_detail {

constexpr int kCardWidth = 200;
// Slightly less than two narrow cards with the gap between them, which take 200 + 12 + 200 = 412.
constexpr int kWideCardWidth = 410;
constexpr int kSpacing = 12;

QString svg(const QString& name)
{
    return u"assets/images/svg/"_s + name + u".svg"_s;
}

QFont sized(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Black at 54 %, an alpha of 138 (137.7 rounded).
const QColor kLabelGrey(0, 0, 0, qRound(255 * 0.54));

// One wrapping row of cards of one width.
QWidget* cardRow(const QList<QWidget*>& cards, int width)
{
    auto* row = new QWidget;
    auto* wrap = new AlignedWrap(AlignedWrapGeometry{double(width), double(kSpacing), double(kSpacing)}, {}, row);
    for (QWidget* card : cards)
        wrap->addWidget(card);
    return row;
}

} // namespace tarro_year_report_page_detail

using namespace tarro_year_report_page_detail;

QString TarroYearReportPage::hourMinuteText(const HourMinute& time)
{
    return u"%1时 %2分"_s.arg(time.hour).arg(time.minute);
}

QString TarroYearReportPage::highlightText(const HighlightBase& highlight)
{
    // SmartMetricText later splits this text by the report's units, so in "03月05日" the digits and
    // the units 月 and 日 get different styles, and the dots between the parts count as other text.
    return u"%1 · %2 字 · %3"_s.arg(highlight.date).arg(highlight.qty).arg(highlight.duration);
}

// Builds one card and records it, so the order of the calls is the order cardLabels() returns. A
// card built here but never added to a row would still be listed.
QWidget* TarroYearReportPage::statCard(const QString& icon, const QString& label, const QString& value,
                                       const QColor& color, int width)
{
    _cards.append({label, value});
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new VnSvgImage(svg(icon), color, 20));
    // The stretch of 1 gives the label the width left beside the icon.
    head->addWidget(RvDialogParts::label(label, 15, kLabelGrey, QFont::Normal, Qt::AlignLeft | Qt::AlignVCenter), 1);
    column->addLayout(head);
    // The styles are passed as number, unit and other: numbers largest, units small and grey,
    // remaining text in between and in the card's colour.
    column->addWidget(new SmartMetricText(value, {sized(24, QFont::Bold), color}, {sized(15, QFont::Normal), kLabelGrey},
                                          {sized(21, QFont::Bold), color}));
    auto* card = new FrostedGlassCard(content);
    card->setFixedWidth(width);
    return card;
}

// Returns a heading row only; the cards below it are added to the column separately, so a heading
// stays even when its cards are left out.
QWidget* TarroYearReportPage::section(const QString& icon, const QString& title, const QColor& color)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new VnSvgImage(svg(icon), color, 22));
    layout->addWidget(RvDialogParts::label(title, 18, Qt::white, QFont::Bold, Qt::AlignLeft | Qt::AlignVCenter), 1);
    return row;
}

TarroYearReportPage::TarroYearReportPage(const QString& userName, const QString& year, const TarroYearReport& report,
                                         std::function<void(QPoint)> onClick, QWidget* parent)
    : QWidget(parent), _onClick(std::move(onClick))
{
    setObjectName(u"tarroYearReport"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    auto* panel = new QWidget;
    // paintEvent() looks the panel up by this name; if the two differ, the light background behind
    // the cards is not painted.
    panel->setObjectName(u"yearReportPanel"_s);
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(kSpacing);

    // The display face of the title is not shipped: the application font in bold stands for it.
    _title = userName + u"的"_s + year + u"年度写作数据"_s;
    QLabel* title = RvDialogParts::label(_title, 26, Qt::white, QFont::Bold);
    // The title contains the user's name, whose length is not limited here, so it may run over
    // several lines.
    title->setWordWrap(true);
    column->addWidget(title);

    column->addWidget(section(u"ic_svg_trend"_s, u"年度总览"_s, QColor(0xFF, 0x98, 0x00)));
    struct Total {
        QString label;
        qint64 value;
        QString unit, icon;
        QColor color;
    };
    // The order of the rows is the order of the cards. Each unit begins with a space, which the
    // split into spans drops before putting its own spaces around the unit: "1200 字" gives "1200"
    // and " 字 ".
    const Total totals[] = {
        {u"码字个数"_s, report.writeCharCount, u" 字"_s, u"ic_svg_edit_note"_s, QColor(0xFF, 0x57, 0x22)},
        {u"码字天数"_s, report.writeDays, u" 天"_s, u"ic_svg_event"_s, QColor(0x4C, 0xAF, 0x50)},
        {u"新建作品"_s, report.createBookCount, u" 本"_s, u"ic_svg_book"_s, QColor(0x21, 0x96, 0xF3)},
        {u"新建章节"_s, report.createChapterCount, u" 章"_s, u"ic_svg_list"_s, QColor(0x9C, 0x27, 0xB0)},
        {u"新建大纲"_s, report.createGangCount, u" 个"_s, u"ic_svg_description"_s, QColor(0x00, 0x96, 0x88)},
        {u"新建卡片"_s, report.createCardCount, u" 个"_s, u"ic_svg_style"_s, QColor(0xF4, 0x43, 0x36)},
        {u"新建灵感"_s, report.createNoteCount, u" 个"_s, u"ic_svg_note"_s, QColor(0xE9, 0x1E, 0x63)},
        {u"新建时间轴"_s, report.createTimelineCount, u" 个"_s, u"ic_svg_timeline"_s, QColor(0x3F, 0x51, 0xB5)},
        {u"新建导图"_s, report.createMindMapCount, u" 个"_s, u"ic_svg_tree"_s, QColor(0x79, 0x55, 0x48)},
    };
    // Totals of 0 get no card. If none is above 0 the whole row is left out, so no empty wrap
    // takes up space under the heading.
    QList<QWidget*> overview;
    for (const Total& total : totals)
        if (total.value > 0)
            overview << statCard(total.icon, total.label, QString::number(total.value) + total.unit, total.color, kCardWidth);
    if (!overview.isEmpty())
        column->addWidget(cardRow(overview, kCardWidth));

    column->addWidget(section(u"ic_svg_schedule"_s, u"码字时长"_s, QColor(0x67, 0x3A, 0xB7)));
    // The durations are shown even at "0时 0分", unlike the totals. A braced list evaluates its
    // elements from left to right, so _cards receives 活跃, 空闲 and 停留 in that order.
    column->addWidget(cardRow({statCard(u"ic_svg_play"_s, u"活跃"_s, hourMinuteText(report.activeTime), QColor(0x67, 0x3A, 0xB7), kCardWidth),
                               statCard(u"ic_svg_pause"_s, u"空闲"_s, hourMinuteText(report.idleTime), QColor(0x9E, 0x9E, 0x9E), kCardWidth),
                               statCard(u"ic_svg_timelapse"_s, u"停留"_s, hourMinuteText(report.stayTime), QColor(0x60, 0x7D, 0x8B), kCardWidth)},
                              kCardWidth));

    column->addWidget(section(u"ic_svg_fire"_s, u"年度之最"_s, QColor(0xFF, 0x40, 0x81)));
    // Days and months are copied into their common base type so that one loop can show both, days
    // first. Nothing is lost in the copy, because the derived types add no fields.
    QList<HighlightBase> highlights;
    for (const DayHighlight& day : report.dayHighlights)
        highlights << day;
    for (const MonthHighlight& month : report.monthHighlights)
        highlights << month;
    QList<QWidget*> best;
    for (const HighlightBase& h : highlights) {
        // The icon follows from the words of the title: "码字最多的一天" contains 最多 and gets the fire,
        // while "码字最久的一天" matches neither test and gets the timer. Rewording a title can therefore
        // change its icon.
        const QString icon = h.title.contains(u"最多"_s) ? u"ic_svg_fire"_s
                             : h.title.contains(u"最快"_s) ? u"ic_svg_flash"_s
                                                           : u"ic_svg_timer"_s;
        best << statCard(icon, h.title, highlightText(h), h.color, kWideCardWidth);
    }
    if (!best.isEmpty())
        column->addWidget(cardRow(best, kWideCardWidth));

    // Without a stored registration time there is no day to count from: the line is left out.
    if (report.daysSinceRegistration) {
        _closing = u"与Pennova相识 %1 天"_s.arg(*report.daysSinceRegistration);
        auto* closing = new QHBoxLayout;
        closing->setContentsMargins(0, 12, 0, 0);
        closing->addStretch(1);
        const QColor pink(0xFF, 0x40, 0x81);
        closing->addWidget(new VnSvgImage(svg(u"ic_svg_heart"_s), pink, 16));
        closing->addWidget(RvDialogParts::label(_closing, 15, QColor(255, 255, 255, qRound(255 * 0.6)), QFont::Bold));
        closing->addWidget(new VnSvgImage(svg(u"ic_svg_heart"_s), pink, 16));
        closing->addStretch(1);
        column->addLayout(closing);
    }
}

QStringList TarroYearReportPage::cardLabels() const
{
    QStringList out;
    for (const auto& card : _cards)
        out << card.first;
    return out;
}

// Returns the value of the first card with the label, so a second card with the same label would
// be out of reach.
QString TarroYearReportPage::cardValue(const QString& label) const
{
    for (const auto& card : _cards)
        if (card.first == label)
            return card.second;
    return {};
}

void TarroYearReportPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The frame is black in the dark theme and otherwise the theme's light colour; setAlphaF then
    // replaces whatever alpha that colour had with 0.8.
    QColor frame = ThemeUtils::isDarkMode() ? QColor(Qt::black) : QColor::fromRgba(ThemeUtils::getLightColor());
    frame.setAlphaF(0.8f);
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
    // Only direct children are searched, because geometry() is relative to the parent: for a
    // direct child it is already in the coordinates painted here. The panel is filled after the
    // frame so that its white lies on top.
    if (auto* panel = findChild<QWidget*>(u"yearReportPanel"_s, Qt::FindDirectChildrenOnly)) {
        p.setBrush(QColor(255, 255, 255, qRound(255 * 0.24)));
        p.drawRoundedRect(QRectF(panel->geometry()), 14, 14);
    }
}

void TarroYearReportPage::mouseReleaseEvent(QMouseEvent* event)
{
    // The callback gets the point in this widget's own coordinates, so a caller that needs a
    // screen position has to map it. Other buttons, or a missing callback, leave the event to the
    // base class.
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && _onClick)
        _onClick(event->position().toPoint());
    else
        QWidget::mouseReleaseEvent(event);
}
