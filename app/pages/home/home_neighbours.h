#pragma once
// What the home page and its controller ask of their neighbours: the sync driver, the update check,
// the writing-room connection, the reopening of the last edited chapter, the app lock's view and
// the open editor's steps on exit. The application holds one
// set (in its AppContext); each neighbour is filled in when it is part of the program, and one that
// is not is skipped.
#include <QString>

class QWidget;
#include <functional>
#include <memory>
#include <optional>

// Why a sync run failed.
struct SyncFailure {
    QString message;                     // the error's text
    std::optional<QString> responseText; // an HTTP error's response text, when it carries one

    // The toast every starter of a run shows for it: the exhausted-quota advice, else the error's
    // text with no address user info, credential header or token left in it.
    QString toastText() const;
};

class HomeSyncDriver {
public:
    virtual ~HomeSyncDriver() = default;
    struct Handlers {
        // The run ended without an error (or there is no backup account to sync with).
        std::function<void()> onDone;
        // The run has ended, whatever its outcome.
        std::function<void()> onFinished;
        // The run failed.
        std::function<void(const SyncFailure&)> onError;
    };
    // One sync run.
    virtual void oneKeySync(bool byHand, Handlers handlers) = 0;
    // Whether a backup or a download is due compared with the newest remote backup.
    virtual void isNeedSync(std::function<void(bool needBackup, bool needDownload)> callback) = 0;
    // Whether local changes are newer than the last upload.
    virtual bool isNeedBackup() = 0;
};

class UpdateChecker {
public:
    virtual ~UpdateChecker() = default;
    virtual void checkUpdate(bool byHand) = 0;
    // Where the installer download's progress text goes ("新版下载进度：…%", empty when none runs);
    // the home controller shows it as HomeState::updateProgress.
    virtual void setProgressSink(std::function<void(const QString& text)>) {}
};

class WritingRoomConnection {
public:
    // The preference (bool, default false) that the user is taken to be in a room: the start
    // connects then.
    static inline const QString kAutoConnectPinZi = QStringLiteral("auto_connect_pin_zi");

    virtual ~WritingRoomConnection() = default;
    virtual void initSocket() = 0;
    virtual bool hasSocket() const = 0;
    virtual void disposeSocket() = 0;
};

class LastChapterOpener {
public:
    virtual ~LastChapterOpener() = default;
    // Opens the last edited chapter in the editor, when there is one and no editor is open.
    virtual void openLastEditedChapter() = 0;
};

// The open chapter editor as the window's events need it; the editor fills it in.
class EditorOnExit {
public:
    virtual ~EditorOnExit() = default;
    // A chapter editor is open (the window regaining the focus starts no sync then).
    virtual bool isOpen() const = 0;
    // Before the program ends: saves the open chapter (no history snapshot, no toast), stores the
    // active and idle time and stops the typing-time tracker and the editor's clock.
    virtual void saveBeforeExit() = 0;
};

struct HomeNeighbours {
    std::shared_ptr<HomeSyncDriver> sync;
    std::shared_ptr<UpdateChecker> update;
    std::shared_ptr<WritingRoomConnection> writingRoom;
    std::shared_ptr<LastChapterOpener> lastChapter;
    // The app lock's verification view for a lock kind (0 gesture, 1 PIN), calling onSuccess once
    // the right code was entered. Filled in by the app lock.
    using LockViewFactory = std::function<QWidget*(int lockType, std::function<void()> onSuccess)>;
    LockViewFactory lockView;
    std::shared_ptr<EditorOnExit> editor;

    // The program's neighbours: the last chapter is opened through the chapter store and the route
    // table from the start; the others are filled in by their parts.
    static HomeNeighbours ofProgram();
};

// Reads the last edited chapter from the store and asks the route table to open it.
class StoreLastChapterOpener : public LastChapterOpener {
public:
    void openLastEditedChapter() override;
};
