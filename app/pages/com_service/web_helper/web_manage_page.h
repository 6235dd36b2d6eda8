#pragma once
// The saved sites' management page "常用网站管理" (route "/WebManage"): the word-list page frame
// over WebManageController, one row per site by its name, the handles for dragging, the batch mode
// behind the head bar's "more" menu and the floating "+".
#include "app/pages/my_book/edit_chapter/word_lists/word_list_page_frame.h"

struct AppContext;
class WebManageController;

class WebManagePage : public WordListPage {
    Q_OBJECT
public:
    static inline const QString kTapToSelect = QStringLiteral("点击选中");
    static inline const QString kTapToEdit = QStringLiteral("点击修改");

    explicit WebManagePage(AppContext& app, QWidget* parent = nullptr);
    WebManageController* controller() const;
};
