#pragma once
// The move of the storage folder (the folder that holds "pennova-writer", the store, and
// "Pennova", the covers) to a folder the author chose.
//
//   if (auto refusal = StorageFolderMove::refusalFor(chosen, current)) show refusal->text;
//   else if (auto moved = StorageFolderMove().moveTo(chosen); !moved) show moved.error();
//
// A folder is taken as it is when it already holds "pennova-writer" (a storage folder used
// before); an empty one receives a copy. The copy is made in a staging folder inside the chosen
// one: the store by SQLite's VACUUM INTO, checked (integrity and equal row counts), the rest of
// "pennova-writer" and the whole "Pennova" by Tools::copyDirectoryPath; only when all of it is
// there are the two folders renamed into place. Then the store is opened there, the new path is
// stored and the store becomes the process-wide one, in this order. Any failure undoes what this
// move made in the chosen folder (the staging folder, the renamed copies) and keeps the old path
// and the old store; the old folder is only ever read.
#include "platform/core/result.h"

#include <QString>
#include <functional>
#include <optional>

class StorageFolderMove {
public:
    // The chosen folder is not used: the text of its toast, shown as an error or a plain toast.
    struct Refusal {
        QString text;
        bool asError = false;
    };
    // Why the chosen folder cannot be used (none when it can), before anything is written.
    // Refused: a missing folder, the current storage folder, a folder inside it (the copy would
    // copy into itself) and a folder with entries but no "pennova-writer".
    static std::optional<Refusal> refusalFor(const QString& chosen, const QString& current);

    // The steps a move passes, each of which a test can make fail.
    enum class Step { Copied, RenamedIntoPlace, Opened, PathStored };
    using Checkpoint = std::function<platform::Status(Step)>;

    explicit StorageFolderMove(Checkpoint checkpoint = {}) : _checkpoint(std::move(checkpoint)) {}

    // Moves to the chosen folder (checked by refusalFor) and returns the stored path (native
    // separators, ending with one). The process-wide store must be open.
    platform::Result<QString> moveTo(const QString& chosen);

    // The staging folder's name inside the chosen folder.
    static inline const QString kStagingName = QStringLiteral(".pennova-moving");

private:
    platform::Status reach(Step step) const;
    platform::Status copyInto(const QString& staging, const QString& currentSavePath) const;

    Checkpoint _checkpoint;
};
