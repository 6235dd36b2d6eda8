#pragma once
// The update log holds nothing but its fixed list of releases.
#include "app/pages/function_setting/about/update_log_state.h"
#include "lumenkit/page/rv_page_controller.h"

class UpdateLogController : public RvPageController {
    Q_OBJECT
public:
    using RvPageController::RvPageController;

    UpdateLogState state;
};
