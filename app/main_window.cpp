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
    // The window itself is transparent (start-up asks for that): the page area paints the theme's
    // page ground (the application palette's window colour, set again at every theme change) under
    // every page, so a page or canvas that paints no ground of its own never shows the desktop, or
    // black without a compositor, through the window.
    _navigator->setAutoFillBackground(true);
    layout->addWidget(_navigator);
    platform::state::Navigator::setRoot(_navigator);

    // Dialogs, sheets, the loading overlay and toasts open above the pages inside this window.
    new RvOverlayHost(this);
    new RvScreenUtilInit(this);
}

MainWindow::~MainWindow() = default;
