#pragma once
// The logic of the year-report tab: the report of the chosen year, summed from the day records and
// the creation times of chapters, outline items, cards, timelines, mind maps and notes, and its
// export as a PNG picture. The export writes the new file beside the old one and swaps it in only
// when complete, so a failed write leaves an existing file whole.
#include "app/pages/data_count/tarro_year_report.h"
#include "app/pages/data_count/year_report_state.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <functional>

class VnCaptureController;

class YearReportController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kSaveTitle = QStringLiteral("导出年报图片");
    static inline const QString kCancelled = QStringLiteral("已取消导出");
    static inline const QString kFailed = QStringLiteral("导出失败，请重试");

    // Shows this year.
    explicit YearReportController(QObject* parent = nullptr);

    YearReportState state;
    // Shows the written picture; by default its folder, then the file itself.
    std::function<void(const QString& path)> openResult;

    VnCaptureController* captureController() const { return _capture; }

    void setYear(int year);
    // The report of a calendar year (local time).
    platform::Result<TarroYearReport> countDataForYear(int year) const;
    // The nickname, or "未登录".
    static QString userName();
    // "<nickname>的2025年度写作数据_Pennova.png", fit to be a file name.
    QString exportFileName() const;
    // Takes the picture of the shown report and saves it where the save dialog says.
    void shareLongPic();

private:
    VnCaptureController* _capture;
};
