#include "app/main_window.h"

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
}

MainWindow::~MainWindow() = default;
