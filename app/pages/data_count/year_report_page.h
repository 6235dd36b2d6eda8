#pragma once
// The year-report tab of the statistics page: a year picker (last year or this year) above the
// report of the chosen year, recomputed from the store at every build, inside a capture box. A click
// of either button on the report offers "导出图片", which saves it as a PNG picture. The tab keeps
// its own controller (not registered) for as long as it lives.
#include <QWidget>

struct AppContext;
class RvPageBuilderBase;
class TarroYearReportPage;
class VnDropButton;
class YearReportController;

class YearReportPage : public QWidget {
    Q_OBJECT
public:
    explicit YearReportPage(AppContext& context, QWidget* parent = nullptr);

    YearReportController* controller() const;
    VnDropButton* yearPicker() const { return _picker; }
    TarroYearReportPage* report() const { return _report; }

private:
    QWidget* buildView(YearReportController& controller);

    RvPageBuilderBase* _builder = nullptr;
    VnDropButton* _picker = nullptr;
    TarroYearReportPage* _report = nullptr;
};
