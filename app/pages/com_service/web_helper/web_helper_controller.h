#pragma once
// The web helper "网站助手": the enabled saved sites in their order, opened in the system's browser
// (only http and https addresses; the route operation refuses any other with a toast). Registered
// by type while its page's route stands.
#include "app/database/tables/web_helper_box.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>

struct WebHelperState {
    QList<WebHelperBox> sites;
};

class WebHelperController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("网站助手");

    using RvPageController::RvPageController;

    WebHelperState state;

    // Reads the enabled sites again and rebuilds.
    void onRefresh();
    // A tile's tap.
    void openSite(const WebHelperBox& site);
    // "管理": the management page; its return shows what changed there.
    void goManage();

protected:
    void onInit() override;
};
