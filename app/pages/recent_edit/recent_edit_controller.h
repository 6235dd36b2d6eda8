#pragma once
// The logic of the recent-edits page (home module "1"): the ten chapters and outline entries
// edited last across all books, filtered by a search over names and texts, and the ways out of a
// row (the editor, the book's detail page).
#include "app/pages/recent_edit/recent_edit_state.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/page/rv_page_controller.h"

class RecentEditController : public RvPageController {
    Q_OBJECT
public:
    explicit RecentEditController(QObject* parent = nullptr);

    RecentEditState state;
    // Turns the head bar's sync icon; the home controller starts and stops it around each sync.
    VnRotateLogoController rotateController;

    void startRotate() { rotateController.start(); }
    void stopRotate() { rotateController.stop(); }

    void search(const QString& text);
    void onRefresh();
    void startSearch();
    void cancelSearch();

    // A tap on a row: the editor on it with the search text; a right click's "进入作品详情".
    void openRow(const WriteChapterBox& row);
    void openBookDetail(const WriteChapterBox& row);

    // The row's path line: 《book》/ volume / name, or 《book》/  name for an outline entry.
    static QString pathText(const WriteChapterBox& row);

protected:
    void onInit() override;
    void onClose() override;
};
