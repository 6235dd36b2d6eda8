#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/config/startup_sequence.h"
#include "app/database/db_manager/default_rows.h"
#include "app/database/object_box.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/utils/library_api_feedback.h"
#include "lumenkit/config/rv_global.h"
#include "platform/channel/plugin_host.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/quit_on_signal.h"
#include "platform/media/qt_speech_engine.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// The store in "pennova-writer" under the save path becomes the process-wide one.
platform::Status openObjectBox()
{
    auto box = ObjectBox::create();
    if (!box)
        return platform::Status::failure(box.error());
    setObjectBox(*box);
    return platform::Status::success();
}

void reportAndExit(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // With no screen (offscreen, minimal) there is nobody to read a dialog.
    const QString platformName = QGuiApplication::platformName();
    if (platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Pennova"), message + QStringLiteral("\n\nPennova 将退出。"));
    QCoreApplication::exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennova"));
    QApplication::setOrganizationName(QStringLiteral("Pennova"));
    QApplication::setQuitOnLastWindowClosed(true);
    platform::desktop::quitOnTerminationSignals(&app);

    MainWindow window;
    // Requests show their loading overlay and failure toasts in the window.
    LibraryApiFeedback requestFeedback;
    ApiFeedback::Override useRequestFeedback{requestFeedback};
    auto desktop = platform::desktop::DesktopServices::createNative(&window);
    platform::desktop::DesktopServices::install(desktop.get());

    // The widget library's native plug-in registers with the host as the engine starts; the
    // program itself never calls it, so a missing library only costs its channel.
    platform::channel::PluginHost plugins;
    if (auto loaded = plugins.loadPlugin(QCoreApplication::applicationDirPath() + QStringLiteral("/lumenkit_plugin"),
                                         "LumenkitPluginCApiRegisterWithRegistrar");
        !loaded)
        qWarning().noquote() << "plug-in:" << loaded.error();

    platform::media::QtSpeechEngine speech;
    // What the screens share for the whole run; outlives the root application.
    AppContext context;
    std::unique_ptr<MyApp> root;
    StartupHooks hooks;
    hooks.openPreferences = [] { return RvGlobal::init(); };
    hooks.unZipBgPic = &Global::unZipBgPic;
    hooks.openStore = &openObjectBox;
    hooks.createDefaultRows = &DefaultRows::createIfNeeded;
    hooks.runRootApplication = [&] {
        MyApp::Options options;
        options.speech = &speech;
        root = std::make_unique<MyApp>(window.navigator(), *desktop, context, std::move(options));
    };
    hooks.fail = &reportAndExit;

    StartupSequence startup(*desktop, context.settings, std::move(hooks));
    startup.start();
    const int code = app.exec();

    root.reset();
    platform::desktop::DesktopServices::install(nullptr);
    return code;
}
