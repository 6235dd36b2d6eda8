#pragma once
// The system's file dialogs: choose one file to open, a path to save to, or a folder. Each call
// answers once through its callback, with the chosen path or nothing when the user cancelled; the
// answer is dropped when the context object is gone by then, so it never runs into a closed page.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::desktop {

using PathChosen = std::function<void(std::optional<QString> path)>;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // One existing file; `extensions` ("zip", "txt", without the dot) limits the choice, empty allows any.
    virtual void openFile(const QString& title, const QStringList& extensions, QObject* context,
                          PathChosen done) = 0;
    // A path to write to, proposing `fileName`; `extensions` as for openFile.
    virtual void saveFile(const QString& title, const QString& fileName, const QStringList& extensions,
                          QObject* context, PathChosen done) = 0;
    // An existing folder, starting in `startFolder` (the last folder chosen when it is empty or
    // does not exist).
    virtual void pickFolder(const QString& title, const QString& startFolder, QObject* context, PathChosen done) = 0;
};

} // namespace platform::desktop
