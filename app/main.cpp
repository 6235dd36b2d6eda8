#include "app/main_window.h"
#include "platform/desktop/quit_on_signal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennova"));
    QApplication::setOrganizationName(QStringLiteral("Pennova"));
    platform::desktop::quitOnTerminationSignals(&app);

    MainWindow window;
    window.show();
    return app.exec();
}
