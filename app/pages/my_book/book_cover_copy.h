#pragma once
// Copies a picture the author picked into the cover folder for a book's cover. The copy never
// replaces a file already there (two books picking "a.png" keep two covers): it is named by the
// time in milliseconds, a counter when that name is taken, and the picked name's suffix made safe
// (the name travels to other devices in picUrl). It is written to a temporary file first and
// renamed when complete, so a failed copy leaves no half picture under a cover's name.
//
// A pick waits in the cover folder's sub-folder kPendingFolder until its form is saved: the backup's
// clean-up deletes the cover folder's files that no book uses, and it never looks into
// sub-folders, so a cover picked but not saved yet is never taken away from its form.
#include "platform/core/result.h"

#include <QString>

namespace BookCoverCopy {

// The picked file name from its first "." on, every character other than letters, digits, ".",
// "_" and "-" made "_"; "" for a name without ".".
QString safeSuffix(const QString& pickedFileName);

inline const QString kPendingFolder = QStringLiteral(".picked");
inline const QString kPickGone = QStringLiteral("所选封面图片已不存在，请重新选择");
inline const QString kAdoptFailed = QStringLiteral("封面图片保存失败，请重试");

// Where the picks of the cover folder wait for their save.
QString pendingFolder(const QString& coverFolder);

// Checks that the file is a readable picture, then copies it into the folder (created when
// missing). Returns the new file name; the error text is a Chinese message for the author.
platform::Result<QString> copyInto(const QString& pickedPath, const QString& folder, qint64 nowMs);

// Moves a waiting pick into the cover folder, under its own name or, when a file of that name came
// there meanwhile, the next free "…_N" name. Returns the name; kPickGone when the pick is no
// longer there.
platform::Result<QString> adopt(const QString& pendingPath, const QString& coverFolder);

} // namespace BookCoverCopy
