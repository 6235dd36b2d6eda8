#pragma once
// What the application owns for the whole run and hands down to every screen it builds: the held
// settings, the sync state, the run's session state, the dark room's flag and food, the notices of
// start-up not told yet, the chapter text fields' typing state and program environment, the
// neighbours the home page calls, the typing sounds' players and the source of the online
// background pictures.
// main() makes one, the root application passes it to the route table's page factories, and each
// page gives it to its controller; a test makes its own.
#include "app/config/app_session.h"
#include "app/config/app_settings.h"
#include "app/config/dark_room_state.h"
#include "app/config/startup_notices.h"
#include "app/config/sync_coordinator.h"
#include "app/pages/com_service/daily_task/tarro_task_claimer.h"
#include "app/pages/home/home_neighbours.h"
#include "app/widgets/writer_formatter_env.h"
#include "app/widgets/writer_typing_state.h"
#include "platform/media/qt_sound_player.h"

#include <QList>
#include <functional>
#include <memory>

class PlanningEditor;
class QObject;
class ReadPreviewEditor;
class SettingsPanelEditor;
class SocketManager;
struct OnlineBgPic;
class WordListsEditor;

struct AppContext {
    AppSettings settings;
    SyncCoordinator sync;
    AppSession session;
    WriterTypingState typing;
    DarkRoomState darkRoom;
    StartupNotices startupNotices;
    // The chapter text fields' neighbours while no chapter editor is open.
    std::unique_ptr<WriterFormatterEnv> writerEnv = WriterFormatterEnv::ofProgram();
    HomeNeighbours neighbours = HomeNeighbours::ofProgram();
    // The writing-room client (also the neighbours' writing room); main() installs it
    // (SocketManager::installInProgram). None: the room pages have nothing to show.
    std::shared_ptr<SocketManager> socketManager;
    // The players of the typing sounds (one per key press).
    platform::media::SoundPlayerFactory soundPlayers = platform::media::QtSoundPlayer::factory();
    // The open chapter editor, for the settings panels; installed by the editor while it runs.
    SettingsPanelEditor* settingsEditor = nullptr;
    // The open chapter editor, for the planning tabs; installed by the editor while it runs.
    PlanningEditor* planningEditor = nullptr;
    // Where the editor's theme panel gets the server's background pictures (the cached list, then
    // the server's; nothing once the context is gone). main() installs the server's; none: the
    // panel shows no online pictures.
    std::function<void(QObject* context, std::function<void(const QList<OnlineBgPic>&)>)> onlineBgPics;
    // The open chapter editor, for the reading preview; installed by the editor while it runs.
    ReadPreviewEditor* readPreviewEditor = nullptr;
    // The open chapter editor, for the word-list pages; installed by the editor while it runs.
    WordListsEditor* wordListsEditor = nullptr;
    // The automatic claim of the daily tasks after the editor's saves, with its one busy mark.
    // main() installs it; none: saves claim nothing (a test's context sends no claims unless it
    // installs one against its own server).
    std::unique_ptr<TarroTaskClaimer> tarroTasks;
};
