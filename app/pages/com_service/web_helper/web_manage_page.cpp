/*
 * Plugs the site controller into the word-list frame. Rows and tooltip are given as callbacks that
 * read the controller's state whenever they are called, so they follow refreshes and batch mode
 * without being set again.
 */
#include "app/pages/com_service/web_helper/web_manage_page.h"

#include "app/pages/com_service/web_helper/web_manage_controller.h"

#include <QPointer>

WebManagePage::WebManagePage(AppContext& app, QWidget* parent) : WordListPage(parent)
{
    build<WebManageController>(new WebManageController(app), true, [](WebManageController& c) {
        QPointer<WebManageController> p(&c);
        WordListFrameOptions options;
        options.title = WebManageController::kTitle;
        // With the controller gone, this gives no rows, and the tooltip callback the edit text.
        options.rows = [p] {
            QList<WordListRow> rows;
            if (p)
                for (const WebHelperBox& site : p->state.list)
                    rows.append({site.name, {}, 0, true, site.selected});
            return rows;
        };
        options.rowTooltip = [p] { return p && p->state.batchMode ? kTapToSelect : kTapToEdit; };
        return options;
    });
}

WebManageController* WebManagePage::controller() const
{
    return controllerOf<WebManageController>();
}
