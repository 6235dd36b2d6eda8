#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/config/startup_sequence.h"
#include "app/config/store_start_check.h"
#include "app/database/db_manager/default_rows.h"
#include "app/database/object_box.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/pages/com_service/pin_zi/pin_zi_password.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/pages/home/app_lock/app_lock_code.h"
#include "app/pages/home/installer_update_checker.h"
#include "app/pages/my_book/edit_chapter/setting/theme_setting_online_pics.h"
#include "app/utils/account_util.h"
#include "app/utils/qt_key_data_channel.h"
#include "app/utils/sync_util.h"
#include "app/utils/library_api_feedback.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "platform/channel/plugin_host.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/installer_runner.h"
#include "platform/desktop/quit_on_signal.h"
#include "platform/media/qt_speech_engine.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

// With no screen (offscreen, minimal) there is nobody to read a dialog or to answer it.
bool hasScreen()
{
    const QString platformName = QGuiApplication::platformName();
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

void tellOnStandardError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void reportAndExit(const QString& message)
{
    tellOnStandardError(message);
    if (hasScreen())
        QMessageBox::critical(nullptr, QStringLiteral("Pennova"), message + QStringLiteral("\n\nPennova 将退出。"));
    QCoreApplication::exit(1);
}

// A damaged store: start on a new one or quit. Without anybody to answer, nothing is changed.
StoreStartCheck::Choice askAboutDamagedStore(const QString& question)
{
    tellOnStandardError(question);
    if (!hasScreen())
        return StoreStartCheck::Choice::Quit;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pennova"), question);
    box.setTextFormat(Qt::PlainText);
    QPushButton* fresh = box.addButton(QStringLiteral("用新的空白数据开始"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QStringLiteral("退出"), QMessageBox::RejectRole);
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
    box.exec();
    return box.clickedButton() == fresh ? StoreStartCheck::Choice::StartFresh : StoreStartCheck::Choice::Quit;
}

// The store in "pennova-writer" under the save path becomes the process-wide one, unless the
// storage folder the user chose is missing or holds no data, or the file is damaged and the user
// chooses to quit. A notice for the user waits for the home page.
platform::Status openObjectBox(StartupNotices& notices, bool ranBefore)
{
    // Before anything creates the chosen folder.
    if (const QString chosen = WriteSpUtil::chosenSavePath(); !chosen.isNull()) {
        if (auto problem = StoreStartCheck::chosenFolderProblem(chosen))
            return platform::Status::failure(*problem);
    }
    auto savePath = ObjectBox::defaultSavePath();
    if (!savePath)
        return platform::Status::failure(savePath.error());
    StoreStartCheck check(&askAboutDamagedStore);
    check.setRanBefore(ranBefore);
    auto checked = check.run(ObjectBox::dataFolderOf(*savePath));
    if (!checked)
        return platform::Status::failure(checked.error());
    if (!checked->isEmpty()) {
        tellOnStandardError(*checked);
        notices.add(*checked);
    }
    auto box = ObjectBox::create();
    if (!box)
        return platform::Status::failure(box.error());
    setObjectBox(*box);
    return platform::Status::success();
}

} // namespace

int main(int argc, char* argv[])
{
    // First, so that a stop asked for during a slow start still ends the program in order.
    if (!platform::desktop::catchTerminationSignals())
        qWarning("termination signals are not caught: a stop request ends the program at once");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennova"));
    QApplication::setOrganizationName(QStringLiteral("Pennova"));
    // The version name and, after "+", the build number (Tools::versionCode).
    QApplication::setApplicationVersion(QStringLiteral(PENNOVA_VERSION));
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
    // Only a system that can check and start an installer downloads one; elsewhere the update
    // check offers the download page.
    const auto installer = platform::desktop::InstallerRunner::createNative();
    InstallerUpdateChecker::Options update;
    update.runner = installer.get();
    update.signerName = QStringLiteral(PENNOVA_INSTALLER_SIGNER);
    context.neighbours.update = std::make_shared<InstallerUpdateChecker>(context.session, std::move(update));
    context.onlineBgPics = &theme_setting_view::getOnlineBgPic;
    context.neighbours.sync = std::make_shared<SyncUtil>(context.sync);
    context.tarroTasks = std::make_unique<TarroTaskClaimer>();
    SocketManager::installInProgram(context);
#ifdef Q_OS_WIN
    QtKeyDataChannel keyData;
#endif
    std::unique_ptr<MyApp> root;
    StartupHooks hooks;
    // Preferences found at start are the trace of an earlier run, which may have kept data.
    bool ranBefore = true;
    hooks.openPreferences = [&ranBefore] {
        auto opened = RvGlobal::init();
        // A file that had to be repaired was there too.
        ranBefore = !opened.ok() || (RvGlobal::preferences() && !RvGlobal::preferences()->keys().isEmpty());
        // A lock code kept in the clear by an earlier version is hashed before anything reads it.
        if (const auto migrated = AppLockCode::migratePlainCodes(); !migrated.ok())
            qWarning().noquote() << "app lock: the stored code could not be rewritten:" << migrated.error();
        // The secrets are asked for now and answer through the event loop; copies in the clear
        // move into the credential store as they answer.
        PinZiPassword::moveOutOfPreferences();
        AccountUtils::loadSecretsAtStartup();
        return opened;
    };
    hooks.unZipBgPic = &Global::unZipBgPic;
    hooks.openStore = [&context, &ranBefore] { return openObjectBox(context.startupNotices, ranBefore); };
    hooks.createDefaultRows = &DefaultRows::createIfNeeded;
    hooks.runRootApplication = [&] {
        MyApp::Options options;
        options.speech = &speech;
#ifdef Q_OS_WIN
        // The clipboard history's odd key run is a Windows matter: the key fix gets its stream there.
        options.keyData = &keyData;
#endif
        root = std::make_unique<MyApp>(window.navigator(), *desktop, context, std::move(options));
    };
    hooks.fail = &reportAndExit;
    // Something start-up got past (the preferences file, for instance): told on the home page.
    hooks.notify = [&context](const QString& message) {
        tellOnStandardError(message);
        context.startupNotices.add(message);
    };

    StartupSequence startup(*desktop, context.settings, std::move(hooks));
    startup.start();
    const int code = app.exec();

    // The screens' controllers use the context, the speech engine and the desktop services, which
    // end with this function before the window does: the screens close first.
    window.navigator()->closeAll();
    root.reset();
    platform::desktop::DesktopServices::install(nullptr);
    return code;
}
