#include "app/main_window.h"

#include "lumenkit/utils/rv_screen_util.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/navigator.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pennova"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(1280, 800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _navigator = new platform::state::Navigator(nullptr, this);
    layout->addWidget(_navigator);
    platform::state::Navigator::setRoot(_navigator);

    // Dialogs, sheets, the loading overlay and toasts open above the pages inside this window.
    new RvOverlayHost(this);
    new RvScreenUtilInit(this);
}

MainWindow::~MainWindow() = default;
