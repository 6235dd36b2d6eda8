/*
 * Builds the year-report tab: a year picker above a scrolling report. The constructor gives a new
 * controller and buildView to the page builder and asks for the first build at once. buildView
 * reads the year from the controller's state, has the report summed and lays it out, while a
 * choice in the picker goes back through setYear. The report sits in a box tied to the
 * controller's capture controller, so the menu entry just calls shareLongPic.
 */
#include "app/pages/data_count/year_report_page.h"

#include "app/pages/data_count/tarro_year_report_page.h"
#include "app/pages/data_count/year_report_controller.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_capture_box.h"
#include "app/widgets/vn_drop_button.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/toast_util.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

YearReportPage::YearReportPage(AppContext&, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"yearReportPage"_s);
    _builder = RvPageBuilder<YearReportController>::fill(this, new YearReportController, false,
                                                         [this](YearReportController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

YearReportController* YearReportPage::controller() const
{
    // The cast holds because the constructor stores this very builder type; the two template
    // arguments must change together.
    return static_cast<RvPageBuilder<YearReportController>*>(_builder)->controller();
}

// Makes a fresh view per call and overwrites _picker and _report, so pointers fetched before a
// rebuild belong to the old view.
QWidget* YearReportPage::buildView(YearReportController& controller)
{
    // The picker and the menu keep callbacks that may run after the controller is gone; the
    // guarded pointer turns those into no-ops.
    QPointer<YearReportController> c(&controller);
    const QColor text = QColor::fromRgba(RvThemeManager::getCommonConfig().contentTextColor.value_or(0xFF595959));

    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->addStretch(1);
    pickerRow->addWidget(new VnSvgImage(u"assets/images/svg/ic_svg_calendar.svg"_s, text, 20));
    // With currentYear 2026 the choices are 2025 and 2026, shown as "2025 年" and "2026 年".
    _picker = makeVnDropButton<int>(
        controller.state.years(), controller.state.year, [](const int& year) { return u"%1 年"_s.arg(year); },
        [c](const int& year) {
            if (c)
                c->setYear(year);
        });
    pickerRow->addWidget(_picker);
    pickerRow->addStretch(1);
    column->addLayout(pickerRow);

    // A failed count shows its error as a toast, and the page below is then built from an empty
    // report.
    auto report = controller.countDataForYear(controller.state.year);
    if (!report.ok())
        RvToast::showNormal(report.error());
    // The menu opens at the pointer over the report; its only entry saves the picture.
    auto shown = std::make_shared<QPointer<TarroYearReportPage>>();
    // The menu callback must exist before the report it opens over, so it shares a holder that is
    // filled right after construction. The holder empties itself when that report is deleted.
    auto openMenu = [shown, c](QPoint at) {
        if (!*shown)
            return;
        showRightPop(*shown, at, {{u"导出图片"_s, {}, [c] {
                                       if (c)
                                           c->shareLongPic();
                                   }}});
    };
    _report = new TarroYearReportPage(YearReportController::userName(), QString::number(controller.state.year),
                                      report.ok() ? report.value() : TarroYearReport{}, openMenu);
    *shown = _report;
    _report->setMaximumWidth(900);

    // The box wraps the report alone; the picker and the margins stay outside it.
    auto* box = new VnCaptureBox(_report, controller.captureController());
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 4, 16, 24);
    contentColumn->addWidget(box, 0, Qt::AlignHCenter);
    contentColumn->addStretch(1);
    QScrollArea* scroll = makePageScrollArea(content);
    column->addWidget(scroll, 1);
    return view;
}
