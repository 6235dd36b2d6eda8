/*
 * Builds the statistics page as a head bar with a toggle above the page of the chosen tab. A tap
 * on the toggle goes to the controller, which stores the tab's index and calls update(); buildView
 * then makes the toggle, the tab page and the scaffold anew. Toggle positions and stored indexes
 * are kept apart, and tabs() and shownTab() translate between them.
 */
#include "app/pages/data_count/data_count_page.h"

#include "app/pages/data_count/count_calendar_page.h"
#include "app/pages/data_count/count_chart_page.h"
#include "app/pages/data_count/count_heat_page.h"
#include "app/pages/data_count/data_count_controller.h"
#include "app/pages/data_count/year_report_page.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

// The table is built once, on the first call, and the references handed out stay valid. Its makers
// run only when a tab is opened, and each call creates a new page.
const QList<DataCountPage::Tab>& DataCountPage::tabs()
{
    static const QList<Tab> table = {
        {0, u"日历"_s, [](AppContext&) { return static_cast<QWidget*>(new CountCalendarPage); }},
        {1, u"图表"_s, [](AppContext&) { return static_cast<QWidget*>(new CountChartPage); }},
        {2, u"热力图"_s, [](AppContext&) { return static_cast<QWidget*>(new CountHeatPage); }},
        {3, u"年报"_s, [](AppContext& context) { return static_cast<QWidget*>(new YearReportPage(context)); }},
    };
    return table;
}

// Searches by index instead of using the number as a position, so the table may be reordered or
// shortened. Today a stored 3 gives position 3, while a stored 7 matches nothing and gives
// position 0.
int DataCountPage::shownTab(int storedIndex)
{
    const QList<Tab>& table = tabs();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i).index == storedIndex)
            return i;
    return 0;
}

DataCountPage::DataCountPage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(u"dataCountPage"_s);
    _builder = RvPageBuilder<DataCountController>::fill(this, new DataCountController, false,
                                                        [this](DataCountController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

DataCountController* DataCountPage::controller() const
{
    return static_cast<RvPageBuilder<DataCountController>*>(_builder)->controller();
}

// On the first build _tabPage is null and deleting it does nothing. The guarded pointer also turns
// null if the page was destroyed elsewhere, so it cannot be deleted twice.
QWidget* DataCountPage::buildView(DataCountController& controller)
{
    // The tab shown so far goes first: a tab that registers its controller by type must not find
    // the leaving one's still registered.
    delete _tabPage.data();
    QPointer<DataCountController> c(&controller);
    const QColor primary = RvThemeManager::primaryColor();
    VnToggleStyle style;
    style.borderColor = Qt::white;
    style.selectedBgColor = Qt::white;
    style.selectedTextColor = primary;
    style.textColor = Qt::white;
    style.fontSize = 14;
    QList<QWidget*> labels;
    for (const Tab& tab : tabs()) {
        auto* label = new QLabel(tab.label);
        label->setTextFormat(Qt::PlainText);
        labels << label;
    }
    const int shown = shownTab(controller.state.tabIndex);
    // The toggle reports a position. It is checked against the table and turned into the tab's
    // index before it is stored, since shownTab() expects an index.
    _toggle = new VnSingleToggleButtons(shown, style, labels, [c](int position) {
        if (c && position >= 0 && position < tabs().size())
            c->updateDateMode(tabs().at(position).index);
    });

    RvHeadBarOptions head;
    head.showBack = false;
    head.titleWidget = _toggle;
    // Made only after the old page is deleted, and kept in the member so that the next build can
    // find and delete it.
    _tabPage = tabs().at(shown).build(_context);

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _tabPage;
    return new VnScaffold(scaffold);
}
