/*
 * Shows the charts tab and rebuilds its whole widget tree at every build, so nothing in the view
 * carries over except what the controller's state holds. A click on a toggle row changes that
 * state, the controller reads the records again and asks for an update, and buildView makes new
 * buttons, charts and cards from the result. The members for the button rows therefore point at
 * the latest build only.
 */
#include "app/pages/data_count/count_chart_page.h"

#include "app/pages/data_count/count_chart_controller.h"
#include "app/pages/data_count/count_chart_lines.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/sideways_scroll_area.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/chart/rv_chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QColor themeColor(std::optional<QRgb> rgb, QRgb fallback) { return QColor::fromRgba(rgb.value_or(fallback)); }

// The position of a text in the list is the index that onSelect is meant to receive, so callers
// must list the texts in the order of the values they stand for. The border, the selected
// background and the plain text share one accent colour.
VnSingleToggleButtons* toggleRow(int selected, const QStringList& texts, std::function<void(int)> onSelect)
{
    const RvCommonThemeConfig config = RvThemeManager::getCommonConfig();
    const QColor accent = themeColor(config.accentColor, ThemeUtils::getLightColor());
    VnToggleStyle style;
    style.borderColor = accent;
    style.selectedBgColor = accent;
    style.selectedTextColor = themeColor(config.cardBgColor, 0xFFFFFFFF);
    style.textColor = accent;
    style.fontSize = 14;
    QList<QWidget*> segments;
    for (const QString& text : texts)
        segments << RvDialogParts::label(text, 14, accent);
    return new VnSingleToggleButtons(selected, style, segments, std::move(onSelect));
}

// One chart card: 20 above, the centred title, 10, the 380 × 220 chart, 20 below.
QWidget* chartCard(const QString& title, RvChart* chart, bool last)
{
    // The outer margins hold only the top and bottom space; the gap of 10 between title and chart
    // comes from the layout's spacing.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(10);
    auto* titleLabel = RvDialogParts::label(title, 14, themeColor(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626));
    titleLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(titleLabel);
    chart->setFixedSize(380, 220);
    column->addWidget(chart, 0, Qt::AlignHCenter);
    return new VnCardView({content}, 12, last ? 12 : 0);
}

} // namespace

CountChartPage::CountChartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"countChartPage"_s);
    // The callback captures this page and must not run after it is gone. The controller is passed
    // as not registered, so code that looks it up by type won't get this one.
    _builder = RvPageBuilder<CountChartController>::fill(this, new CountChartController, false,
                                                         [this](CountChartController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

CountChartController* CountChartPage::controller() const
{
    // Valid because only the constructor sets the member, with this very type.
    return static_cast<RvPageBuilder<CountChartController>*>(_builder)->controller();
}

QList<RvChart*> CountChartPage::charts() const
{
    QList<RvChart*> shown;
    // Before there is a view the result is an empty list.
    if (auto* view = _builder->view()) {
        for (RvChart* chart : view->findChildren<RvChart*>())
            shown << chart;
    }
    // The search follows the widget tree, whose order depends on how the cards are nested. The
    // index that buildView stores on each chart gives the display order instead.
    std::sort(shown.begin(), shown.end(), [](RvChart* a, RvChart* b) {
        return a->property("chartIndex").toInt() < b->property("chartIndex").toInt();
    });
    return shown;
}

QWidget* CountChartPage::buildView(CountChartController& controller)
{
    // Guards the click handlers: a click that arrives after the controller is destroyed does
    // nothing.
    QPointer<CountChartController> c(&controller);
    const CountChartState& state = controller.state;

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(20, 0, 20, 0);
    buttonRow->setSpacing(20);
    // The button index is used directly as the mode, so the order day, month, year must match the
    // cases 0, 1 and 2 in the controller's onRefresh.
    _modeButtons = toggleRow(state.mode, {u"按天"_s, u"按月"_s, u"按年"_s}, [c](int index) {
        if (c)
            c->updateDateMode(index);
    });
    // These texts depend on the mode: the same middle button reads 7 days, 6 months or 4 years.
    _rangeButtons = toggleRow(state.rangeIndex, CountChartController::rangeTexts(state.mode), [c](int index) {
        if (c)
            c->changeType(index);
    });
    buttonRow->addWidget(_modeButtons);
    buttonRow->addWidget(_rangeButtons);
    auto* buttonScroll = new SidewaysScrollArea(buttons);
    // Pins the strip to the height of its buttons, which leaves the remaining height to the
    // charts.
    buttonScroll->setFixedHeight(buttons->sizeHint().height());

    // The show type is read once per build, for the character chart and the speed alike.
    const qint64 showType = WriteSpUtil::getTextCountShowType();
    CountChartLines::ChartLook look;
    look.mode = state.mode;
    look.dark = ThemeUtils::isDarkMode();
    look.color = QColor::fromRgba(ThemeUtils::getLightColor());
    const QList<CountChartLines::ChartKind> kinds = CountChartLines::chartKinds(state.mode, showType);

    auto* grid = new QWidget;
    auto* rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QHBoxLayout* row = nullptr;
    // Two cards to a row: charts 0 and 1, then 2 and 3, and chart 4 alone. An even index opens a
    // new row.
    for (int i = 0; i < kinds.size(); ++i) {
        if (i % 2 == 0) {
            row = new QHBoxLayout;
            row->setSpacing(0);
            rows->addLayout(row);
        }
        auto* chart = new RvChart(CountChartLines::buildLineChartCharCommon(state.records, kinds[i].value, look));
        // Stored for charts(), which sorts by it.
        chart->setProperty("chartIndex", i);
        row->addWidget(chartCard(kinds[i].title, chart, i == kinds.size() - 1), 0, Qt::AlignTop);
        // The row is complete at an odd index or at the last chart. The stretch then takes up the
        // spare width, so that the cards keep to the left and the lone fifth one lines up with the
        // first column.
        if (i == kinds.size() - 1 || i % 2 == 1)
            row->addStretch(1);
    }
    rows->addStretch(1);
    auto* chartScroll = new QScrollArea;
    chartScroll->setFrameShape(QFrame::NoFrame);
    chartScroll->setWidget(grid);
    chartScroll->setWidgetResizable(true);
    chartScroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns background filling on for the widget it is given.
    // With both fills off, the scaffold's background shows between the cards.
    grid->setAutoFillBackground(false);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    column->addWidget(buttonScroll, 0, Qt::AlignHCenter);
    // The stretch factor gives the charts all the height that the button strip leaves, and they
    // scroll within it.
    column->addWidget(chartScroll, 1);
    VnScaffoldOptions options;
    options.body = body;
    return new VnScaffold(options);
}
