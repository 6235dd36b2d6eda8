#pragma once
// Copies a picture the author picked into the cover folder for a book's cover. The copy never
// replaces a file already there (two books picking "a.png" keep two covers): it is named by the
// time in milliseconds, a counter when that name is taken, and the picked name's suffix made safe
// (the name travels to other devices in picUrl). It is written to a temporary file first and
// renamed when complete, so a failed copy leaves no half picture under a cover's name.
#include "platform/core/result.h"

#include <QString>

namespace BookCoverCopy {

// The picked file name from its first "." on, every character other than letters, digits, ".",
// "_" and "-" made "_"; "" for a name without ".".
QString safeSuffix(const QString& pickedFileName);

// Checks that the file is a readable picture, then copies it into the folder (created when
// missing). Returns the new file name; the error text is a Chinese message for the author.
platform::Result<QString> copyInto(const QString& pickedPath, const QString& folder, qint64 nowMs);

} // namespace BookCoverCopy
