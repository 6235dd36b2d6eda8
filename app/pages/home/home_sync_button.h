#pragma once
// The one-key sync button that the shelf, recent edits and the other pages beside the home shell
// carry in their head bar: the sync icon turned by the page controller's VnRotateLogoController
// (the home controller starts and stops it around each run), with its due mark while a sync is due
// and the user syncs by hand only. A click asks the registered home controller for a sync by hand;
// without one it does nothing.
#include "app/widgets/vn_head_button.h"

struct AppContext;
class VnRotateLogo;
class VnRotateLogoController;

class HomeSyncButton : public VnHeadButton {
    Q_OBJECT
public:
    HomeSyncButton(AppContext& context, VnRotateLogoController* rotation, QWidget* parent = nullptr);

    VnRotateLogo* logo() const { return _logo; }

    // The mark shows only in hand-only mode: otherwise the automatic triggers sync by themselves.
    static bool showsDueMark(bool needSync, bool onlyHandSync) { return needSync && onlyHandSync; }

private:
    VnRotateLogo* _logo;
};
