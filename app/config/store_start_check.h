#pragma once
// What start-up does with the store's file before opening it: a whole or missing file is opened
// as usual; a damaged one is never written to. The user is told in Chinese what was found and
// chooses between starting on a new, empty store and quitting:
//   - a new store: the damaged file (with its log) is moved aside as "data-damaged-<time>.db"
//     and start-up goes on, making a new file in its place;
//   - quit: a copy is kept aside under the same kind of name and the file itself stays where it
//     is, so the next start finds it (and asks) again.
// The question goes through `ask`; the program shows a dialog, tests give a set answer.
// A data folder in which no file can be made is named as read-only before anything else is said
// of it (whatever lock file a killed program left there); `canWrite` looks, tests give the answer.
// A save path that does not exist (the Documents folder removed or renamed) is made anew with an
// empty store. The user is told, in case the writing is somewhere else now, only when an earlier
// run left its trace (preferences kept before this start): on a first start there was nothing to
// lose, and the folder is made silently. A storage folder
// the user chose is different: one that is missing (a drive not plugged in) or holds no
// "pennova-writer" is never replaced by an empty store; start-up ends, naming it.
#include "platform/core/result.h"
#include "platform/objectstore/store_file_check.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class StoreStartCheck {
public:
    enum class Choice { StartFresh, Quit };
    using Ask = std::function<Choice(const QString& question)>;
    using Clock = std::function<QDateTime()>;

    explicit StoreStartCheck(Ask ask, Clock now = &QDateTime::currentDateTime,
                             platform::objectstore::FolderWriteCheck canWrite = platform::objectstore::canMakeFilesIn);

    // Whether an earlier run may have kept data (its preferences were there when this start opened
    // them). True unless told otherwise: in doubt the user hears of a missing folder.
    void setRanBefore(bool ranBefore) { _ranBefore = ranBefore; }

    // Success: start-up may open the store in `folder`, first telling the user the notice when
    // there is one. Failure: start-up ends, with the text (what happened to the file) shown.
    platform::Result<QString> run(const QString& folder);

    // Why the storage folder the user chose cannot be opened (none when it can): missing, or
    // without its data folder. Looks only; creates nothing.
    static std::optional<QString> chosenFolderProblem(const QString& chosenSavePath);

    static QString question(const QString& finding, const QString& keptPath);
    static QString missingSavePathNotice(const QString& savePath);

private:
    Ask _ask;
    Clock _now;
    platform::objectstore::FolderWriteCheck _canWrite;
    bool _ranBefore = true;
};
