#pragma once
// The long-picture page's logic: reads the editor's look of the current mode and the picture's
// switches, flips them from the menu, and saves the picture: the save dialog proposes
// "title_2025年03月05日14时07分09秒.png", the picture is written in parts no higher than
// maxPartPixels device pixels (cut between text lines), then its folder and file are shown. A
// cancelled dialog says "已取消导出", a failed write "导出失败，请重试" and leaves no file.
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <functional>

class VnCaptureController;

class ExportLongPicController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kSaveTitle = QStringLiteral("导出章节长图");

    ExportLongPicController(const QString& title, const QString& content, QObject* parent = nullptr);

    ExportLongPicState state;
    // The device pixels one written part may be high.
    int maxPartPixels;
    // Shows the written picture; by default its folder, then the file itself.
    std::function<void(const QString& path)> openResult;

    VnCaptureController* captureController() const { return _capture; }

    void setGridVisible();
    void setWaterVisible();
    void setBorderVisible();
    void shareLongPic();

protected:
    void onInit() override;

private:
    void initTheme();
    void initFormat();

    VnCaptureController* _capture;
};
