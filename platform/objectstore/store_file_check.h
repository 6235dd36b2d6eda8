#pragma once
// A look at a store's file before the program opens it for writing, and the keeping aside of a
// damaged one.
//
//   auto health = checkStoreFile(folder);           // Missing, Usable or Damaged (+ what was found)
//   auto kept = keepStoreFileAside(folder, stamp, KeepAside::Copy);   // "data-damaged-<stamp>.db"
//
// The look only reads: the file is opened read-only and SQLite's quick check walks every page, so
// a page overwritten or a file cut short shows up before anything is written into it. An empty
// file (0 bytes, with no log beside it) is damaged too. A file
// that cannot be judged (no permission, busy) counts as usable here; opening the store then says
// what is wrong. Keeping aside never overwrites or deletes: the write-ahead log goes along under
// the matching name, so the kept pair still opens as one database in any SQLite tool.
#include "platform/core/result.h"

#include <QString>
#include <functional>

namespace platform::objectstore {

// Whether new files can be made in a folder. Asked before the folder's lock is taken, so that a
// read-only folder is named as such, also when a program killed earlier left its lock file there.
using FolderWriteCheck = std::function<bool(const QString& directory)>;
// Makes and removes a file in the folder: the one test that also holds on a read-only drive and
// for a user whom the permission bits do not bind.
bool canMakeFilesIn(const QString& directory);
// What the user is told of a data folder that takes no file.
QString unwritableFolderText(const QString& directory);

struct StoreFileHealth {
    enum class State { Missing, Usable, Damaged };
    State state = State::Missing;
    QString detail; // what SQLite found in a damaged file
};

StoreFileHealth checkStoreFile(const QString& directory);

enum class KeepAside {
    Copy, // the file stays where it is (the program ends and will find it again)
    Move, // the file leaves its place, so that a new store can be made there
};

// Keeps the store's file (and its log) as "data-damaged-<stamp>.db" in the same folder, with
// "-2", "-3"… added when that name is taken. Returns the kept file's path.
Result<QString> keepStoreFileAside(const QString& directory, const QString& stamp, KeepAside how);

} // namespace platform::objectstore
